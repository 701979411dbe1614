// The home screen's rules as QML sees them: the HomeScreen singleton answers over the
// engine's service, their bindings follow the service's notifications, and the control lock
// refuses a second press.

#include "view_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The part after # is the name the server card must show. The two links differ in it, so the
// second import cannot pass on the title left by the first.
const QString linkA = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#TokyoA");
const QString linkB = QStringLiteral("trojan://secret@b.example:443#OsakaB");

} // namespace

class TestScreenRulesQml : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    // QTest runs this once, before the first init(). If a check here fails, the test functions do
    // not run, so they can rely on ORVIK_RUN_TREE being set.
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"));
        // The module's own service, over a store of the test's own.
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
    }

    void rulesFollowTheService()
    {
        QQmlEngine engine;
        // Must come before setData(), which needs the path to resolve "import OrvikVpn".
        engine.addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        QQmlComponent component(&engine);
        // C++ cannot wait on the service's asynchronous calls directly, so each one raises `done`
        // when it finishes: 1 after start-up, 2 and 3 after the imports. A call that never gets
        // there shows up as a timeout below.
        component.setData(
            "import QtQml\nimport OrvikVpn\n"
            "QtObject {\n"
            "    property homeLayout layout: HomeScreen.layout(600, 900, false)\n"
            "    property string cardTitle: HomeScreen.serverCard.title\n"
            "    property bool freeBanner: HomeScreen.banner.kind === HomeKinds.Free\n"
            "    property bool addBanner: HomeScreen.banner.kind === HomeKinds.Add\n"
            "    property int period: HomeScreen.marqueePeriodMs(300)\n"
            "    property var lock: HomeControlLock { state: VpnService.state }\n"
            "    property int done: 0\n"
            "    function startUp() { VpnService.init().then(function (r) { done += 1 }) }\n"
            "    function importLink(link) { VpnService.importText(link).then(function (r) { done += 1 }) }\n"
            "}\n",
            QUrl());
        // create() returns null when the QML has errors, and otherwise the caller owns the object.
        // Declared after the engine, root is destroyed before it, also when a failed check returns
        // early.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(root->property("period").toInt(), 8000);
        const QVariantMap layout = view_harness::fields(root->property("layout"));
        QCOMPARE(layout.value("wide").toBool(), false);
        QVERIFY(layout.value("powerDiameter").toDouble() > 0);

        // Start-up selects the built-in free server: its banner.
        QVERIFY(QMetaObject::invokeMethod(root.get(), "startUp"));
        // The wait keeps the event loop running, which lets the callback arrive.
        QTRY_COMPARE_WITH_TIMEOUT(root->property("done").toInt(), 1, 10000);
        QVERIFY(root->property("freeBanner").toBool());

        QVERIFY(QMetaObject::invokeMethod(root.get(), "importLink", Q_ARG(QVariant, linkA)));
        QTRY_COMPARE_WITH_TIMEOUT(root->property("done").toInt(), 2, 10000);
        QCOMPARE(root->property("cardTitle").toString(), QStringLiteral("TokyoA"));
        QVERIFY(root->property("addBanner").toBool());
        // This flag was true after start-up, so a binding that missed the change would still hold
        // it.
        QVERIFY(!root->property("freeBanner").toBool());

        QVERIFY(QMetaObject::invokeMethod(root.get(), "importLink", Q_ARG(QVariant, linkB)));
        QTRY_COMPARE_WITH_TIMEOUT(root->property("done").toInt(), 3, 10000);
        QCOMPARE(root->property("cardTitle").toString(), QStringLiteral("OsakaB"));

        auto *lock = qvariant_cast<QObject *>(root->property("lock"));
        QVERIFY(lock);
        QCOMPARE(lock->property("locked").toBool(), false);
        bool accepted = false;
        // The call itself fails unless press() is declared to return a bool.
        QVERIFY(QMetaObject::invokeMethod(lock, "press", Q_RETURN_ARG(bool, accepted)));
        QVERIFY(accepted);
        QCOMPARE(lock->property("locked").toBool(), true);
        // The event loop does not run between the two presses, so no timer can release the lock
        // first. `accepted` is still true from the first press and must be overwritten.
        QVERIFY(QMetaObject::invokeMethod(lock, "press", Q_RETURN_ARG(bool, accepted)));
        QVERIFY(!accepted);
        // The lock ends on its own after 1.5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!lock->property("locked").toBool(), 3000);
    }
};

// Supplies main() with a GUI application. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestScreenRulesQml)
#include "tst_screen_rules_qml.moc"
