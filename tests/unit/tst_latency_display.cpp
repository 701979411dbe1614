// The latency colour bands and texts of the home screen's server card and latency cell.

#include "installed_texts.h"
#include "ui/rules/latency_display.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(VpnState)

class TestLatencyDisplay : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    void initTestCase()
    {
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    void card_data()
    {
        QTest::addColumn<std::optional<int>>("ping");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor green(0x30, 0xD1, 0x8A), amber(0xF5, 0xB9, 0x42), red(0xF2, 0x6B, 0x6B);
        QTest::newRow("never tested") << std::optional<int>() << false << "" << QColor();
        QTest::newRow("failed: -1") << std::optional<int>(-1) << true << "timeout" << red;
        QTest::newRow("0 counts as failed") << std::optional<int>(0) << true << "timeout" << red;
        QTest::newRow("1: good") << std::optional<int>(1) << true << "1 ms" << green;
        QTest::newRow("299: good") << std::optional<int>(299) << true << "299 ms" << green;
        QTest::newRow("300: medium") << std::optional<int>(300) << true << "300 ms" << amber;
        QTest::newRow("799: medium") << std::optional<int>(799) << true << "799 ms" << amber;
        QTest::newRow("800: poor") << std::optional<int>(800) << true << "800 ms" << red;
        QTest::newRow("5000: poor") << std::optional<int>(5000) << true << "5000 ms" << red;
    }
    void card()
    {
        QFETCH(std::optional<int>, ping);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const LatencyDisplay::CardText c = LatencyDisplay::card(ping);
        QCOMPARE(c.shown, shown);
        QCOMPARE(c.text, text);
        QCOMPARE(c.color, color);
        QCOMPARE(LatencyDisplay::color(ping), color);
    }

    void cell_data()
    {
        QTest::addColumn<bool>("testing");
        QTest::addColumn<std::optional<int>>("live");
        QTest::addColumn<bool>("hasSelection");
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<QString>("value");
        const std::optional<int> none;
        QTest::newRow("a test runs") << true << std::optional<int>(120) << true << std::optional<int>(80) << u8"…";
        QTest::newRow("live result wins")
            << false << std::optional<int>(120) << true << std::optional<int>(80) << "120";
        QTest::newRow("live failure") << false << std::optional<int>(-1) << true << std::optional<int>(80) << u8"—";
        QTest::newRow("no live: stored") << false << none << true << std::optional<int>(80) << "80";
        QTest::newRow("stored 0") << false << none << true << std::optional<int>(0) << u8"—";
        QTest::newRow("stored -1") << false << none << true << std::optional<int>(-1) << u8"—";
        QTest::newRow("stored none") << false << none << true << none << u8"—";
        QTest::newRow("no selection") << false << none << false << std::optional<int>(80) << u8"—";
        QTest::newRow("live without selection") << false << std::optional<int>(45) << false << none << "45";
    }
    void cell()
    {
        QFETCH(bool, testing);
        QFETCH(std::optional<int>, live);
        QFETCH(bool, hasSelection);
        QFETCH(std::optional<int>, stored);
        QFETCH(QString, value);
        QCOMPARE(LatencyDisplay::cellValue(testing, live, hasSelection, stored), value);
    }

    void liveTest_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<bool>("testing");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("connected, idle") << VpnState::connected << false << true;
        QTest::newRow("connected, a test runs") << VpnState::connected << true << false;
        QTest::newRow("disconnected") << VpnState::disconnected << false << false;
        QTest::newRow("connecting") << VpnState::connecting << false << false;
    }
    void liveTest()
    {
        QFETCH(VpnState, state);
        QFETCH(bool, testing);
        QFETCH(bool, allowed);
        QCOMPARE(LatencyDisplay::liveTestAllowed(state, testing), allowed);
    }
};

QTEST_GUILESS_MAIN(TestLatencyDisplay)
#include "tst_latency_display.moc"
