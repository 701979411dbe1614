// The one-second statistics poll against the fake core: the baseline rule, rates from the change
// between answers, counters going down, and answers that fail or come too late. The engine polls
// every 100 ms here, on free ports.

#include "engine/desktop_engine.h"
#include "engine_options.h"
#include "fake_core.h"
#include "platform/unmanaged_system_proxy.h"
#include "test_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(FakeCore::Form)

namespace {

const QString document = QStringLiteral(R"({"outbounds":[{"tag":"proxy","protocol":"freedom"}]})");
const QString up = QStringLiteral("outbound>>>proxy>>>traffic>>>uplink");
const QString down = QStringLiteral("outbound>>>proxy>>>traffic>>>downlink");

struct Rig
{
    FakeCore core;
    QTemporaryDir data;
    DesktopEngine engine{fastEngineOptions(FakeCore::folder(), data.path(), std::make_shared<UnmanagedSystemProxy>())};

    ~Rig() { runTask(engine.stop()); }
    int queries() const
    {
        int n = 0;
        for (const FakeCore::Call &call : core.calls())
            n += call.args.value(0) == QLatin1String("api");
        return n;
    }
    // Waits until the core has answered `count` more queries.
    bool waitForQueries(int count) const
    {
        const int target = queries() + count;
        return QTest::qWaitFor([&] { return queries() >= target; }, 10'000);
    }
};

} // namespace

class TestTrafficStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rates_data();
    void rates();
    void failedAnswersAreSkipped();
};

void TestTrafficStatistics::rates_data()
{
    QTest::addColumn<FakeCore::Form>("form");
    QTest::newRow("current core, numbers") << FakeCore::Form::number;
    QTest::newRow("older core, strings") << FakeCore::Form::string;
}

void TestTrafficStatistics::rates()
{
    QFETCH(FakeCore::Form, form);
    Rig rig;
    QVERIFY(runTask(rig.engine.init()));
    rig.core.setCounters({{up, 0}, {down, 0}}, form);
    runTask(rig.engine.start(document, true));

    // While both totals are 0 every answer is a baseline again.
    QVERIFY(rig.waitForQueries(1));
    // The query goes to this engine's statistics port.
    const QStringList query = rig.core.calls().last().args;
    QCOMPARE(query, (QStringList{QStringLiteral("api"), QStringLiteral("statsquery"), QStringLiteral("-s"),
                                 QStringLiteral("127.0.0.1:%1").arg(rig.engine.options().apiPort),
                                 QStringLiteral("-pattern"), QStringLiteral("outbound>>>")}));
    QCOMPARE(rig.engine.lastUplinkTotal(), 0);
    rig.core.setCounters({{up, 1000},
                          {down, 5000},
                          {QStringLiteral("outbound>>>direct>>>traffic>>>uplink"), 777},
                          {QStringLiteral("outbound>>>blackhole>>>traffic>>>downlink"), 888}},
                         form);
    QTRY_COMPARE(rig.engine.lastUplinkTotal(), 1000);
    QCOMPARE(rig.engine.lastDownlinkTotal(), 5000);
    QCOMPARE(rig.engine.uploadSpeed, 0); // the first traffic only sets the baseline
    QCOMPARE(rig.engine.downloadSpeed, 0);

    rig.core.setCounters({{up, 1500}, {down, 9000}}, form);
    QTRY_COMPARE(rig.engine.lastUplinkTotal(), 1500);
    QCOMPARE(rig.engine.uploadSpeed, 500);
    QCOMPARE(rig.engine.downloadSpeed, 4000);
    if (form == FakeCore::Form::string)
        return; // the rest does not depend on how the answer spells its numbers

    // The core restarted its counting: never a negative rate.
    rig.core.setCounters({{up, 100}, {down, 9000}}, form);
    QTRY_COMPARE(rig.engine.lastUplinkTotal(), 100);
    QCOMPARE(rig.engine.uploadSpeed, 0);
    QCOMPARE(rig.engine.downloadSpeed, 0);

    rig.core.setCounters({{up, 100 + (qint64(1) << 41)}, {down, 9000}}, form);
    QTRY_COMPARE(rig.engine.uploadSpeed, qint64(1) << 40);

    QVERIFY(rig.engine.isSampling());
    runTask(rig.engine.stop());
    QCOMPARE(rig.engine.uploadSpeed, 0);
    QCOMPARE(rig.engine.downloadSpeed, 0);
    QVERIFY(!rig.engine.isSampling()); // no polling without a core
}

void TestTrafficStatistics::failedAnswersAreSkipped()
{
    Rig rig;
    QVERIFY(runTask(rig.engine.init()));
    rig.core.setCounters({{up, 1000}, {down, 2000}});
    runTask(rig.engine.start(document, true));
    QTRY_COMPARE(rig.engine.lastUplinkTotal(), 1000);

    rig.core.setRawAnswer("failed to dial 127.0.0.1:10085: connection refused", 1);
    QVERIFY(rig.waitForQueries(1));
    rig.core.setRawAnswer("[1, 2]");
    QVERIFY(rig.waitForQueries(1));
    // Longer than the query limit: dropped, however good the answer. One query at a time, so the
    // second query starts only once the first was given up.
    const auto limit = rig.engine.options().statsQueryLimit;
    rig.core.setCounters({{up, 50'000}, {down, 60'000}}, FakeCore::Form::number, int(limit.count()) + 600);
    QVERIFY(rig.waitForQueries(2));
    QCOMPARE(rig.engine.lastUplinkTotal(), 1000);
    QCOMPARE(rig.engine.lastDownlinkTotal(), 2000);

    rig.core.setCounters({{up, 1700}, {down, 2300}});
    QTRY_COMPARE(rig.engine.lastUplinkTotal(), 1700);
    QCOMPARE(rig.engine.uploadSpeed, 700);
    QCOMPARE(rig.engine.downloadSpeed, 300);
}

QTEST_GUILESS_MAIN(TestTrafficStatistics)
#include "tst_traffic_statistics.moc"
