// Summing the core's statistics answer into uplink and downlink totals.

#include "engine/desktop_engine.h"

#include <QTest>

// Covers two separate questions about an answer: whether it could be read at all, and what its
// counters add up to.
class TestTrafficCounters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sums_data();
    void sums();
};

void TestTrafficCounters::sums_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("up");
    QTest::addColumn<qint64>("down");

    // An entry without a value counts as 0 and does not make the answer invalid.
    QTest::newRow("current core: numbers, zero left out")
        << QByteArray(R"({"stat":[{"name":"outbound>>>proxy>>>traffic>>>uplink","value":1200},)"
                      R"({"name":"outbound>>>proxy>>>traffic>>>downlink"}]})")
        << true << qint64(1200) << qint64(0);
    // Numbers written as strings are read in 64 bits; 9000000000 would overflow a 32-bit int.
    QTest::newRow("older core: numeric strings")
        << QByteArray(R"({"stat":[{"name":"outbound>>>proxy>>>traffic>>>uplink","value":"7"},)"
                      R"({"name":"outbound>>>proxy>>>traffic>>>downlink","value":"9000000000"}]})")
        << true << qint64(7) << qint64(9000000000);
    // Both notations may be mixed in one answer: 10 plus "5" gives 15.
    QTest::newRow("several outbounds add up")
        << QByteArray(R"({"stat":[{"name":"outbound>>>proxy>>>traffic>>>uplink","value":10},)"
                      R"({"name":"outbound>>>fragment>>>traffic>>>uplink","value":"5"},)"
                      R"({"name":"outbound>>>proxy>>>traffic>>>downlink","value":1}]})")
        << true << qint64(15) << qint64(1);
    // The outbound's name is matched whole. "directory" begins with "direct" but still counts,
    // which is where the 3 comes from; a prefix test would lose it.
    QTest::newRow("direct and blackhole never count")
        << QByteArray(R"({"stat":[{"name":"outbound>>>direct>>>traffic>>>uplink","value":500},)"
                      R"({"name":"outbound>>>blackhole>>>traffic>>>downlink","value":500},)"
                      R"({"name":"outbound>>>directory>>>traffic>>>uplink","value":3}]})")
        << true << qint64(3) << qint64(0);
    // The last part must be exactly uplink or downlink, and an entry without a name is passed
    // over.
    QTest::newRow("names ending otherwise never count")
        << QByteArray(R"({"stat":[{"name":"outbound>>>proxy>>>traffic>>>uplink_total","value":5},)"
                      R"({"name":"inbound>>>http>>>traffic>>>downlinks","value":5},{"value":5}]})")
        << true << qint64(0) << qint64(0);
    // A bad value costs its own entry alone: five uplink entries give 0, while the "4" after them
    // is still added to downlink.
    QTest::newRow("values that are not whole numbers count as 0")
        << QByteArray(R"({"stat":[{"name":"a>>>uplink","value":"12kB"},{"name":"b>>>uplink","value":1.5},)"
                      R"({"name":"c>>>uplink","value":true},{"name":"d>>>uplink","value":null},)"
                      R"({"name":"e>>>uplink","value":"99999999999999999999"},{"name":"f>>>downlink","value":"4"}]})")
        << true << qint64(0) << qint64(4);
    // An empty object is a valid answer with zero totals, unlike the unreadable ones at the end of
    // the table.
    QTest::newRow("nothing matched: {}") << QByteArray("{}") << true << qint64(0) << qint64(0);
    QTest::newRow("stat that is not a list")
        << QByteArray(R"({"stat":{"name":"x>>>uplink"}})") << true << qint64(0) << qint64(0);
    // Adding the two maxima would overflow a signed 64-bit integer, which is undefined behaviour
    // in C++, so the sum has to stop at the maximum.
    QTest::newRow("hostile sums saturate instead of wrapping")
        << QByteArray(R"({"stat":[{"name":"a>>>uplink","value":9223372036854775807},)"
                      R"({"name":"b>>>uplink","value":9223372036854775807}]})")
        << true << std::numeric_limits<qint64>::max() << qint64(0);
    // Failure is an empty optional, so a caller can tell "no answer" from "no traffic".
    QTest::newRow("not JSON") << QByteArray("rpc error: code = Unavailable") << false << qint64(0) << qint64(0);
    QTest::newRow("JSON but not an object") << QByteArray("[]") << false << qint64(0) << qint64(0);
    QTest::newRow("empty output") << QByteArray() << false << qint64(0) << qint64(0);
}

void TestTrafficCounters::sums()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, valid);
    QFETCH(qint64, up);
    QFETCH(qint64, down);

    const std::optional<DesktopEngine::TrafficTotals> totals = DesktopEngine::_sumCounters(answer);
    QCOMPARE(totals.has_value(), valid);
    // The totals exist for valid rows alone; the zeros in the invalid rows are fillers that are
    // not compared.
    if (valid) {
        QCOMPARE(totals->up, up);
        QCOMPARE(totals->down, down);
    }
}

QTEST_GUILESS_MAIN(TestTrafficCounters)
#include "tst_traffic_counters.moc"
