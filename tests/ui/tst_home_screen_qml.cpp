// The home screen's view model as QML sees it: typed values over the engine's service that notify
// only when what they show changes, the bars for what the service did by itself, and the lock's
// observations of the connection state.

#include "view_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString linkA = QStringLiteral(
    "vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#%F0%9F%87%AF%F0%9F%87%B5%20TokyoA");

// The signals of the view model that a notification without news must leave quiet.
const char *const quietSignals[] = {
    "statusChanged",      "timerChanged",           "downloadChanged",   "uploadChanged",
    "pillChanged",        "freeNoticeShownChanged", "serverCardChanged", "serverLatencyChanged",
    "latencyCellChanged", "bannerChanged",          "powerLookChanged",  "tunnelBarChanged",
    "freeLabelChanged",   "freeSelectedChanged",    "connectedChanged",  "noticeEdgeChanged",
};

} // namespace

class TestHomeScreenQml : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
    QObject *_home = nullptr;
    QObject *_service = nullptr;

    QVariantMap value(const char *name) const { return view_harness::fields(_home->property(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"));
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
        _engine.addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        QQmlComponent component(&_engine);
        component.setData(
            "import QtQml\nimport OrvikVpn\n"
            "QtObject {\n"
            "    property QtObject home: HomeScreen\n"
            "    property QtObject service: VpnService\n"
            "    property homeLayout narrow: HomeScreen.layout(600, 900, false)\n"
            "    property homeLayout wide: HomeScreen.layout(1280, 720, false)\n"
            "    property bool freeBanner: HomeScreen.banner.kind === HomeKinds.Free\n"
            "    property bool addBanner: HomeScreen.banner.kind === HomeKinds.Add\n"
            "    property string cardTitle: HomeScreen.serverCard.title\n"
            "    property var lock: HomeControlLock { state: VpnService.state }\n"
            "    property int done: 0\n"
            "    function startUp() { VpnService.init().then(function (r) { done += 1 }) }\n"
            "    function importLink(link) { VpnService.importText(link).then(function (r) { done += 1 }) }\n"
            "}\n",
            QUrl());
        _root.reset(component.create());
        QVERIFY2(_root, qPrintable(component.errorString()));
        _home = _root->property("home").value<QObject *>();
        _service = _root->property("service").value<QObject *>();
        QVERIFY(_home && _service);
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "startUp"));
        QTRY_COMPARE_WITH_TIMEOUT(_root->property("done").toInt(), 1, 10000);
    }

    // Functions of the window's size give the layout rules' answers as typed values.
    void layoutIsTyped()
    {
        const QVariantMap narrow = view_harness::fields(_root->property("narrow"));
        QCOMPARE(narrow.value("wide").toBool(), false);
        QCOMPARE(narrow.value("powerDiameter").toDouble(), 310.8);
        QCOMPARE(narrow.value("messageLane").toRectF().width(), 0.0);
        const QVariantMap wide = view_harness::fields(_root->property("wide"));
        QCOMPARE(wide.value("wide").toBool(), true);
        const QRectF left = wide.value("left").toRectF();
        const QRectF lane = wide.value("messageLane").toRectF();
        // The lane runs under the right column, clear of the left one.
        QVERIFY(lane.width() > 0);
        QVERIFY(lane.x() >= left.x() + left.width());
    }

    // A notification that changes nothing the home screen shows notifies none of its values; an
    // import changes the server card and the banner, and nothing of the connection.
    void notifiesOnlyWhatChanged()
    {
        // In step with the service first: start-up may have stored a latency it has not told.
        QVERIFY(QMetaObject::invokeMethod(_service, "changed"));
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char *name : quietSignals) {
            const QByteArray signal = QByteArray("2") + name + "()";
            spies.push_back(std::make_unique<QSignalSpy>(_home, signal.constData()));
            QVERIFY2(spies.back()->isValid(), name);
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY(QMetaObject::invokeMethod(_service, "changed"));
        for (std::size_t i = 0; i < spies.size(); ++i)
            QVERIFY2(spies[i]->isEmpty(), quietSignals[i]);

        QVERIFY(_root->property("freeBanner").toBool()); // the built-in server
        const int before = _root->property("done").toInt();
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "importLink", Q_ARG(QVariant, linkA)));
        QTRY_COMPARE_WITH_TIMEOUT(_root->property("done").toInt(), before + 1, 10000);
        for (std::size_t i = 0; i < spies.size(); ++i) {
            const QByteArray name(quietSignals[i]);
            // The stored latency shown may differ between the two servers.
            const bool expected = name == "serverCardChanged" || name == "bannerChanged" ||
                                  name == "freeSelectedChanged" || name == "serverLatencyChanged" ||
                                  name == "latencyCellChanged";
            if (!expected)
                QVERIFY2(spies[i]->isEmpty(), quietSignals[i]);
        }
        QCOMPARE(spies[6]->count(), 1); // serverCardChanged
        const QVariantMap card = value("serverCard");
        QCOMPARE(card.value("selected").toBool(), true);
        QCOMPARE(card.value("name").toString(), QStringLiteral("🇯🇵 TokyoA"));
        QCOMPARE(card.value("flag").toString(), QStringLiteral("🇯🇵"));
        QCOMPARE(card.value("protocol").toString(), QStringLiteral("VLESS"));
        QCOMPARE(card.value("free").toBool(), false);
        QCOMPARE(_root->property("cardTitle").toString(), QStringLiteral("🇯🇵 TokyoA"));
        QVERIFY(_root->property("addBanner").toBool()); // no plan, not one of ours
        QCOMPARE(value("pill").value("label").toString(), QStringLiteral("Connect"));
        QCOMPARE(value("lockedPill").value("enabled").toBool(), false);
    }

    // The service's one-shot news reach the screen as a bar each: the session warning with its
    // action, an end the service made with its reason, and nothing for an end the user made.
    void serviceNewsBecomeBars_data()
    {
        QTest::addColumn<QByteArray>("news");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("extendsSession");
        QTest::newRow("session warning") << QByteArray("sessionWarning") << -1
                                         << QStringLiteral("To save your data, this session ends in 10 minutes.")
                                         << true;
        QTest::newRow("ended by the user") << QByteArray("disconnected") << 0 << QString() << false;
        QTest::newRow("free time up") << QByteArray("disconnected") << 2
                                      << QStringLiteral("Your free 30 minutes are over. Connect again, or get Premium.")
                                      << false;
    }

    void serviceNewsBecomeBars()
    {
        QFETCH(QByteArray, news);
        QFETCH(int, reason);
        QFETCH(QString, text);
        QFETCH(bool, extendsSession);
        QSignalSpy bars(_home, SIGNAL(barRaised(HomeBarValue)));
        QVERIFY(bars.isValid());
        const QMetaObject *meta = _service->metaObject();
        if (reason < 0) {
            QVERIFY(QMetaObject::invokeMethod(_service, news.constData()));
        } else {
            const QMetaMethod signal = meta->method(meta->indexOfSignal("disconnected(VpnServiceQml::EndReason)"));
            QVERIFY(signal.isValid());
            // The reason's enum has int's layout.
            QVERIFY(
                signal.invoke(_service, Qt::DirectConnection, QGenericArgument("VpnServiceQml::EndReason", &reason)));
        }
        if (text.isEmpty()) {
            QCOMPARE(bars.count(), 0);
            return;
        }
        QCOMPARE(bars.count(), 1);
        const QVariantMap bar = view_harness::fields(bars.first().first());
        QCOMPARE(bar.value("text").toString(), text);
        QCOMPARE(bar.value("extendsSession").toBool(), extendsSession);
        QCOMPARE(!bar.value("action").toString().isEmpty(), extendsSession);
    }

    // The lock tells a change of the state it watches, and only a change.
    void lockTellsStateChanges()
    {
        auto *lock = qvariant_cast<QObject *>(_root->property("lock"));
        QVERIFY(lock);
        QSignalSpy connected(lock, SIGNAL(nowConnected()));
        QSignalSpy disconnected(lock, SIGNAL(nowDisconnected()));
        lock->setProperty("state", 0);
        lock->setProperty("state", 1); // connecting
        QCOMPARE(connected.count() + disconnected.count(), 0);
        QCOMPARE(lock->property("locked").toBool(), true);
        lock->setProperty("state", 2);
        QCOMPARE(connected.count(), 1);
        // Leaving a busy state locks the controls for a while.
        QCOMPARE(lock->property("locked").toBool(), true);
        lock->setProperty("state", 2);
        QCOMPARE(connected.count(), 1);
        lock->setProperty("state", 0);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(connected.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!lock->property("locked").toBool(), 3000);
    }
};

QTEST_MAIN(TestHomeScreenQml)
#include "tst_home_screen_qml.moc"
