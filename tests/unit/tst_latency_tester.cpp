// Latency runs over a probe that the test controls: the pool bound, the order, cancelling,
// and the choice of the fastest server.

#include "await_task.h"
#include "core/app_config.h"
#include "service/latency_tester.h"

#include <QTest>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <stdexcept>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

ConfigPtr entry(int i, std::optional<int> ping = std::nullopt, const QString &address = QStringLiteral("198.51.100.9"))
{
    auto c = std::make_shared<VpnConfig>(QString::number(i), QStringLiteral("n%1").arg(i),
                                         QStringLiteral("vless://u@h:%1").arg(i), QStringLiteral("VLESS"), address,
                                         1000 + i, std::nullopt);
    c->ping = ping;
    return c;
}

QList<ConfigPtr> entries(int n)
{
    QList<ConfigPtr> list;
    for (int i = 0; i < n; ++i)
        list.append(entry(i));
    return list;
}

QStringList ids(const QList<ConfigPtr> &list)
{
    QStringList out;
    for (const ConfigPtr &c : list)
        out.append(c->id);
    return out;
}

// A probe that takes a few milliseconds and records how many calls overlap.
struct CountingProbe
{
    int inFlight = 0;
    int maxInFlight = 0;
    QStringList started;
    LatencyTester::Probe probe()
    {
        return [this](ConfigPtr c) -> QCoro::Task<int> {
            started.append(c->id);
            maxInFlight = std::max(maxInFlight, ++inFlight);
            co_await QCoro::sleepFor(std::chrono::milliseconds(1 + c->port % 7));
            --inFlight;
            co_return c->port % 3 == 0 ? -1 : c->port;
        };
    }
};

} // namespace

