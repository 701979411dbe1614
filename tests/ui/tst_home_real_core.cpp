// The home screen connects the real core (on Linux the adapter over Debian's v2ray) through its
// power button against a proxy server on loopback, a page loads through the tunnel, the live
// latency runs through it, and the same button disconnects again. The module finds its core in
// xray/ beside this program, a link to the run tree's core.
// The core listens on its fixed ports 10808, 10809 and 10085, so this test holds their lock
// (tests/CMakeLists.txt).

#include "e2e_site.h"
#include "free_ports.h"
#include "test_store.h"
#include "view_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestHomeRealCore : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    std::unique_ptr<e2e::Site> _site;
    std::unique_ptr<e2e::ProxyServer> _server;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    std::unique_ptr<QObject> _service;

    QQuickItem *item(const QString &name) const { return view_harness::visibleItem(_window, name); }
    QString text(const QString &name) const { return view_harness::shownText(_window, name); }

    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        view_harness::clickCentre(_window, target);
    }

    int state() const { return _service->property("state").toInt(); }

    // With ORVIK_SCREENSHOT_DIR set, the window as it is now, for a person to look at.
    void shoot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // Once the bar has slid in.
        QVERIFY(view_harness::waitForStill(_window));
        _window->grabWindow().save(
            QDir(folder).filePath(name.arg(_window->width()).arg(_window->height()) + QStringLiteral(".png")));
    }
    bool pillEnabled() const
    {
        return view_harness::fields(item(QStringLiteral("homeConnectPill"))->property("look"))
            .value("enabled")
            .toBool();
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        if (!QFile::exists(e2e::corePath()))
            QSKIP(qPrintable(
                QStringLiteral("No core to connect with: %1 is missing (build the whole tree)").arg(e2e::corePath())));
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xray/xray"));
        QVERIFY2(QFile::exists(beside), qPrintable(beside + " does not lead to the run tree's core"));
        const QStringList missing = e2e::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        QVERIFY2(e2e::corePortsFree(), "another program uses the core's ports");
        try {
            _site = std::make_unique<e2e::Site>();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        _server = _site->startServer(e2e::Kind::V2rayVmessTcp);
        QVERIFY2(_server, qPrintable(_site->lastError()));

        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = view_harness::loadMain(*_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();

        // The service as the screens reach it. The latency tests go to the local site, and the
        // server the user adds is the one on loopback.
        QQmlComponent bridge(_engine.get());
        bridge.setData("import QtQuick\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property var imported: null\n"
                       "    readonly property int state: VpnService.state\n"
                       "    readonly property string coreVersion: VpnService.coreVersion\n"
                       "    readonly property string selectedName: VpnService.selectedServer.name ?? ''\n"
                       "    function importLink(link) { VpnService.importText(link).then(r => imported = { ok: r.ok, "
                       "error: r.error }) }\n"
                       "    function add(link, pingUrl) {\n"
                       "        VpnService.init().then(() => VpnService.saveSettings(VpnSettingsRules.changes({ "
                       "pingUrlText: pingUrl, autoUpdateSubs: false })).then(() => VpnService.importText(link)"
                       ".then(r => imported = { ok: r.ok, "
                       "error: r.error })))\n"
                       "    }\n"
                       "}\n",
                       QUrl());
        _service.reset(bridge.create());
        QVERIFY2(_service, qPrintable(bridge.errorString()));
        QVERIFY(QMetaObject::invokeMethod(_service.get(), "add", Q_ARG(QVariant, _server->link),
                                          Q_ARG(QVariant, _site->probeUrl().toString())));
        QTRY_VERIFY_WITH_TIMEOUT(!_service->property("imported").isNull(), 10000);
        const QVariantMap imported = _service->property("imported").toMap();
        QVERIFY2(imported.value("ok").toBool(), qPrintable(imported.value("error").toString()));
        // Start-up is over once the core has told its version.
        QTRY_VERIFY_WITH_TIMEOUT(!_service->property("coreVersion").toString().isEmpty(), 20000);
    }

    void cleanupTestCase()
    {
        if (_window) {
            // Closing stops the core and waits for it.
            _window->close();
            QTRY_VERIFY_WITH_TIMEOUT(_window->close(), 10000);
        }
        _engine.reset();
        if (_site)
            QVERIFY2(e2e::corePortsFree(), "the core outlived the window");
    }

    void connectsAndDisconnectsWithThePowerButton()
    {
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        QTRY_VERIFY(item(QStringLiteral("homePowerButton")));
        QTRY_COMPARE(text(QStringLiteral("homeServerName")), _service->property("selectedName").toString());
        QTRY_VERIFY(pillEnabled());
        QCOMPARE(state(), 0);

        QMetaObject::invokeMethod(_navigator, "hideMessage");
        click(QStringLiteral("homePowerButton"));
        QTRY_VERIFY_WITH_TIMEOUT(state() == 2 || _navigator->property("message").toString() != QString(), 20000);
        QVERIFY2(state() == 2, qPrintable(_navigator->property("message").toString()));
        QTRY_COMPARE(text(QStringLiteral("homeStatus")), QStringLiteral("Connected"));
        QCOMPARE(text(QStringLiteral("homeConnectLabel")), QStringLiteral("Disconnect"));
        // The tunnel carries traffic, and the timer runs.
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::optional(_site->page()));
        QTRY_VERIFY_WITH_TIMEOUT(text(QStringLiteral("homeTimer")) != QStringLiteral("00:00:00"), 5000);

        // The live latency through the tunnel: the probe answers after 20 ms.
        QQuickItem *latency = item(QStringLiteral("homeLatencyCell"));
        QVERIFY(latency);
        click(QStringLiteral("homeLatencyCell"));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("homePage"))->property("pinging").toBool() &&
                                     !item(QStringLiteral("homePage"))->property("livePing").isNull(),
                                 15000);
        const int live = item(QStringLiteral("homePage"))->property("livePing").toInt();
        QVERIFY2(live >= 20, qPrintable(QString::number(live)));

        // The lock after the busy state passes; then the same button disconnects.
        QTRY_VERIFY_WITH_TIMEOUT(pillEnabled(), 5000);
        click(QStringLiteral("homePowerButton"));
        QTRY_COMPARE_WITH_TIMEOUT(state(), 0, 15000);
        QTRY_COMPARE(text(QStringLiteral("homeStatus")), QStringLiteral("Not Connected"));
        QCOMPARE(text(QStringLiteral("homeTimer")), QStringLiteral("00:00:00"));
        QVERIFY(e2e::corePortsFree());
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::nullopt);
    }

    // The core runs and its port answers, but the server behind it is down: the screen says so.
    void reportsAServerThatDoesNotAnswer()
    {
        const QString closed =
            QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:%1?encryption=none#Down")
                .arg(freePort());
        _service->setProperty("imported", QVariant());
        QVERIFY(QMetaObject::invokeMethod(_service.get(), "importLink", Q_ARG(QVariant, closed)));
        QTRY_VERIFY_WITH_TIMEOUT(!_service->property("imported").isNull(), 10000);
        QTRY_COMPARE(text(QStringLiteral("homeServerName")), QStringLiteral("Down"));
        QTRY_VERIFY_WITH_TIMEOUT(pillEnabled(), 5000);

        click(QStringLiteral("homePowerButton"));
        QTRY_COMPARE_WITH_TIMEOUT(state(), 2, 20000);
        const QString lead = QStringLiteral("Connected to the core, but the server does not answer: ");
        QTRY_VERIFY_WITH_TIMEOUT(_navigator->property("message").toString().startsWith(lead), 10000);
        QCOMPARE(_navigator->property("message").toString(), lead + QStringLiteral("it refuses the connection"));
        QVERIFY(_navigator->property("messageIsError").toBool());
        QCOMPARE(text(QStringLiteral("homeStatus")), QStringLiteral("Connected \u2013 server not answering"));
        shoot(QStringLiteral("HomePage_server-silent-en-dark-%1x%2"));

        // Disconnecting takes the bar away with the connection.
        QTRY_VERIFY_WITH_TIMEOUT(pillEnabled(), 5000);
        click(QStringLiteral("homePowerButton"));
        QTRY_COMPARE_WITH_TIMEOUT(state(), 0, 15000);
        QTRY_VERIFY(!_navigator->property("message").toString().startsWith(lead));
        QVERIFY(e2e::corePortsFree());
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestHomeRealCore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_real_core.moc"
