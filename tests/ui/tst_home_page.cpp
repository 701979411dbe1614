// The home screen as a person uses it, in the real module over a store of its own: the layouts at
// a phone-like and a desktop size, the status texts, the power button with nothing selected and
// with an imported server (the run tree has no core, so the service refuses to start one), and
// the controls' lock after a press.

#include "sample_links.h"
#include "ui/view/navigator.h"
#include "view_harness.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString noCore = QStringLiteral("xray.exe not found. Run tools\\fetch_xray.ps1, then rebuild the app.");

bool knowsSheet(const char *name)
{
    for (const Navigator::Screen &s : Navigator::screens())
        if (s.kind == Navigator::Kind::Sheet && qstrcmp(s.name, name) == 0)
            return true;
    return false;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    // Reaches the module's own service from QML, as the screens do.
    std::unique_ptr<QObject> _service;

    QQuickItem *item(const QString &name) const
    {
        const QList<QQuickItem *> all = _window->findChildren<QQuickItem *>(name);
        for (QQuickItem *i : all)
            if (i->isVisible())
                return i;
        return nullptr;
    }

    void click(QQuickItem *target)
    {
        view_harness::clickCentre(_window, target);
    }

    QString text(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
    }

    // The connect pill's look: {label, enabled, opacity, ...}.
    static QVariantMap look(QQuickItem *pill) { return view_harness::fields(pill->property("look")); }

    int messageSerial() const { return _navigator->property("messageSerial").toInt(); }

    void showHome(QSize size)
    {
        _window->resize(size);
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        // The pages it replaced are gone.
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("homePage")).size(), 1);
        QTRY_VERIFY(item(QStringLiteral("homePowerButton")));
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        QQmlComponent bridge(&_engine);
        bridge.setData("import QtQuick\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property var imported: null\n"
                       "    property bool cleared: false\n"
                       "    function clear() { VpnService.init().then(() => VpnService.removeConfig("
                       "VpnService.selectedServer.id).then(r => cleared = true)) }\n"
                       "    readonly property int state: VpnService.state\n"
                       "    readonly property bool hasSelection: VpnService.hasSelection\n"
                       "    function importText(t) { VpnService.init().then(() => VpnService.importText(t).then(r => "
                       "imported = { ok: r.ok, error: r.error })) }\n"
                       "}\n",
                       QUrl());
        _service.reset(bridge.create());
        QVERIFY2(_service, qPrintable(bridge.errorString()));
        // The splash screen started the service, which brought the built-in free server: this
        // test starts from a list with nothing in it.
        QTRY_VERIFY_WITH_TIMEOUT(_service->property("hasSelection").toBool(), 10000);
        QVERIFY(QMetaObject::invokeMethod(_service.get(), "clear"));
        QTRY_VERIFY(_service->property("cleared").toBool());
        QVERIFY(!_service->property("hasSelection").toBool());
    }

    void cleanupTestCase()
    {
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        if (_window) {
            _window->close();
            QTRY_VERIFY(_window->close());
        }
    }

    void choosesTheLayoutByWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        QTest::newRow("desktop") << QSize(1280, 720) << true;
        QTest::newRow("phone") << QSize(420, 760) << false;
        QTest::newRow("880 wide") << QSize(880, 700) << true;
        QTest::newRow("879 wide") << QSize(879, 700) << false;
    }

    void choosesTheLayoutByWidth()
    {
        QFETCH(QSize, size);
        QFETCH(bool, wide);
        showHome(size);
        QTRY_COMPARE(item(QStringLiteral("homeWide")) != nullptr, wide);
        QTRY_COMPARE(item(QStringLiteral("homeNarrow")) != nullptr, !wide);
        // Everything the screen shows fits its window.
        for (const char *name : {"homePowerButton", "homeConnectPill", "homeServerCard", "homeStatus"}) {
            QQuickItem *i = item(QString::fromLatin1(name));
            QVERIFY2(i, name);
            const QRectF box = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= size.width(), name);
        }
    }

    void showsTheDisconnectedState()
    {
        showHome({420, 760});
        QCOMPARE(text(QStringLiteral("homeStatus")), QStringLiteral("Not Connected"));
        QCOMPARE(text(QStringLiteral("homeTimer")), QStringLiteral("00:00:00"));
        QCOMPARE(text(QStringLiteral("homeConnectLabel")), QStringLiteral("Connect"));
        QCOMPARE(text(QStringLiteral("homeServerName")), QStringLiteral("No server yet"));
        // The rates while not connected.
        const QList<QQuickItem *> values = _window->findChildren<QQuickItem *>(QStringLiteral("statValue"));
        QStringList shown;
        for (QQuickItem *v : values)
            if (v->isVisible())
                shown << v->property("text").toString();
        QCOMPARE(shown, QStringList({"0", "0", "—"}));
    }

    // Nothing selected: the power button opens the add-server sheet and connects nothing.
    void powerButtonWithoutServerAsksForOne()
    {
        showHome({420, 760});
        QVERIFY(!_service->property("hasSelection").toBool());
        // The lock of an earlier press must have passed.
        QTRY_VERIFY(look(item(QStringLiteral("homeConnectPill"))).value("enabled").toBool());
        const int before = messageSerial();
        if (!knowsSheet("AddConfigSheet"))
            QTest::ignoreMessage(QtWarningMsg, "No such sheet: AddConfigSheet");
        click(item(QStringLiteral("homePowerButton")));
        if (knowsSheet("AddConfigSheet")) {
            QTRY_COMPARE(_navigator->property("sheet").toString(), QStringLiteral("AddConfigSheet"));
            QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        }
        QCOMPARE(_service->property("state").toInt(), 0);
        QCOMPARE(messageSerial(), before);
    }

    // A server imported: the press reaches the service, whose refusal shows as it was given, and a
    // second press while the controls are locked starts nothing.
    void powerButtonTogglesOnceWhileLocked()
    {
        showHome({1280, 720});
        _service->setProperty("imported", QVariant());
        QMetaObject::invokeMethod(_service.get(), "importText", Q_ARG(QVariant, sample::link(1)));
        QTRY_VERIFY(_service->property("imported").isValid());
        const QVariantMap imported = _service->property("imported").toMap();
        QVERIFY2(imported.value("ok").toBool(), qPrintable(imported.value("error").toString()));
        QTRY_VERIFY(_service->property("hasSelection").toBool());
        QTRY_VERIFY(text(QStringLiteral("homeServerName")) != QStringLiteral("No server yet"));

        QQuickItem *pill = item(QStringLiteral("homeConnectPill"));
        QTRY_VERIFY(look(pill).value("enabled").toBool());
        QMetaObject::invokeMethod(_navigator, "hideMessage");
        const int before = messageSerial();
        QQuickItem *power = item(QStringLiteral("homePowerButton"));
        click(power);
        click(power);
        click(pill);
        QTRY_COMPARE(_navigator->property("message").toString(), noCore);
        // Locked: the pill is dimmed, the power button not.
        QCOMPARE(look(pill).value("enabled").toBool(), false);
        QCOMPARE(look(pill).value("opacity").toDouble(), 0.55);
        QCOMPARE(power->property("opacity").toDouble(), 1.0);
        // Once the lock has passed, exactly one toggle has reported.
        QTRY_VERIFY(look(pill).value("enabled").toBool());
        QCOMPARE(messageSerial(), before + 1);
        QCOMPARE(_service->property("state").toInt(), 0);

        // And the next press toggles again.
        click(pill);
        QTRY_COMPARE(messageSerial(), before + 2);
        QCOMPARE(_navigator->property("message").toString(), noCore);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestHomePage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_page.moc"