class TestLatencyTester : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunProbesEveryEntryWithAtMostTenInFlight()
    {
        LatencyTester tester;
        CountingProbe probe;
        const QList<ConfigPtr> list = entries(25);
        int notified = 0;
        QList<int> doneSeen;
        const bool ran = awaitTask(tester.run(list, probe.probe(), [&] {
            ++notified;
            doneSeen.append(tester.done());
        }));
        QVERIFY(ran);
        QCOMPARE(probe.maxInFlight, LatencyTester::poolSize);
        QCOMPARE(tester.done(), 25);
        QCOMPARE(tester.total(), 25);
        QVERIFY(!tester.pinging());
        QVERIFY(tester.pending().isEmpty());
        QCOMPARE(probe.started, ids(list)); // taken from the queue in order
        for (const ConfigPtr &c : list)
            QCOMPARE(c->ping, c->port % 3 == 0 ? -1 : c->port); // failures are stored too
        // The start, then results told together; the last notification has them all.
        QVERIFY2(notified >= 2 && notified <= 26, qPrintable(QString::number(notified)));
        QCOMPARE(doneSeen.first(), 0);
        QCOMPARE(doneSeen.last(), 25);
        QVERIFY(std::is_sorted(doneSeen.cbegin(), doneSeen.cend()));
    }

    // Results that arrive together are told once: here all of them within the call, so the
    // listeners hear of the start and of the end only.
    void resultsThatArriveTogetherAreToldOnce()
    {
        LatencyTester tester;
        const QList<ConfigPtr> list = entries(500);
        QList<int> doneSeen;
        QVERIFY(awaitTask(tester.run(
            list, [](ConfigPtr c) -> QCoro::Task<int> { co_return c->port; },
            [&] { doneSeen.append(tester.done()); })));
        QCOMPARE(doneSeen, QList<int>({0, 500}));
        QCOMPARE(list.last()->ping, list.last()->port);
    }

    // A result after a quiet spell is told at once, while the run goes on; the rest before the
    // run returns.
    void aLoneResultIsToldAtOnce()
    {
        LatencyTester tester;
        const QList<ConfigPtr> list = entries(2);
        QList<int> doneSeen;
        QList<QSet<QString>> pendingSeen;
        const auto slow = 3 * LatencyTester::notifyInterval;
        QVERIFY(awaitTask(tester.run(
            list,
            [slow](ConfigPtr c) -> QCoro::Task<int> {
                co_await QCoro::sleepFor(c->id == QLatin1String("0") ? slow : 3 * slow);
                co_return 5;
            },
            [&] {
                doneSeen.append(tester.done());
                pendingSeen.append(tester.pending());
            })));
        QCOMPARE(doneSeen, QList<int>({0, 1, 2}));
        QCOMPARE(pendingSeen.at(1), QSet<QString>({QStringLiteral("1")}));
    }

    void aSecondRunWhileOneIsUnderWayStartsNothing()
    {
        LatencyTester tester;
        CountingProbe probe;
        const QList<ConfigPtr> first = entries(3);
        QCoro::Task<bool> running = tester.run(first, probe.probe(), [] {});
        QVERIFY(tester.pinging());
        const QList<ConfigPtr> second{entry(50)};
        QCOMPARE(awaitTask(tester.run(second, probe.probe(), [] {})), false);
        QVERIFY(!second[0]->ping);
        QVERIFY(awaitTask(std::move(running)));
        QCOMPARE(probe.started, ids(first));
    }

    void anEmptyListIsNoRun()
    {
        LatencyTester tester;
        QCOMPARE(awaitTask(tester.run({}, CountingProbe().probe(), [] { QFAIL("notified"); })), false);
        QVERIFY(!tester.pinging());
    }

    void cancellingKeepsTheResultsInFlightAndStartsNoMore()
    {
        LatencyTester tester;
        CountingProbe probe;
        const QList<ConfigPtr> list = entries(25);
        int answered = 0;
        const LatencyTester::Probe counting = probe.probe();
        const bool ran = awaitTask(tester.run(
            list,
            [&](ConfigPtr c) -> QCoro::Task<int> {
                const int result = co_await counting(c);
                if (++answered == 3)
                    tester.cancel();
                co_return result;
            },
            [] {}));
        QVERIFY(ran);
        QVERIFY(tester.pending().isEmpty());
        QVERIFY(!tester.pinging());
        // Probes in flight complete and keep their results; the worker of the third result takes
        // nothing more, so at most 10 + 2 probes ever started.
        const int started = int(probe.started.size());
        QVERIFY2(started >= 10 && started <= 12, qPrintable(QString::number(started)));
        QCOMPARE(tester.done(), started);
        QCOMPARE(tester.total(), 25);
        for (int i = 0; i < 25; ++i)
            QCOMPARE(list[i]->ping.has_value(), i < started);
    }

    void aProbeThatThrowsCountsAsNoAnswer()
    {
        LatencyTester tester;
        const QList<ConfigPtr> list = entries(2);
        awaitTask(tester.run(
            list, [](ConfigPtr) -> QCoro::Task<int> { throw std::runtime_error("boom"); }, [] {}));
        QCOMPARE(list[0]->ping, -1);
        QCOMPARE(list[1]->ping, -1);
    }

    void order_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("selected in the middle goes first") << "2" << QStringList{"2", "0", "1", "3"};
        QTest::newRow("selected first stays") << "0" << QStringList{"0", "1", "2", "3"};
        QTest::newRow("selected last") << "3" << QStringList{"3", "0", "1", "2"};
        QTest::newRow("selected not in the list") << "9" << QStringList{"0", "1", "2", "3"};
        QTest::newRow("nothing selected") << "" << QStringList{"0", "1", "2", "3"};
    }
    void order()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, expected);
        const auto id = selected.isEmpty() ? std::nullopt : std::optional<QString>(selected);
        QCOMPARE(ids(LatencyTester::order(entries(4), id)), expected);
    }

    void needsPing_data()
    {
        QTest::addColumn<std::optional<int>>("ping");
        QTest::addColumn<bool>("needs");
        QTest::newRow("never measured") << std::optional<int>() << true;
        QTest::newRow("failed") << std::optional<int>(-1) << true;
        QTest::newRow("zero counts as not measured") << std::optional<int>(0) << true;
        QTest::newRow("measured") << std::optional<int>(1) << false;
    }
    void needsPing()
    {
        QFETCH(std::optional<int>, ping);
        QFETCH(bool, needs);
        QCOMPARE(LatencyTester::needsPing(*entry(1, ping)), needs);
    }

    void fastest()
    {
        const ConfigPtr freeServer = entry(0, 5);
        freeServer->link = AppConfig::builtInFreeLink();
        const ConfigPtr ownFree = entry(1, 6, AppConfig::ownServerHosts().first());
        ownFree->name = QStringLiteral("FREE node");
        const QList<ConfigPtr> list{freeServer,    ownFree,      entry(2, -1), entry(3, 0),
                                    entry(4, 120), entry(5, 40), entry(6)};
        QCOMPARE(LatencyTester::fastest(list)->id, QStringLiteral("5"));
        QVERIFY(!LatencyTester::fastest({freeServer, entry(2, -1), entry(3)}));
    }
};

QTEST_GUILESS_MAIN(TestLatencyTester)
#include "tst_latency_tester.moc"
