// The scrolling notice: its cycle, period, copies and shift.

#include "ui/rules/marquee_rules.h"

#include <QTest>

// Checks the marquee arithmetic through static calls, with no window or event loop. Qt Test feeds
// each row of a _data method to the method of the same name, which fetches the columns and
// compares. One geometry runs through the numbers: a cycle is the text width plus a 60 px gap,
// scrolled at 45 px per second, and period, copies and shift follow from it.
class TestMarqueeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void period_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("periodMs");
        QTest::newRow("300 px: 360 / 45 s") << 300.0 << 8000;
        QTest::newRow("0 px: the gap still scrolls") << 0.0 << 1333;
        QTest::newRow("rounded to the nearest ms") << 10.0 << 1556; // 70 / 45 s = 1555.6 ms
        QTest::newRow("a long notice") << 1290.0 << 30000;
        // The width is raised to 0 before the gap is added; otherwise -100 + 60 would give a
        // negative period.
        QTest::newRow("a negative measurement counts as none") << -100.0 << 1333;
    }
    void period()
    {
        QFETCH(double, width);
        QFETCH(int, periodMs);
        QCOMPARE(MarqueeRules::periodMs(width), periodMs);
    }

    void copies_data()
    {
        QTest::addColumn<double>("strip");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("copies");
        // The count is strip / cycle rounded up, plus two: 300 / 360 gives 1 + 2 = 3, and 361 /
        // 360 gives 2 + 2 = 4.
        QTest::newRow("strip shorter than a cycle") << 300.0 << 300.0 << 3;
        QTest::newRow("exactly one cycle") << 360.0 << 300.0 << 3;
        QTest::newRow("a little more") << 361.0 << 300.0 << 4;
        // Without text the cycle is the bare gap: 600 / 60 + 2 = 12.
        QTest::newRow("empty text in a wide strip") << 600.0 << 0.0 << 12;
        QTest::newRow("no strip yet") << 0.0 << 300.0 << 2;
    }
    void copies()
    {
        QFETCH(double, strip);
        QFETCH(double, width);
        QFETCH(int, copies);
        QCOMPARE(MarqueeRules::copies(strip, width), copies);
        // The copies always reach past the strip by more than a cycle, so the wrap-around is seamless.
        QVERIFY(copies * MarqueeRules::cycle(width) >= strip + MarqueeRules::cycle(width));
    }

    void shiftAndRestart()
    {
        QCOMPARE(MarqueeRules::offset(0, 300), 0.0);
        QCOMPARE(MarqueeRules::offset(0.5, 300), 180.0);
        // A full shift equals one cycle, so the next copy stands where the first began.
        QCOMPARE(MarqueeRules::offset(1, 300), 360.0);
        QVERIFY(MarqueeRules::restarts(MarqueeRules::unmeasured, 0)); // the first layout sets it
        QVERIFY(!MarqueeRules::restarts(360, 300));
        // The first argument is a cycle, not a width: 301 + 60 = 361 differs from 360.
        QVERIFY(MarqueeRules::restarts(360, 301));
        QCOMPARE(MarqueeRules::maskStops(), (QList<double>{0, 0.08, 0.92, 1}));
        QCOMPARE(MarqueeRules::maskOpacities(), (QList<double>{0, 1, 1, 0}));
    }

    // How far a line taller than the strip may reach out of it, above and below.
    void overhang_data()
    {
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<double>("strip");
        QTest::addColumn<double>("overhang");
        QTest::newRow("a Latin line inside the strip") << 17.0 << 18.0 << 0.0;
        QTest::newRow("exactly the strip") << 18.0 << 18.0 << 0.0;
        QTest::newRow("one pixel taller: rounded up") << 19.0 << 18.0 << 1.0;
        QTest::newRow("a Burmese line, 30 px") << 30.0 << 18.0 << 6.0;
        // Half the excess, rounded up: (29.4 - 18) / 2 = 5.7 becomes 6.
        QTest::newRow("fractional: whole pixels") << 29.4 << 18.0 << 6.0;
        QTest::newRow("no text yet") << 0.0 << 18.0 << 0.0;
    }
    void overhang()
    {
        QFETCH(double, textHeight);
        QFETCH(double, strip);
        QFETCH(double, overhang);
        QCOMPARE(MarqueeRules::overhang(textHeight, strip), overhang);
    }
};

QTEST_APPLESS_MAIN(TestMarqueeRules)
#include "tst_marquee_rules.moc"
