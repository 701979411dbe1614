// The connection through the service against the fake core: states, errors, selection while
// connected, the tick, session limits and the plan re-check with a manual clock, usage counting.

#include "core/app_config.h"
#include "engine_options.h"
#include "fake_core.h"
#include "local_http_server.h"
#include "platform/unmanaged_system_proxy.h"
#include "test_store.h"
#include "ui/bridge/vpn_service_qml.h"
#include "vpn_service_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

// The two entries differ in id, port and name, so a test can tell which one is selected or stored.
const QString linkA = QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:1001#A");
const QString linkB = QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30812@127.0.0.1:1002#B");

// Which message a failed operation reported; empty when it succeeded.
QString failureOf(QCoro::Task<> task)
{
    // A VpnException gives its bare message. Any other standard exception gets the prefix "other:
    // ", so it cannot pass for an expected service message.
    try {
        runTask(std::move(task));
    } catch (const VpnException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return {};
}

// A started service with its own store, fake core, data folder and clock. The service is declared
// last and so is destroyed first, while everything it was given still exists.
struct Rig
{
    TestStore t;
    FakeCore core;
    QTemporaryDir data;
    // Shared with the service's environment: moving it here moves the time the service sees,
    // without any real waiting.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<VpnService> service;

    // `tick`: the connection tick's period; by default it never comes during a test.
    explicit Rig(ConnectionController::Probes probes = fixture::instantProbes(), QString coreDir = FakeCore::folder(),
                 std::chrono::milliseconds tick = std::chrono::hours(1))
    {
        const DesktopEngine::Options engine =
            fastEngineOptions(coreDir, data.path(), std::make_shared<UnmanagedSystemProxy>());
        VpnServiceEnvironment env = fixture::environment(clock, std::move(probes));
        // Has to be set before the service is built, as the environment is handed over in its
        // constructor.
        env.timings.tick = tick;
        service = std::make_unique<VpnService>(t.store.get(), nullptr, engine, env);
        // Attached before init(), so that the notifications of the start-up are counted from the
        // first one.
        QSignalSpy started(service.get(), &VpnService::changed);
        runTask(service->init());
        // The free server came in, start-up ended, and the latency retry of the selected free
        // server stored its result: nothing of the start-up is left to notify during a test.
        QTRY_COMPARE(started.count(), 3);
    }
    ~Rig()
    {
        // Some tests reset the service and run one of their own, so the pointer may be null here.
        // A core left running by a test is shut down before its data folder goes.
        if (service && service->coreRunning())
            runTask(service->shutdown());
    }

    // Relies on an import selecting the new entry. After importing B and then A, A is the one that
    // connect() uses.
    ConfigPtr import(const QString &link)
    {
        runTask(service->importText(link));
        return service->selected();
    }
    // Found by its link, not by its place in the list. Null if there is none, so callers check the
    // result.
    ConfigPtr freeServer() const
    {
        for (const ConfigPtr &c : service->configs())
            if (AppConfig::isDeviceFreeServer(c->link))
                return c;
        return nullptr;
    }
    void connect()
    {
        // A failed QCOMPARE marks the test as failed but returns from this helper only; the
        // calling test goes on.
        runTask(service->connect());
        QCOMPARE(service->state(), VpnState::connected);
    }
    // Moves only the manual clock. Timers still run in real time, so a rule that runs on the tick
    // is seen only after waiting for the next one.
    void advance(std::chrono::milliseconds by) { clock->advance(by); }
    // Until the core reports traffic both ways: its counters grow while the rates are read.
    void flow()
    {
        const QString up = QStringLiteral("outbound>>>proxy>>>traffic>>>uplink");
        const QString down = QStringLiteral("outbound>>>proxy>>>traffic>>>downlink");
        qint64 total = 0;
        // QTRY_VERIFY calls this again and again, and each call raises both totals by 10'000. A
        // rate needs two differing answers: if one poll reads 10'000 and the next 30'000, the
        // difference is above 0 and the wait ends.
        const auto more = [&] {
            total += 10'000;
            core.setCounters({{up, total}, {down, total}});
            return service->uploadSpeed() > 0 && service->downloadSpeed() > 0;
        };
        QTRY_VERIFY(more());
    }
    // Until the tick has come twice: whatever the clock says now has been seen by it.
    void waitForTicks()
    {
        // A new spy starts at 0, so earlier notifications do not count. This needs a connected rig
        // with a short tick: the default period of an hour would outlast the wait.
        QSignalSpy ticks(service.get(), &VpnService::changed);
        QTRY_VERIFY(ticks.count() >= 2);
    }
};

// A rig whose tick comes every 20 ms, for the rules that run on it.
Rig tickingRig()
{
    // The rig is built directly in the caller's variable. It can be neither copied nor moved, and
    // the service keeps a pointer to the store inside it.
    return Rig(fixture::instantProbes(), FakeCore::folder(), 20ms);
}

} // namespace

