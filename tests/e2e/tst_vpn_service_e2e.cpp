// The connection service end to end: the real core (on Linux the adapter over Debian's v2ray)
// driven through VpnService against real proxy servers on loopback, with the Windows proxy
// backend working on the fake registry and a store in a temporary folder.
// It starts the core on its fixed ports 10808, 10809 and 10085, so it holds their lock
// (tests/CMakeLists.txt).

#include "core/app_config.h"
#include "core/manual_clock.h"
#include "e2e_site.h"
#include "fake_windows_tools.h"
#include "free_ports.h"
#include "local_http_server.h"
#include "platform/windows_system_proxy.h"
#include "service/vpn_service.h"
#include "test_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <csignal>

using namespace std::chrono_literals;
using Values = FakeWindowsTools::Values;
using e2e::Kind;

namespace {

// Every Rig starts from this map and tests compare the whole registry map with it, so a value left
// behind, lost or changed fails them. The proxy is off while a server and a bypass list are filled
// in, so restoring has to bring back more than the on/off switch.
Values userSettings()
{
    return {{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}},
            {QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("proxy.corp.example:8080")}},
            {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), QStringLiteral("*.corp.example;<local>")}}};
}

} // namespace

// Each test first starts its proxy server and then builds its own Rig around a fresh service,
// store and data folder. Locals go in reverse order, so the core is stopped before the server it
// talks to. Only the Site is shared between tests.
class TestVpnServiceE2e : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<e2e::Site> _site;

    // Member order matters here. The service holds a plain pointer to the store and works in the
    // data folder, so it is declared last and destroyed first.
    struct Rig
    {
        TestStore t;
        QTemporaryDir data;
        FakeWindowsTools tools;
        // Time in the service moves only when a test advances this clock, while the QTRY waits and
        // QElapsedTimer run on real time.
        std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
        std::unique_ptr<VpnService> service;

        // Returns with the service initialised and its settings saved, so a test can import and
        // connect at once. Probes passed in replace the ones the connection controller would use,
        // which is how latencyRunWhileConnected counts them.
        explicit Rig(const QString &pingUrl, ConnectionController::Probes probes = {})
        {
            // Filled before the service exists, so that what gets saved as the user's settings on
            // connecting is this map.
            tools.setInternetSettings(userSettings());
            DesktopEngine::Options engine;
            engine.coreDir = e2e::coreDir();
            engine.dataDir = data.path();
            engine.systemProxy = std::make_shared<WindowsSystemProxy>();
            VpnServiceEnvironment env;
            env.clock = clock;
            // The tick samples the rates often; usage counts only when the (manual) clock moved on.
            env.timings.tick = 50ms;
            // The two short tunnel timings let the health tests see several checks, and the change
            // to silent, within waits of 6 to 15 seconds.
            env.timings.tunnel.working = 1s;
            env.timings.tunnel.silent = 500ms;
            // Must stay below the 5 s delay of the "/slow" route in subscriptionLifecycle, or that
            // refresh would succeed instead of timing out.
            env.fetchLimits.time = 2s;
            env.probes = std::move(probes);
            service = std::make_unique<VpnService>(t.store.get(), nullptr, engine, env);
            runTask(service->init());
            VpnSettings settings = service->settings();
            settings.pingUrl = pingUrl;
            // Keeps the service from refreshing by itself, so that subscriptions change only when
            // a test asks for it.
            settings.autoUpdateSubs = false;
            runTask(service->saveSettings(settings));
            // The built-in free server's latency retry goes to an address nobody answers.
            QTRY_VERIFY_WITH_TIMEOUT(service->selected()->ping.has_value(), 10000);
        }
        // A failed QVERIFY returns from the test in the middle, possibly while connected. Shutting
        // down here, with all members still alive, keeps that core from holding the fixed ports
        // into the next test.
        ~Rig()
        {
            if (service->coreRunning())
                runTask(service->shutdown());
        }
        qint64 corePid() const { return e2e::corePidIn(data.path()); }
    };

    // Gives back null after logging the site's reason, so callers check the pointer before using
    // the link. The caller owns the server and keeps it for as long as traffic has to pass.
    std::unique_ptr<e2e::ProxyServer> _server(Kind kind)
    {
        auto server = _site->startServer(kind);
        if (!server)
            qWarning().noquote() << _site->lastError();
        return server;
    }

    // The page behind this URL answers only after 20 ms. A measured delay of at least 20 therefore
    // shows that the request went all the way there, not just to the core's own local port.
    QString probeUrl() const { return _site->probeUrl().toString(); }

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions. The ports are checked first
    // because a foreign program on them would otherwise answer in place of the core.
    void initTestCase()
    {
        const QStringList missing = e2e::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        QVERIFY2(e2e::corePortsFree(), "another program uses the core's ports");
        _site = std::make_unique<e2e::Site>();
    }

    void cleanupTestCase() { _site.reset(); }

    // Runs after each test function, failed ones too, when its Rig is already destroyed. A port
    // still taken at this point means that a core was not stopped.
    void cleanup() { QVERIFY2(e2e::corePortsFree(), "a core outlived its test"); }

    void importToggleBrowseToggle()
    {
        const auto server = _server(Kind::V2rayVmessTcp);
        QVERIFY(server);
        Rig rig(probeUrl());
        // The result is the number of entries imported. The new entry also becomes the selected
        // one, which the tests that import and then connect rely on.
        QCOMPARE(runTask(rig.service->importText(server->link)), 1);
        const ConfigPtr entry = rig.service->selected();
        QCOMPARE(entry->link, server->link);

        runTask(rig.service->toggle());
        QCOMPARE(rig.service->state(), VpnState::connected);
        QCOMPARE(rig.tools.internetSettings().value(QStringLiteral("ProxyServer")).data,
                 QStringLiteral("127.0.0.1:10809"));
        // Read while connected, because the process is looked up again by this number after the
        // disconnect.
        const qint64 pid = rig.corePid();
        QVERIFY(e2e::alive(pid));

        // Browse until both rates have been positive, moving the (manual) clock a second each time.
        qint64 maxUp = 0, maxDown = 0;
        int pages = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        // Ends once a page has arrived and both rates have been seen above zero, or after 15
        // seconds of real time. The maxima are kept since a rate can fall back to zero between
        // fetches.
        while (elapsed.elapsed() < 15000 && (maxUp <= 0 || maxDown <= 0 || pages == 0)) {
            if (runTask(e2e::fetchThroughCore(_site->pageUrl())) == _site->page())
                ++pages;
            rig.clock->advance(1s);
            maxUp = std::max(maxUp, rig.service->uploadSpeed());
            maxDown = std::max(maxDown, rig.service->downloadSpeed());
            // qWait keeps the event loop running, so with the 50 ms tick about four samples fit
            // into each 200 ms pass.
            QTest::qWait(200);
        }
        QVERIFY(pages > 0);
        QVERIFY(maxUp > 0);
        QVERIFY(maxDown > 0);
        QVERIFY(rig.service->usage().usedBytes(entry->id, 30, rig.clock->now()) > 0);
        // The loop above runs at least once and each pass adds a second, so the duration cannot
        // still be zero.
        QVERIFY(rig.service->statusDuration() != QStringLiteral("00:00:00"));
        const int tunnel = runTask(rig.service->pingConnected());
        QVERIFY2(tunnel >= 20, qPrintable(QString::number(tunnel)));

        runTask(rig.service->toggle());
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.tools.internetSettings(), userSettings());
        QTRY_VERIFY(!e2e::alive(pid));
        // Usage has to reach the store as well as memory, filed under the entry's id.
        QVERIFY(rig.t.store->getString(QString::fromLatin1(UsageStore::key))->contains(entry->id));
    }

    // Takes one subscription through adding, a changed list, three kinds of failed refresh and
    // removal, with the connection up from the first fetch until the removal.
    void subscriptionLifecycle()
    {
        const auto server = _server(Kind::V2rayVless);
        QVERIFY(server);
        const QString other = QStringLiteral("vless://b831381d-6324-4d53-ad4f-000000000001@127.0.0.1:9#Other");
        LocalHttpServer provider;
        const LocalHttpServer::Headers headers{
            {"subscription-userinfo", "upload=1; download=2; total=10737418240; expire=4102444800"},
            {"profile-title", "Loopback Provider"},
            {"x-devices-used", "1"},
            {"x-devices-limit", "2"}};
        // The reachable server comes first because adding a subscription selects its first entry,
        // as checked below. The second link only makes up the list and is never connected to.
        provider.route("/s", {200, headers, (server->link + "\n" + other + "\n").toUtf8()});
        Rig rig(probeUrl());
        QCOMPARE(runTask(rig.service->addSubscription(provider.url(QStringLiteral("/s")))), 2);
        const SubscriptionPtr s = rig.service->subscriptions().first();
        QCOMPARE(s->name, QStringLiteral("Loopback Provider"));
        QCOMPARE(s->devicesLimit, 2);
        QCOMPARE(rig.service->selected()->link, server->link);

        runTask(rig.service->connect());
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::optional(_site->page()));

        // The provider changes its list: the selection follows the link, the connection stays.
        const QString oldId = rig.service->selected()->id;
        // The same two links in reverse order: a selection kept by position would now land on the
        // other entry.
        provider.route("/s", {200, headers, (other + "\n" + server->link + "\n").toUtf8()});
        QCOMPARE(runTask(rig.service->refreshSubscription(s)), 2);
        QCOMPARE(rig.service->selected()->link, server->link);
        // Proves that the refresh replaced the entry with one under a new id, so the selection
        // cannot have survived by id.
        QVERIFY(rig.service->selected()->id != oldId);
        QCOMPARE(rig.service->state(), VpnState::connected);

        // Failing refreshes keep everything.
        const QByteArray stored = rig.t.readRaw();
        const QList<ConfigPtr> entries = rig.service->configsOf(*s);
        // Changes the address on the subscription object itself, so the real one has to be put
        // back after the last call. True means that the refresh threw.
        const auto fails = [&](const QString &url) {
            s->url = url;
            try {
                runTask(rig.service->refreshSubscription(s));
            } catch (const std::exception &) {
                return true;
            }
            return false;
        };
        // The three failures differ in kind: an HTTP error status, a refused connection and an
        // answer that comes too late.
        provider.route("/gone", {404, {}, {}});
        provider.route("/slow", {200, headers, other.toUtf8(), 5s});
        const QString refused = QStringLiteral("http://127.0.0.1:%1/s").arg(freePort());
        const QString url = s->url;
        QVERIFY(fails(provider.url(QStringLiteral("/gone"))));
        QVERIFY(fails(refused));
        QVERIFY(fails(provider.url(QStringLiteral("/slow"))));
        s->url = url;
        QCOMPARE(rig.service->configsOf(*s), entries);
        // The raw stored text is compared, so a failed refresh may not even write the temporary
        // address to the store.
        QCOMPARE(rig.t.readRaw(), stored);
        QCOMPARE(rig.service->state(), VpnState::connected);

        // Removing it while connected to one of its entries disconnects first.
        const qint64 pid = rig.corePid();
        runTask(rig.service->removeSubscription(s));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QVERIFY(rig.service->subscriptions().isEmpty());
        QCOMPARE(rig.tools.internetSettings(), userSettings());
        QTRY_VERIFY(!e2e::alive(pid));
    }

    // A toggle during the connection attempt has to cancel it. The attempt then ends with an error
    // for its caller and leaves neither a core nor a changed proxy behind.
    void togglingWhileConnecting()
    {
        const auto server = _server(Kind::SsServer);
        QVERIFY(server);
        Rig rig(probeUrl());
        runTask(rig.service->importText(server->link));
        // Three outcomes stay apart: "pending" if the attempt never finished, empty if it
        // connected, otherwise the error text.
        QString failure = QStringLiteral("pending");
        // The captures live in the lambda object and not in the coroutine's frame, so the lambda
        // needs a name and must outlive the task.
        auto attempt = [&]() -> QCoro::Task<> {
            try {
                co_await rig.service->connect();
                failure.clear();
            } catch (const VpnException &e) {
                failure = e.message();
            }
        };
        // A QCoro task starts running when called and returns at its first suspension, so the
        // state is already connecting on the next line.
        QCoro::Task<> connecting = attempt();
        QCOMPARE(rig.service->state(), VpnState::connecting);
        runTask(rig.service->toggle());
        // The attempt is awaited to its end before the checks, since it sets the failure text and
        // still uses the Rig.
        runTask(std::move(connecting));
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QVERIFY2(failure.startsWith(QStringLiteral("Failed to start: ")), qPrintable(failure));
        QVERIFY(!rig.service->coreRunning());
        QCOMPARE(rig.tools.internetSettings(), userSettings());
    }

    void coreKilledWhileConnected()
    {
        const auto server = _server(Kind::TrojanServer);
        QVERIFY(server);
        Rig rig(probeUrl());
        runTask(rig.service->importText(server->link));
        runTask(rig.service->connect());
        const qint64 pid = rig.corePid();
        // A result of 0 confirms that the process existed and the signal was sent.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE(rig.service->state(), VpnState::disconnected);
        // The user is told, with the exit and the core's last words for a report.
        QCOMPARE(rig.service->takeDisconnectReason(), std::optional(DisconnectReason::coreStopped));
        const auto exit = rig.service->lastCoreExit();
        QVERIFY(exit);
        // For a death by signal the code holds the signal's number, not an exit status.
        QVERIFY(exit->bySignal);
        QCOMPARE(exit->code, int(SIGKILL));
        QVERIFY(exit->lastLines.size() <= DesktopEngine::exitLines);
        QVERIFY(!rig.service->tickRunning());
        QTRY_COMPARE(rig.tools.internetSettings(), userSettings());
        // The engine restores on its own after an exit; its last step removes the backup.
        QTRY_VERIFY(!QFile::exists(QDir(rig.data.path()).filePath(QStringLiteral("proxy_backup.json"))));
    }

    void closedServerPortIsReportedWhileConnected()
    {
        // A link to a loopback port nobody listens on: the core starts and its port answers, but
        // nothing goes through it.
        const quint16 closed = freePort();
        Rig rig(probeUrl());
        runTask(rig.service->importText(
            QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@127.0.0.1:%1?encryption=none#Closed")
                .arg(closed)));
        runTask(rig.service->connect());
        QCOMPARE(rig.service->state(), VpnState::connected);
        QElapsedTimer shown;
        shown.start();
        QTRY_COMPARE_WITH_TIMEOUT(rig.service->tunnelHealth(), TunnelWatch::Health::silent, 10000);
        // The wait above allows 10 seconds although the limit is 6, so a late report fails here
        // with its measured time.
        QVERIFY2(shown.elapsed() < 6000, qPrintable(QString::number(shown.elapsed())));
        QCOMPARE(rig.service->tunnelFailure(), TunnelWatch::Failure::refused);
        // Still connected, so that the user disconnects and gets the settings back exactly.
        QCOMPARE(rig.service->state(), VpnState::connected);
        runTask(rig.service->toggle());
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        // The verdict belongs to one connection and must not carry over to the next.
        QCOMPARE(rig.service->tunnelHealth(), TunnelWatch::Health::unknown);
        QCOMPARE(rig.tools.internetSettings(), userSettings());
    }

    void workingServerIsNeverReportedAndAStoppedOneIs()
    {
        auto server = _server(Kind::V2rayVless);
        QVERIFY(server);
        Rig rig(probeUrl());
        runTask(rig.service->importText(server->link));
        runTask(rig.service->connect());
        QTRY_COMPARE_WITH_TIMEOUT(rig.service->tunnelHealth(), TunnelWatch::Health::working, 10000);
        // Several checks later it still works.
        const int checks = rig.service->tunnelChecks();
        // Counted from the checks already made: if 2 were done, this waits for the fifth.
        QTRY_VERIFY_WITH_TIMEOUT(rig.service->tunnelChecks() >= checks + 3, 15000);
        QCOMPARE(rig.service->tunnelHealth(), TunnelWatch::Health::working);

        // The server goes away while connected.
        server->process.kill();
        QTRY_COMPARE_WITH_TIMEOUT(rig.service->tunnelHealth(), TunnelWatch::Health::silent, 10000);
        QCOMPARE(rig.service->state(), VpnState::connected);
        runTask(rig.service->toggle());
        QCOMPARE(rig.tools.internetSettings(), userSettings());
    }

    void selectingAnotherEntryWhileConnected()
    {
        const auto first = _server(Kind::V2rayTrojan);
        const auto second = _server(Kind::V2rayShadowsocks);
        QVERIFY(first && second);
        Rig rig(probeUrl());
        // The last import wins the selection, so the entry to switch to is imported first and
        // remembered before the other one takes its place.
        runTask(rig.service->importText(second->link));
        const ConfigPtr other = rig.service->selected();
        runTask(rig.service->importText(first->link));
        runTask(rig.service->connect());
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::optional(_site->page()));
        const qint64 pid = rig.corePid();
        // Selecting another entry while connected only disconnects; the new entry is used from the
        // next connect on.
        QCOMPARE(runTask(rig.service->select(other)), true);
        QCOMPARE(rig.service->state(), VpnState::disconnected);
        QCOMPARE(rig.service->selected(), other);
        QCOMPARE(rig.tools.internetSettings(), userSettings());
        QTRY_VERIFY(!e2e::alive(pid));
        // Connecting again takes the new entry.
        runTask(rig.service->toggle());
        QCOMPARE(runTask(e2e::fetchThroughCore(_site->pageUrl())), std::optional(_site->page()));
        runTask(rig.service->toggle());
    }

    void latencyRunWhileConnected()
    {
        // The real probes: TCP connects to 25 local endpoints, the connected server through the
        // tunnel. A loopback connect completes in the kernel before the endpoint sees it, so the
        // probes in flight are counted where they start and end.
        const auto server = _server(Kind::V2rayVmessWs);
        QVERIFY(server);
        // The listeners are kept here until the test ends, because a closed one would refuse its
        // probe.
        std::vector<std::unique_ptr<QTcpServer>> endpoints;
        QStringList links;
        for (int i = 0; i < 25; ++i) {
            auto listener = std::make_unique<QTcpServer>();
            QVERIFY(listener->listen(QHostAddress::LocalHost));
            // The index, padded to 12 digits, ends the id, so 7 becomes 000000000007 and no two
            // links are alike.
            links.append(QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@127.0.0.1:%2#E%3")
                             .arg(i, 12, 10, QLatin1Char('0'))
                             .arg(listener->serverPort())
                             .arg(i));
            endpoints.push_back(std::move(listener));
        }
        int open = 0, maxOpen = 0;
        QList<int> probedPorts;
        ConnectionController::Probes counting;
        counting.tcp = [&](QString host, int port) -> QCoro::Task<int> {
            probedPorts.append(port);
            // Counted before the first suspension, so a probe is in the peak from its start; with
            // nine others waiting, the tenth makes it 10.
            maxOpen = std::max(maxOpen, ++open);
            const int r = co_await DesktopEngine::tcpDelay(std::move(host), port);
            --open;
            co_return r;
        };
        Rig rig(probeUrl(), counting);
        runTask(rig.service->importText(links.join(QLatin1Char('\n'))));
        runTask(rig.service->importText(server->link));
        const ConfigPtr connected = rig.service->selected();
        runTask(rig.service->connect());

        QList<ConfigPtr> all = rig.service->listedConfigs();
        // Leaves the 25 local endpoints and the connected server, 26 in all.
        all.removeIf([](const ConfigPtr &c) { return AppConfig::isDeviceFreeServer(c->link); });
        QCOMPARE(all.size(), 26);
        // Probes made before this point, during set-up or connecting, must not count. The number
        // in flight is not reset, as it has to match probes still running.
        probedPorts.clear();
        maxOpen = 0;
        runTask(rig.service->pingAll(all));
        QCOMPARE(rig.service->pingDone(), 26);
        QVERIFY2(maxOpen <= 10, qPrintable(QString::number(maxOpen)));
        QCOMPARE(probedPorts.size(), 25); // the connected one went through the tunnel
        QVERIFY(!probedPorts.contains(connected->port));
        for (const ConfigPtr &c : all)
            QVERIFY2(c->ping && *c->ping >= 0, qPrintable(c->name));
        // Measured through the tunnel: the probe URL answers after 20 ms.
        QVERIFY2(*connected->ping >= 20, qPrintable(QString::number(*connected->ping)));
        runTask(rig.service->toggle());
    }
};

QTEST_GUILESS_MAIN(TestVpnServiceE2e)
#include "tst_vpn_service_e2e.moc"
