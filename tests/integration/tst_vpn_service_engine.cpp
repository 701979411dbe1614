// The service's use of the core engine at start-up, when the core ends on its own, and at exit.

#include "engine_options.h"
#include "fake_core.h"
#include "platform/unmanaged_system_proxy.h"
#include "service/vpn_service.h"
#include "test_store.h"
#include "vpn_service_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

DesktopEngine::Options engineOptions(const QString &coreDir, const QString &dataDir)
{
    return fastEngineOptions(coreDir, dataDir, std::make_shared<UnmanagedSystemProxy>());
}

// Imports a server and connects to it through the service; the fake core serves any document.
void connectTo(VpnService &service)
{
    runTask(service.importText(QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:443#A")));
    runTask(service.connect());
    QCOMPARE(service.state(), VpnState::connected);
}

qint64 readPid(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toLongLong() : 0;
}

} // namespace

class TestVpnServiceEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initReadsTheCoreVersion();
    void secondInitWaitsForTheFirst();
    void waitsEndWithTheService();
    void initWithoutCore();
    void engineFailureDoesNotStopStartUp();
    void coreEndingOnItsOwnDisconnects();
    void stopCoreIsNotAnExitOfItsOwn();
};

void TestVpnServiceEngine::initReadsTheCoreVersion()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    VpnService service(t.store.get(), nullptr, engineOptions(FakeCore::folder(), data.path()), fixture::environment());
    runTask(service.init());
    QCOMPARE(service.coreVersion(), QStringLiteral("26.6.1"));
    QVERIFY(service.corePath().has_value());
}

void TestVpnServiceEngine::secondInitWaitsForTheFirst()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    VpnService service(t.store.get(), nullptr, engineOptions(FakeCore::folder(), data.path()), fixture::environment());
    QCoro::Task<> first = service.init();
    // The second caller returns only once start-up is over: the core was found and the store read.
    runTask(service.init());
    QCOMPARE(service.coreVersion(), QStringLiteral("26.6.1"));
    QVERIFY(service.corePath().has_value());
    runTask(std::move(first));
    // Later calls return at once.
    runTask(service.init());
}

void TestVpnServiceEngine::waitsEndWithTheService()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    auto service = std::make_unique<VpnService>(t.store.get(), nullptr, engineOptions(FakeCore::folder(), data.path()),
                                                fixture::environment());
    // Start-up waits for the core to tell its version; a second caller waits for start-up.
    QCoro::Task<> first = service->init();
    bool secondEnded = false;
    // Kept alive while the task runs: the task reaches its captures through it.
    auto second = [&service, &secondEnded]() -> QCoro::Task<> {
        co_await service->init();
        secondEnded = true;
    };
    QCoro::Task<> waiting = second();
    QVERIFY(!first.isReady());
    QVERIFY(!secondEnded);

    // The service goes while both wait: the second wait ends with it, and start-up ends once the
    // engine's answer comes, without touching the service that is gone.
    service.reset();
    QVERIFY(secondEnded);
    QVERIFY(waiting.isReady());
    QTRY_VERIFY(first.isReady());
}

void TestVpnServiceEngine::initWithoutCore()
{
    TestStore t;
    QTemporaryDir empty;
    VpnService service(t.store.get(), nullptr, engineOptions(empty.path(), empty.path()), fixture::environment());
    QSignalSpy changed(&service, &VpnService::changed);
    runTask(service.init());
    QCOMPARE(service.coreVersion(), QString());
    QVERIFY(!service.corePath());
    QCOMPARE(changed.count(), 2); // the free server came in, then start-up went on to its end
}

void TestVpnServiceEngine::engineFailureDoesNotStopStartUp()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    // A data folder that cannot exist: its parent is a file.
    QFile blocker(data.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VpnService service(t.store.get(), nullptr,
                       engineOptions(FakeCore::folder(), data.filePath(QStringLiteral("file/OrvikVPN"))),
                       fixture::environment());
    QSignalSpy changed(&service, &VpnService::changed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Desktop engine init failed: .+")));
    runTask(service.init());
    QCOMPARE(service.coreVersion(), QString());
    QCOMPARE(changed.count(), 2);
}

void TestVpnServiceEngine::coreEndingOnItsOwnDisconnects()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    VpnService service(t.store.get(), nullptr, engineOptions(FakeCore::folder(), data.path()), fixture::environment());
    runTask(service.init());
    connectTo(service);
    QSignalSpy changed(&service, &VpnService::changed);

    const qint64 pid = readPid(data.filePath(QStringLiteral("xray.pid")));
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_COMPARE(service.state(), VpnState::disconnected);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!service.tickRunning());
    // The user is told that the core stopped, and how.
    QCOMPARE(service.takeDisconnectReason(), std::optional(DisconnectReason::coreStopped));
    QVERIFY(service.lastCoreExit());
    QVERIFY(service.lastCoreExit()->bySignal);
    QCOMPARE(service.lastCoreExit()->code, int(SIGKILL));
    runTask(service.shutdown());
}

void TestVpnServiceEngine::stopCoreIsNotAnExitOfItsOwn()
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    VpnService service(t.store.get(), nullptr, engineOptions(FakeCore::folder(), data.path()), fixture::environment());
    runTask(service.init());
    connectTo(service);
    QSignalSpy changed(&service, &VpnService::changed);

    runTask(service.shutdown());
    QVERIFY(!service.coreRunning());
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("xray.pid"))));
    QTest::qWait(100);
    // Whoever stopped the core decides the state; the exit hook stays silent.
    QCOMPARE(service.state(), VpnState::connected);
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestVpnServiceEngine)
#include "tst_vpn_service_engine.moc"