// The class has no members: each test builds what it needs, so no state passes from one test to
// the next.
class TestVpnServiceConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectNeedsASelectionAndACore()
    {
        TestStore t;
        // Without init() no free server comes in, so nothing is selected and connect() fails on
        // that before it looks for a core.
        VpnService fresh(t.store.get(), nullptr, {}, fixture::environment());
        QCOMPARE(failureOf(fresh.connect()), QStringLiteral("Please add or select a server first"));
        QCOMPARE(fresh.state(), VpnState::disconnected);

        // The core is looked for in an empty folder. The rig has run init(), so an entry is
        // selected and only the missing core can stop the connection.
        QTemporaryDir empty;
        Rig rig(fixture::instantProbes(), empty.path());
        QSignalSpy spy(rig.service.get(), &VpnService::changed);
        QCOMPARE(failureOf(rig.service->toggle()),
                 QStringLiteral("xray.exe not found. Run tools\\fetch_xray.ps1, then rebuild the app."));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        // Not even a passing connecting state was announced: the core is looked for before the
        // state changes. A core that exits at start is different, see
        // engineFailureIsReportedWithItsText().
        QCOMPARE(spy.count(), 0);
    }

    void toggleConnectsAndDisconnects()
    {
        Rig rig;
        rig.import(linkA);
        QList<VpnState> seen;
        QObject::connect(rig.service.get(), &VpnService::changed, [&] {
            // The service also notifies for other reasons than the state, so repeats of the same
            // state are left out.
            if (seen.isEmpty() || seen.last() != rig.service->state())
                seen.append(rig.service->state());
        });
        runTask(rig.service->toggle());
        QCOMPARE(rig.service->state(), VpnState::connected);
        QVERIFY(rig.service->coreRunning());
        QVERIFY(rig.service->tickRunning());
        qDebug() << "elapsed" << rig.service->sessionStart()->msecsTo(rig.clock->now());
        // The manual clock has not moved since the connect, so the two times are exactly equal.
        QCOMPARE(rig.service->sessionStart(), rig.clock->now());
        QVERIFY(!rig.service->isFreeSelected());

        runTask(rig.service->toggle());
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QVERIFY(!rig.service->coreRunning());
        QVERIFY(!rig.service->tickRunning());
        QVERIFY(!rig.service->sessionStart());
        QCOMPARE(rig.service->statusDuration(), QStringLiteral("00:00:00"));
        QCOMPARE(seen, QList<VpnState>({VpnState::connecting, VpnState::connected, VpnState::disconnecting,
                                        VpnState::disconnected}));
        // A reason is kept only for an end the service brought about; the user's own toggle leaves
        // none.
        QVERIFY(!rig.service->takeDisconnectReason());
    }

    void disconnectingWhileDisconnectedStopsTheEngineAtMostOncePerInterval()
    {
        {
            // Disconnecting while disconnected changes nothing the screens see.
            Rig rig;
            QSignalSpy spy(rig.service.get(), &VpnService::changed);
            runTask(rig.service->disconnect());
            rig.advance(900ms);
            runTask(rig.service->disconnect());
            QCOMPARE(rig.service->state(), VpnState::disconnected);
            QCOMPARE(spy.count(), 0);
        }
        // What it does, the connection part decides: the engine is told to stop at most once per 1.5 s.
        QTemporaryDir data;
        // The controller is used directly here, because only the result of its forceStop() tells
        // whether the engine was really told to stop.
        auto clock = std::make_shared<ManualClock>();
        ConnectionController connection(
            fastEngineOptions(FakeCore::folder(), data.path(), std::make_shared<UnmanagedSystemProxy>()),
            fixture::instantProbes(), clock);
        QVERIFY(connection.forceStop()); // tells the engine to stop
        clock->advance(900ms);
        QVERIFY(!connection.forceStop()); // too soon: nothing
        // 900 ms + 600 ms = 1500 ms, so exactly 1.5 s is enough. The refused call in between does
        // not restart the interval: counted from it, only 600 ms would have passed.
        clock->advance(600ms);
        QVERIFY(connection.forceStop()); // 1.5 s after the first
    }

    void operationsOnNoEntryDoNothing()
    {
        Rig rig;
        // A copy of the list from before the calls. The comparison at the end shows that the same
        // entries are still there in the same order.
        const QList<ConfigPtr> before = rig.service->configs();
        QCOMPARE(runTask(rig.service->select(nullptr)), false);
        runTask(rig.service->removeConfig(nullptr));
        runTask(rig.service->renameConfig(nullptr, QStringLiteral("x")));
        runTask(rig.service->removeSubscription(nullptr));
        QCOMPARE(runTask(rig.service->refreshSubscription(nullptr)), 0);
        QCOMPARE(rig.service->configs(), before);
    }

    void engineFailureIsReportedWithItsText()
    {
        Rig rig;
        rig.import(linkA);
        rig.core.setMode(FakeCore::Mode::exit);
        rig.core.setOutput("Exception: bind failed\n");
        QList<VpnState> seen;
        // Every notification is recorded here, repeats included, so the list below also proves
        // that there were exactly two.
        QObject::connect(rig.service.get(), &VpnService::changed, [&] { seen.append(rig.service->state()); });
        // The first "Exception: " of the engine's text goes; the rest is kept.
        QCOMPARE(failureOf(rig.service->connect()), QStringLiteral("Failed to start: bind failed"));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(seen, QList<VpnState>({VpnState::connecting, VpnState::disconnected}));
        QVERIFY(!rig.service->tickRunning());
    }

    void toggleWhileConnectingStopsTheAttempt()
    {
        Rig rig;
        rig.import(linkA);
        rig.core.setMode(FakeCore::Mode::silent); // never listens: the start waits
        // A marker for "not finished yet": success clears the text and a failure replaces it, so
        // the three outcomes stay apart.
        QString connectFailure = QStringLiteral("pending");
        QList<VpnState> seen;
        QObject::connect(rig.service.get(), &VpnService::changed, [&] { seen.append(rig.service->state()); });
        // Kept alive while the task runs: the task reaches its captures through it.
        auto attempt = [&]() -> QCoro::Task<> {
            try {
                co_await rig.service->connect();
                connectFailure.clear();
            } catch (const VpnException &e) {
                connectFailure = e.message();
            }
        };
        // A QCoro task runs at once up to its first suspension, so the state is already connecting
        // on the next line, before the event loop has run.
        QCoro::Task<> connecting = attempt();
        QCOMPARE(rig.service->state(), VpnState::connecting);
        runTask(rig.service->toggle());
        // The attempt is awaited to its end before the checks, as it writes connectFailure and
        // uses the rig.
        runTask(std::move(connecting));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        // Stopping the attempt makes the pending connect() fail rather than return quietly. Only
        // the start of the message is fixed; the rest is the engine's text.
        QVERIFY2(connectFailure.startsWith(QStringLiteral("Failed to start: ")), qPrintable(connectFailure));
        QVERIFY(seen.contains(VpnState::disconnecting));
        QCOMPARE(seen.last(), VpnState::disconnected);
        QVERIFY(!rig.service->coreRunning());
    }

    void selectingWhileConnected()
    {
        Rig rig;
        // The order matters: the last import is the selected one, so the rig connects to A and B
        // is the other entry.
        const ConfigPtr b = rig.import(linkB);
        const ConfigPtr a = rig.import(linkA);
        rig.connect();
        // The same entry: nothing else happens.
        QCOMPARE(runTask(rig.service->select(a)), false);
        QCOMPARE(rig.service->state(), VpnState::connected);
        // Another one ends the connection and is not connected by itself.
        QCOMPARE(runTask(rig.service->select(b)), true);
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.service->selected(), b);
        QVERIFY(!rig.service->coreRunning());
        // The new choice is also in the store, where the next start can find it.
        QCOMPARE(rig.t.store->getString(QString::fromLatin1(StorageService::selectedIdKey)), b->id);
    }

    void importingWhileConnectedEndsTheConnection()
    {
        Rig rig;
        rig.import(linkA);
        rig.connect();
        // One entry was added. It becomes the selected one, and a change of selection ends the
        // connection as in selectingWhileConnected().
        QCOMPARE(runTask(rig.service->importText(linkB)), 1);
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.service->selected()->link, linkB);
    }

    void removingTheConnectedEntryDisconnectsFirst()
    {
        Rig rig;
        const ConfigPtr a = rig.import(linkA);
        rig.connect();
        runTask(rig.service->removeConfig(a));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QVERIFY(!rig.service->coreRunning());
        // With the selected entry gone, the selection falls back to the first one left in the
        // list.
        QCOMPARE(rig.service->selected(), rig.service->configs().first());
    }

    void theTickNotifiesOnlyWhileConnected()
    {
        Rig rig = tickingRig();
        rig.import(linkA);
        rig.connect();
        // Created after the connect, so its state changes are not taken for ticks.
        QSignalSpy spy(rig.service.get(), &VpnService::changed);
        QTRY_VERIFY(spy.count() >= 2);
        runTask(rig.service->disconnect());
        QVERIFY(!rig.service->tickRunning());
        // Drops the ticks and the notifications of the disconnect itself; whatever is counted from
        // here on would be a stray tick.
        spy.clear();
        QTest::qWait(100); // five periods: no longer connected, nothing comes
        QCOMPARE(spy.count(), 0);
    }

    void theTickTimerRunsAtItsPeriod()
    {
        Rig rig;
        rig.import(linkA);
        // A second environment on the same clock, for a service built by hand with a short tick.
        VpnServiceEnvironment env = fixture::environment(rig.clock);
        env.timings.tick = 20ms;
        const DesktopEngine::Options engine =
            fastEngineOptions(FakeCore::folder(), rig.data.path(), std::make_shared<UnmanagedSystemProxy>());
        // One engine per data folder: the rig's service lets go of it first.
        rig.service.reset();
        rig.t.reopen();
        VpnService service(rig.t.store.get(), nullptr, engine, env);
        runTask(service.init());
        runTask(service.connect());
        QSignalSpy spy(&service, &VpnService::changed);
        QTRY_VERIFY(spy.count() >= 3);
        // Needed here: the rig's destructor shuts down only the service it owns, and that one has
        // been reset.
        runTask(service.disconnect());
    }

    void aFreeConnectionEndsAtThirtyMinutes()
    {
        Rig rig = tickingRig();
        const ConfigPtr free = rig.freeServer();
        QVERIFY(free);
        // Nothing was imported, so the start-up itself selected the free server.
        QCOMPARE(rig.service->selected(), free);
        QVERIFY(rig.service->isFreeSelected());
        rig.connect();
        rig.advance(10min);
        // 30 min - 10 min. The figure is worked out from the clock when asked, so no tick has to
        // pass first.
        QCOMPARE(rig.service->freeRemaining(), std::chrono::milliseconds(20min));
        // 10 min + 19 min 59 s = 29 min 59 s, one second short of the limit.
        rig.advance(19min + 59s);
        rig.waitForTicks();
        QCOMPARE(rig.service->state(), VpnState::connected);
        QVERIFY(!rig.service->takeSessionWarning()); // free connections get no warning
        // Now exactly 30 min: the limit counts as reached when the time is equal to it, not only
        // beyond it.
        rig.advance(1s);
        QTRY_COMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.service->takeDisconnectReason(), std::optional(DisconnectReason::freeTimeUp));
        QVERIFY(!rig.service->takeDisconnectReason()); // taken once
        // Without a connection the full half hour is shown again.
        QCOMPARE(rig.service->freeRemaining(), std::chrono::milliseconds(30min));
        QVERIFY(!rig.service->coreRunning());
    }

    void anOtherConnectionWarnsOnceAndEndsAtEighteenHours()
    {
        Rig rig = tickingRig();
        rig.import(linkA);
        rig.connect();
        // One minute before the warning, which is due at 17 h 50 min, ten minutes before the end.
        rig.advance(17h + 49min);
        rig.waitForTicks();
        QVERIFY(!rig.service->takeSessionWarning());
        rig.advance(1min);
        // Taken once: kept here, as the wait reads the condition again when it has come.
        bool warned = false;
        QTRY_VERIFY((warned = warned || rig.service->takeSessionWarning()));
        // At 17 h 55 min the session is still in the warning period, but a warning that has been
        // taken is not raised again.
        rig.advance(5min);
        rig.waitForTicks();
        QVERIFY(!rig.service->takeSessionWarning()); // once

        // Keep connected: 18 hours from now.
        rig.service->extendSession();
        // The session clock restarted at 17 h 55 min, so this is 17 h 50 min of the new count,
        // although the connection is 35 h 45 min old.
        rig.advance(17h + 50min);
        warned = false;
        QTRY_VERIFY((warned = warned || rig.service->takeSessionWarning())); // raised again for the new clock
        // 17 h 50 min + 9 min 59 s = 17 h 59 min 59 s of the extended session; the next second
        // completes the 18 hours.
        rig.advance(9min + 59s);
        rig.waitForTicks();
        QCOMPARE(rig.service->state(), VpnState::connected);
        rig.advance(1s);
        QTRY_COMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.service->takeDisconnectReason(), std::optional(DisconnectReason::sessionLimit));
    }

    void theLimitCheckRaisesTheWarningWithoutTheTick()
    {
        Rig rig;
        rig.service.reset();
        rig.t.reopen();
        VpnServiceEnvironment env = fixture::environment(rig.clock);
        // Only the period of the limit check is shortened. The tick is left as the fixture has it.
        env.timings.limitCheck = 20ms;
        const DesktopEngine::Options engine =
            fastEngineOptions(FakeCore::folder(), rig.data.path(), std::make_shared<UnmanagedSystemProxy>());
        VpnService service(rig.t.store.get(), nullptr, engine, env);
        runTask(service.init());
        runTask(service.importText(linkA));
        runTask(service.connect());
        rig.advance(17h + 50min);
        // The event loop has not run since the clock was moved, so the spy is in place before the
        // check can notice the new time.
        QSignalSpy spy(&service, &VpnService::changed);
        QTRY_VERIFY(spy.count() >= 1); // the screens are told
        QVERIFY(service.takeSessionWarning());
        runTask(service.disconnect());
    }

    // The screens' adapter tells the session warning and the end of a connection as signals, once
    // each, with the reason the service had; an end the user made has none.
    void theAdapterTellsTheWarningAndTheEndOnce()
    {
        Rig rig = tickingRig();
        rig.import(linkA);
        // Made before the connect, so it sees the whole session. It takes the warning and the
        // reason from the service, and each can be taken only once.
        VpnServiceQml adapter(rig.service.get());
        QSignalSpy warned(&adapter, &VpnServiceQml::sessionWarning);
        QSignalSpy ended(&adapter, &VpnServiceQml::disconnected);
        rig.connect();
        // Going from disconnected through connecting to connected must not be told as an end.
        QCOMPARE(ended.count(), 0);
        rig.advance(17h + 50min);
        QTRY_COMPARE(warned.count(), 1);
        // Two more ticks within the warning period, to give a repeated signal the chance to show.
        rig.waitForTicks();
        QCOMPARE(warned.count(), 1); // once
        // 17 h 50 min + 10 min = 18 h, where the session limit ends the connection.
        rig.advance(10min);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().value<VpnServiceQml::EndReason>(), VpnServiceQml::EndReason::SessionLimit);
        QVERIFY(!rig.service->takeDisconnectReason()); // the adapter took it

        rig.connect();
        runTask(rig.service->disconnect());
        // An end by the user leaves no reason in the service, yet the adapter still tells it, as
        // ByUser.
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(ended.last().first().value<VpnServiceQml::EndReason>(), VpnServiceQml::EndReason::ByUser);
        // The second connection started a session of its own, far from its limit, so no further
        // warning came.
        QCOMPARE(warned.count(), 1);
    }

    void usageIsCountedPerSecondAndSavedWhenTheConnectionEnds()
    {
        Rig rig = tickingRig();
        const ConfigPtr a = rig.import(linkA);
        rig.connect();
        rig.flow();
        rig.waitForTicks(); // first sample: nothing to measure against
        QCOMPARE(rig.service->usage().usedBytes(a->id, 30, rig.clock->now()), 0);
        // The clock stands still between these calls, so the test alone decides how much time a
        // sample covers: here one second at the rates that flow() brought up.
        rig.advance(1s);
        rig.waitForTicks();
        const qint64 counted = rig.service->usage().usedBytes(a->id, 30, rig.clock->now());
        QVERIFY(counted > 0);
        // A gap this long is taken for a sleep, and the current rates say nothing about the time
        // slept through, so the total must stay the same.
        rig.advance(6s); // after a sleep: not counted
        rig.waitForTicks();
        QCOMPARE(rig.service->usage().usedBytes(a->id, 30, rig.clock->now()), counted);
        // Up to here the figures are held in memory only; ending the connection writes them.
        QVERIFY(!rig.t.store->getString(QString::fromLatin1(UsageStore::key)));

        runTask(rig.service->toggle());
        const auto stored = rig.t.store->getString(QString::fromLatin1(UsageStore::key));
        QVERIFY(stored);
        QVERIFY2(stored->contains(a->id), qPrintable(*stored));
    }

    void exitSavesUsageToo()
    {
        Rig rig = tickingRig();
        const ConfigPtr a = rig.import(linkA);
        rig.connect();
        rig.flow();
        rig.waitForTicks();
        rig.advance(1s);
        rig.waitForTicks();
        // The other way a connection ends: the figures must reach the store without a toggle or a
        // disconnect() before it.
        runTask(rig.service->shutdown()); // what the exit listener awaits
        QVERIFY(!rig.service->coreRunning());
        QVERIFY(rig.t.store->getString(QString::fromLatin1(UsageStore::key))->contains(a->id));
    }

    void theConnectedServerIsMeasuredThroughTheTunnel()
    {
        {
            // The proxied probe fails: the stored result is the TCP connect time.
            Rig rig(fixture::instantProbes(42, -1));
            const ConfigPtr a = rig.import(linkA);
            rig.connect();
            runTask(rig.service->pingAll(QList<ConfigPtr>{a}));
            QCOMPARE(a->ping, 42);
        }
        // The two probes give different figures, so a stored value shows how it was measured: 7
        // through the tunnel, 42 directly.
        Rig tunnel(fixture::instantProbes(42, 7));
        const ConfigPtr b = tunnel.import(linkB);
        const ConfigPtr a = tunnel.import(linkA);
        tunnel.connect();
        runTask(tunnel.service->pingAll(QList<ConfigPtr>{a, b}));
        QCOMPARE(a->ping, 7);
        QCOMPARE(b->ping, 42); // not the connected one
        QCOMPARE(runTask(tunnel.service->pingConnected()), 7);
    }

    void aPlanThatHasEndedIsCheckedAgainAndEndsTheConnection()
    {
        LocalHttpServer server;
        LocalHttpServer::Response expired;
        // The expiry is in Unix seconds, and 1000 lies in the first hour of 1970. No traffic of
        // the 100 is used, so the date alone ends the plan.
        expired.headers = {{"subscription-userinfo", "upload=0; download=0; total=100; expire=1000"}};
        expired.body = linkA.toUtf8() + "\n";
        server.route("/plan", expired);

        Rig rig = tickingRig();
        QCOMPARE(runTask(rig.service->addSubscription(server.url(QStringLiteral("/plan")))), 1);
        const SubscriptionPtr plan = rig.service->subscriptions().first();
        QVERIFY(plan->isExpired());
        // Taken after the plan was added, so that its first download is already in the count.
        const qsizetype before = server.requests().size();
        rig.connect();

        // The tick checks the plan again: still ended, so the connection ends.
        QTRY_COMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(server.requests().size(), before + 1);
        QCOMPARE(rig.service->takeDisconnectReason(), std::optional(DisconnectReason::accountEnded));

        // Reconnected within 10 minutes: no new download, the connection stays.
        rig.connect();
        // The clock has not moved since the last check, so this is 9 min 59 s after it. The plan
        // still counts as ended, but that alone does not end the connection without a new check.
        rig.advance(9min + 59s);
        rig.waitForTicks();
        QCOMPARE(server.requests().size(), before + 1);
        QCOMPARE(rig.service->state(), VpnState::connected);

        // The provider renewed the plan: the fresh figures keep the connection.
        LocalHttpServer::Response renewed;
        // 4102444800 is the start of the year 2100 in UTC.
        renewed.headers = {{"subscription-userinfo", "upload=0; download=0; total=100; expire=4102444800"}};
        renewed.body = expired.body;
        server.route("/plan", renewed);
        // Completes the 10 minutes, so the tick may download the plan again.
        rig.advance(1s);
        QTRY_COMPARE(server.requests().size(), before + 2);
        // The server counts a request when it arrives, before the service has handled the answer.
        // Only when the refresh is over do the state and the count below mean anything.
        QTRY_VERIFY(rig.service->refreshing().isEmpty());
        rig.waitForTicks();
        QCOMPARE(server.requests().size(), before + 2);
        QCOMPARE(rig.service->state(), VpnState::connected);
        QVERIFY(!rig.service->takeDisconnectReason());
        runTask(rig.service->disconnect());
    }

    void removingTheSubscriptionOfTheConnectedEntry()
    {
        LocalHttpServer server;
        LocalHttpServer::Response list;
        // Two entries, so that removing the subscription takes away more than the connected one.
        list.body = (linkA + "\n" + linkB + "\n").toUtf8();
        server.route("/s", list);
        Rig rig;
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/s"))));
        rig.connect();
        // No disconnect() comes first: removing the subscription has to end the connection that
        // uses one of its entries and stop the core.
        runTask(rig.service->removeSubscription(rig.service->subscriptions().first()));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QVERIFY(!rig.service->coreRunning());
        QVERIFY(rig.service->subscriptions().isEmpty());
        QCOMPARE(rig.service->selected(), rig.service->configs().first()); // the free server remains
    }
};

QTEST_GUILESS_MAIN(TestVpnServiceConnection)
#include "tst_vpn_service_connection.moc"
