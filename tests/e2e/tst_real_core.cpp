// The real core (on Linux the adapter over Debian's v2ray, or a real Xray put into xray/) driven
// through DesktopEngine against real proxy servers on loopback, with the Windows proxy backend
// working on the fake registry.
// It starts the core on its fixed ports 10808, 10809 and 10085, so it holds their lock
// (tests/CMakeLists.txt).

#include "e2e_site.h"
#include "engine/desktop_engine.h"
#include "fake_windows_tools.h"
#include "intake/link_converter.h"
#include "local_http_server.h"
#include "platform/core_killer.h"
#include "platform/windows_system_proxy.h"
#include "test_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTest>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace std::chrono_literals;
using Values = FakeWindowsTools::Values;
using e2e::Kind;

Q_DECLARE_METATYPE(e2e::Kind)

namespace {

// What the user had before connecting; every test expects exactly this back.
Values userSettings()
{
    return {{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}},
            {QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("proxy.corp.example:8080")}},
            {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), QStringLiteral("*.corp.example;<local>")}},
            {QStringLiteral("AutoConfigURL"),
             {QStringLiteral("REG_SZ"), QStringLiteral("http://wpad.corp.example/proxy.pac")}}};
}

DesktopEngine::Options engineOptions(const QString &dataDir)
{
    return {e2e::coreDir(), dataDir, std::make_shared<WindowsSystemProxy>()};
}

struct Traffic
{
    int pagesFetched = 0;
    QString lastError;
    qint64 maxUpload = 0;
    qint64 maxDownload = 0;
};

// Fetches the page through the core's HTTP inbound again and again until both rates have been
// positive (a rate is the change between two statistics samples, so traffic has to keep flowing
// across samples), or until the time is up.
QCoro::Task<Traffic> driveTraffic(DesktopEngine &engine, QUrl url, QByteArray expected)
{
    Traffic traffic;
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), DesktopEngine::httpPort));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000 &&
           (traffic.maxUpload <= 0 || traffic.maxDownload <= 0 || traffic.pagesFetched == 0)) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = nam.get(request);
        co_await qCoro(reply).waitForFinished(10s);
        if (reply->error() == QNetworkReply::NoError && reply->readAll() == expected)
            ++traffic.pagesFetched;
        else
            traffic.lastError = reply->errorString();
        reply->deleteLater();
        traffic.maxUpload = std::max(traffic.maxUpload, engine.uploadSpeed);
        traffic.maxDownload = std::max(traffic.maxDownload, engine.downloadSpeed);
        co_await QCoro::sleepFor(100ms);
    }
    co_return traffic;
}

