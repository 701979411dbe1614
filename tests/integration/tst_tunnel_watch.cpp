// The tunnel check: its verdict from a request through the tunnel and a connect to the server,
// the checks it repeats while the connection lasts, and the real connect's reasons.

#include "free_ports.h"
#include "service/tunnel_watch.h"
#include "test_store.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;
using Health = TunnelWatch::Health;
using Failure = TunnelWatch::Failure;

// The data table of verdict() passes these types through QTest columns, which hold their values by
// meta-type. An optional Failure is a separate type from Failure, so it has a declaration of its
// own.
Q_DECLARE_METATYPE(Health)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(std::optional<Failure>)

namespace {

// Probes that answer what the test sets, and count how often they were asked.
struct Scripted
{
    // By default both probes fail, which describes a dead server: no answer through the tunnel and
    // a refused connect.
    int proxied = -1;
    Failure reach = Failure::refused;
    int proxiedCalls = 0;
    int reachCalls = 0;
    QStringList hosts;

    // The lambdas hold a pointer to this object, so it must outlive the watch; the tests declare
    // it first for that reason. The answers are read at each call, so a test can change them
    // between two checks. Neither body suspends.
    TunnelWatch::Probes probes()
    {
        return {[this](QString) -> QCoro::Task<int> {
                    ++proxiedCalls;
                    co_return proxied;
                },
                [this](QString host, int port) -> QCoro::Task<Failure> {
                    ++reachCalls;
                    hosts.append(host + QLatin1Char(':') + QString::number(port));
                    co_return reach;
                }};
    }
};

} // namespace

class TestTunnelWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdict_data()
    {
        QTest::addColumn<int>("proxied");
        // An empty optional means the server was not asked; Failure::none means it was asked and
        // the connect succeeded.
        QTest::addColumn<std::optional<Failure>>("reach");
        QTest::addColumn<Health>("health");
        QTest::newRow("through the tunnel") << 35 << std::optional<Failure>() << Health::working;
        QTest::newRow("1 ms is an answer") << 1 << std::optional<Failure>() << Health::working;
        QTest::newRow("no answer, server refuses") << -1 << std::optional(Failure::refused) << Health::silent;
        QTest::newRow("no answer, server times out") << -1 << std::optional(Failure::timedOut) << Health::silent;
        // 0 counts as no answer just like -1, so together with the 1 ms row this fixes the
        // boundary: working starts above 0.
        QTest::newRow("no answer, name unknown") << 0 << std::optional(Failure::notFound) << Health::silent;
        // Silent needs a failed connect to the server as well. If the server answers, the probe's
        // own address may be at fault, so the verdict stays open.
        QTest::newRow("no answer, server answers: probe URL out of reach")
            << -1 << std::optional(Failure::none) << Health::unknown;
        QTest::newRow("no answer, server not asked") << -1 << std::optional<Failure>() << Health::unknown;
    }
    void verdict()
    {
        QFETCH(int, proxied);
        QFETCH(std::optional<Failure>, reach);
        QFETCH(Health, health);
        QCOMPARE(TunnelWatch::verdict(proxied, reach), health);
    }

    void silentThenRecovers()
    {
        Scripted s;
        TunnelWatch watch(s.probes(), {200ms, 50ms});
        QSignalSpy changes(&watch, &TunnelWatch::changed);
        watch.start(QStringLiteral("203.0.113.7"), 443, QStringLiteral("http://probe.example/"));
        QTRY_COMPARE(watch.health(), Health::silent);
        QCOMPARE(watch.failure(), Failure::refused);
        QCOMPARE(s.hosts.first(), QStringLiteral("203.0.113.7:443"));
        QVERIFY(!changes.isEmpty());
        // The server comes back: the next check, soon, says so by itself.
        s.proxied = 40;
        QTRY_COMPARE_WITH_TIMEOUT(watch.health(), Health::working, 2000);
        QCOMPARE(watch.failure(), Failure::none);
        // While it works, the server itself is not asked.
        const int reached = s.reachCalls;
        const int checks = watch.checks();
        // Two further finished checks with an unchanged reachCalls show that a good answer through
        // the tunnel ends the check there.
        QTRY_VERIFY(watch.checks() >= checks + 2);
        QCOMPARE(s.reachCalls, reached);
    }

    void serverAnswersButProbeDoesNot()
    {
        Scripted s;
        s.reach = Failure::none;
        TunnelWatch watch(s.probes(), {50ms, 50ms});
        watch.start(QStringLiteral("host.example"), 8443, QStringLiteral("http://probe.example/"));
        // Health is unknown before the first check too, so the comparison proves something only
        // after some checks have finished.
        QTRY_VERIFY(watch.checks() >= 3);
        QCOMPARE(watch.health(), Health::unknown);
    }

    void stopForgetsAndIgnoresALateCheck()
    {
        Scripted s;
        bool release = false;
        TunnelWatch::Probes probes = s.probes();
        // Replaces only the tunnel probe with one that hangs until the flag is set, so that stop()
        // comes before any answer.
        probes.proxied = [&release](QString) -> QCoro::Task<int> {
            while (!release)
                co_await QCoro::sleepFor(10ms);
            co_return -1;
        };
        TunnelWatch watch(probes, {50ms, 50ms});
        watch.start(QStringLiteral("host.example"), 1, QString());
        watch.stop();
        QVERIFY(!watch.watching());
        release = true;
        // Three check periods and many rounds of the probe's 10 ms wait: enough for a late answer
        // or an unwanted repeat to show.
        QTest::qWait(150);
        // An answer of -1 would normally lead to a connect to the server; no such call means the
        // late result was dropped.
        QCOMPARE(s.reachCalls, 0);
        QCOMPARE(watch.health(), Health::unknown);
        QCOMPARE(watch.checks(), 0);
    }

    void liveFigureFeedsTheWatch()
    {
        Scripted s;
        s.proxied = 25;
        // With hour-long periods no repeated check falls within the test, so later changes come
        // from observe().
        TunnelWatch watch(s.probes(), {1h, 1h});
        watch.start(QStringLiteral("host.example"), 1, QString());
        QTRY_COMPARE(watch.health(), Health::working);
        // A failed live figure checks again at once, not after the hour.
        s.proxied = -1;
        // The probe's answer is changed first, because the check that this call sets off asks the
        // probe again.
        watch.observe(-1);
        QTRY_COMPARE(watch.health(), Health::silent);
        // A live figure that went through shows it works again.
        watch.observe(30);
        // Compared without waiting: a good figure takes effect inside observe() itself.
        QCOMPARE(watch.health(), Health::working);
        // Not watching: nothing is learned.
        watch.stop();
        watch.observe(30);
        QCOMPARE(watch.health(), Health::unknown);
    }

    void realConnect()
    {
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        // Nobody has to accept the connection; a listening socket is enough for the connect to
        // succeed.
        QCOMPARE(runTask(TunnelWatch::connectTo(QStringLiteral("127.0.0.1"), listening.serverPort())), Failure::none);
        QCOMPARE(runTask(TunnelWatch::connectTo(QStringLiteral("127.0.0.1"), freePort())), Failure::refused);
        // The .invalid top-level domain is reserved and never resolves.
        QCOMPARE(runTask(TunnelWatch::connectTo(QStringLiteral("no-such-host.invalid"), 443)), Failure::notFound);
        QCOMPARE(runTask(TunnelWatch::connectTo(QString(), 443)), Failure::notFound);
    }
};

QTEST_GUILESS_MAIN(TestTunnelWatch)
#include "tst_tunnel_watch.moc"