// Stands in for the client in the crash test: connects, says so, and waits to be killed without
// ever stopping the core.
int connectAndWaitToBeKilled()
{
    DesktopEngine engine(engineOptions(qEnvironmentVariable("ORVIK_E2E_DATA_DIR")));
    QFile config(qEnvironmentVariable("ORVIK_E2E_CONFIG"));
    if (!config.open(QIODevice::ReadOnly))
        return 2;
    try {
        runTask(engine.init());
        runTask(engine.start(QString::fromUtf8(config.readAll()), false));
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::printf("connected\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class TestRealCore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<e2e::Site> _site;

private slots:
    void initTestCase()
    {
        const QStringList missing = e2e::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        QVERIFY2(e2e::corePortsFree(), "another program uses the core's ports");
        try {
            _site = std::make_unique<e2e::Site>();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void cleanupTestCase() { _site.reset(); }

    void cleanup() { QVERIFY2(e2e::corePortsFree(), "a core outlived its test"); }

    void connectsThroughServer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("v2ray vmess tcp") << Kind::V2rayVmessTcp;
        QTest::newRow("v2ray vmess ws") << Kind::V2rayVmessWs;
        QTest::newRow("v2ray vless") << Kind::V2rayVless;
        QTest::newRow("v2ray trojan tls") << Kind::V2rayTrojan;
        QTest::newRow("v2ray shadowsocks aead") << Kind::V2rayShadowsocks;
        QTest::newRow("shadowsocks-libev ss-server") << Kind::SsServer;
        QTest::newRow("trojan server") << Kind::TrojanServer;
        QTest::newRow("ss-server, plain-form link") << Kind::SsServerPlainForm;
        QTest::newRow("trojan server, password with escaped @") << Kind::TrojanServerEscapedPassword;
    }

    void connectsThroughServer()
    {
        QFETCH(Kind, kind);
        const auto server = _site->startServer(kind);
        QVERIFY2(server, qPrintable(_site->lastError()));
        FakeWindowsTools tools;
        tools.setInternetSettings(userSettings());
        QTemporaryDir data;
        DesktopEngine engine(engineOptions(data.path()));
        int exits = 0;
        engine.onExit = [&exits] { ++exits; };
        QVERIFY(runTask(engine.init()));

        const QString document = LinkConverter::fromLink(server->link)->documentJson();
        try {
            runTask(engine.start(document, true));
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("start failed: %1\nserver: %2").arg(e.what(), server->process.output())));
        }
        const qint64 corePid = e2e::corePidIn(data.path());
        QVERIFY(CoreKiller::isCoreProcess(corePid, e2e::corePath()));
        QCOMPARE(tools.internetSettings().value(QStringLiteral("ProxyServer")).data, QStringLiteral("127.0.0.1:10809"));
        QCOMPARE(tools.internetSettings().value(QStringLiteral("ProxyEnable")).data, QStringLiteral("0x1"));

        const Traffic traffic = runTask(driveTraffic(engine, _site->pageUrl(), _site->page()));
        QVERIFY2(traffic.pagesFetched > 0, qPrintable(traffic.lastError + u'\n' + engine.coreLog().join(u'\n')));
        QVERIFY2(traffic.maxUpload > 0, "upload rate never became positive");
        QVERIFY2(traffic.maxDownload > 0, "download rate never became positive");
        // The counters cover the page itself, not just protocol overhead.
        QVERIFY(engine.lastDownlinkTotal() >= _site->page().size());

        const int delay = runTask(engine.proxiedDelay(_site->probeUrl().toString()));
        QVERIFY2(delay >= 20, qPrintable(QString::number(delay)));

        runTask(engine.stop());
        QVERIFY(!engine.isRunning());
        QCOMPARE(tools.internetSettings(), userSettings());
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(QStringLiteral("xray.pid"))));
        QTRY_VERIFY(!e2e::alive(corePid));
        QCOMPARE(exits, 0);
        // With the core gone, the probe has nothing to go through.
        QCOMPARE(runTask(engine.proxiedDelay(_site->probeUrl().toString())), -1);
    }

    // Debian's v2ray has no httpupgrade transport. Through the adapter such a link must fail at
    // start with a text that names the transport, never connect some other way; a real core gets
    // the transport's settings (checked without a server, as Debian has none that speaks it).
    void httpUpgradeNeedsACoreThatHasIt()
    {
        FakeWindowsTools tools;
        tools.setInternetSettings(userSettings());
        QTemporaryDir data;
        DesktopEngine engine(engineOptions(data.path()));
        QVERIFY(runTask(engine.init()));
        if (!engine.version.startsWith(QStringLiteral("V2Ray ")))
            QSKIP("a real core is installed; there is no httpupgrade server to try it against");

        const quint16 port = freePort();
        const QString link =
            QStringLiteral("vless://%1@127.0.0.1:%2?type=httpupgrade&path=/up&host=localhost&encryption=none#up")
                .arg(QStringLiteral("b831381d-6324-4d53-ad4f-8cda48b30811"), QString::number(port));
        const QString document = LinkConverter::fromLink(link)->documentJson();
        QVERIFY(document.contains(QStringLiteral("\"httpupgradeSettings\"")));
        QString failure;
        try {
            runTask(engine.start(document, false));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(failure.contains(QStringLiteral("httpupgrade")), qPrintable(failure));
        QVERIFY(!engine.isRunning());
        QCOMPARE(tools.internetSettings(), userSettings());
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(QStringLiteral("xray.pid"))));
    }

    // The TLS test servers only work because the core trusts the test CA: certificate checks
    // stay on, and without that trust nothing goes through.
    void untrustedServerCertificateIsRefused()
    {
        const auto server = _site->startServer(Kind::V2rayTrojan);
        QVERIFY2(server, qPrintable(_site->lastError()));
        const ScopedEnv noTrust("SSL_CERT_FILE",
                                QFile::encodeName(_site->ca().certFile() + QStringLiteral(".missing")));
        FakeWindowsTools tools;
        tools.setInternetSettings(userSettings());
        QTemporaryDir data;
        DesktopEngine engine(engineOptions(data.path()));
        QVERIFY(runTask(engine.init()));
        runTask(engine.start(LinkConverter::fromLink(server->link)->documentJson(), false));
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::nullopt);
        runTask(engine.stop());
        QCOMPARE(tools.internetSettings(), userSettings());
    }

    void coreKilledFromOutside()
    {
        const auto server = _site->startServer(Kind::V2rayVmessTcp);
        QVERIFY2(server, qPrintable(_site->lastError()));
        FakeWindowsTools tools;
        tools.setInternetSettings(userSettings());
        QTemporaryDir data;
        DesktopEngine engine(engineOptions(data.path()));
        int exits = 0;
        engine.onExit = [&exits] { ++exits; };
        QVERIFY(runTask(engine.init()));
        runTask(engine.start(LinkConverter::fromLink(server->link)->documentJson(), false));
        const qint64 corePid = e2e::corePidIn(data.path());
        QVERIFY(e2e::alive(corePid));

        ::kill(pid_t(corePid), SIGKILL);
        QTRY_COMPARE(exits, 1);
        QVERIFY(!engine.isRunning());
        QTRY_COMPARE(tools.internetSettings(), userSettings());
        QVERIFY(e2e::corePortsFree());
        // Nothing more arrives later, and an explicit stop stays silent.
        QTest::qWait(1500);
        runTask(engine.stop());
        QCOMPARE(exits, 1);
        QCOMPARE(tools.internetSettings(), userSettings());
    }

    // The client dies while connected: its core dies with it, and the applied proxy is left behind
    // until the next start-up restores it.
    void crashWhileConnectedThenInit()
    {
        const auto server = _site->startServer(Kind::V2rayShadowsocks);
        QVERIFY2(server, qPrintable(_site->lastError()));
        FakeWindowsTools tools;
        tools.setInternetSettings(userSettings());
        QTemporaryDir data;
        QTemporaryDir scratch;
        const QString configFile = scratch.filePath(QStringLiteral("base.json"));
        {
            QFile config(configFile);
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(LinkConverter::fromLink(server->link)->documentJson().toUtf8());
        }

        // The client and everything it starts share one process group, killed at the end whatever
        // happens in between.
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVIK_E2E_DATA_DIR"), data.path());
        env.insert(QStringLiteral("ORVIK_E2E_CONFIG"), configFile);
        client.setProcessEnvironment(env);
        client.setChildProcessModifier([] { ::setpgid(0, 0); });
        client.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(client.waitForStarted());
        const qint64 group = client.processId();
        const auto killGroup = qScopeGuard([&] {
            ::kill(-pid_t(group), SIGKILL);
            client.waitForFinished(5000);
        });

        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += client.readAllStandardOutput(), said.contains("connected")) ||
                                     client.state() != QProcess::Running,
                                 20000);
        QVERIFY2(said.contains("connected"), said + client.readAllStandardError());
        const qint64 corePid = e2e::corePidIn(data.path());
        QVERIFY(e2e::alive(corePid));
        QCOMPARE(tools.internetSettings().value(QStringLiteral("ProxyServer")).data, QStringLiteral("127.0.0.1:10809"));

        client.kill();
        QVERIFY(client.waitForFinished(5000));
        QTRY_VERIFY(!e2e::alive(corePid));
        QTRY_VERIFY(e2e::corePortsFree());
        QCOMPARE(tools.internetSettings().value(QStringLiteral("ProxyServer")).data, QStringLiteral("127.0.0.1:10809"));

        DesktopEngine engine(engineOptions(data.path()));
        QVERIFY(runTask(engine.init()));
        QCOMPARE(tools.internetSettings(), userSettings());
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(QStringLiteral("xray.pid"))));
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(QStringLiteral("proxy_backup.json"))));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ORVIK_E2E_DATA_DIR"))
        return connectAndWaitToBeKilled();
    TestRealCore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_real_core.moc"
