// The root view's rules with numbers: the minimum size a screen is laid out in and the page
// transition's curve.

#include "ui/view/min_size.h"
#include "ui/view/page_transition.h"

#include <QTest>

class TestViewRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Width and height are handled independently: each becomes the larger of the given size and
    // the minimum, 380 by 640, and an axis scrolls when the given size was below it.
    void minimumSize_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("scrollsH");
        QTest::addColumn<bool>("scrollsV");
        QTest::newRow("exactly the minimum") << 380.0 << 640.0 << 380.0 << 640.0 << false << false;
        QTest::newRow("larger") << 1280.0 << 720.0 << 1280.0 << 720.0 << false << false;
        QTest::newRow("narrow: horizontal only") << 300.0 << 800.0 << 380.0 << 800.0 << true << false;
        QTest::newRow("short: vertical only") << 500.0 << 500.0 << 500.0 << 640.0 << false << true;
        QTest::newRow("both short") << 200.0 << 300.0 << 380.0 << 640.0 << true << true;
        // The comparison is made in fractions; rounding 379.5 to 380 first would lose the half
        // pixel and the scrolling with it.
        QTest::newRow("a fraction short") << 379.5 << 640.0 << 380.0 << 640.0 << true << false;
        QTest::newRow("no space yet") << 0.0 << 0.0 << 380.0 << 640.0 << true << true;
    }

    void minimumSize()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, scrollsH);
        QFETCH(bool, scrollsV);
        const MinSizeLayout layout = MinSizeLayout::fit(w, h);
        QCOMPARE(layout.width, width);
        QCOMPARE(layout.height, height);
        QCOMPARE(layout.scrollsHorizontally, scrollsH);
        QCOMPARE(layout.scrollsVertically, scrollsV);
    }

    // In these rows the shift is 0.08 × (1 - opacity), so both curves end at full opacity with no
    // shift.
    void pageCurve_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("shift");
        // Opening: ease-out-cubic, 1 - (1 - a)^3.
        QTest::newRow("open 0") << 0.0 << true << 0.0 << 0.08;
        // 0.75³ is 0.421875, which leaves an opacity of 0.578125.
        QTest::newRow("open 0.25") << 0.25 << true << 0.578125 << 0.08 * 0.421875;
        QTest::newRow("open 0.5") << 0.5 << true << 0.875 << 0.01;
        QTest::newRow("open 1") << 1.0 << true << 1.0 << 0.0;
        // Closing (a from 1 to 0): ease-in-cubic, a^3.
        QTest::newRow("close 1") << 1.0 << false << 1.0 << 0.0;
        // 0.5³ is 0.125, so the shift is 0.08 × 0.875 = 0.07. At the same a, opening has already
        // reached 0.875.
        QTest::newRow("close 0.5") << 0.5 << false << 0.125 << 0.07;
        QTest::newRow("close 0.25") << 0.25 << false << 0.015625 << 0.08 * 0.984375;
        QTest::newRow("close 0") << 0.0 << false << 0.0 << 0.08;
        // Positions outside 0 to 1 are held at the nearest end, so the page cannot overshoot.
        QTest::newRow("beyond the ends") << 1.2 << true << 1.0 << 0.0;
        QTest::newRow("before the start") << -0.2 << false << 0.0 << 0.08;
    }

    void pageCurve()
    {
        QFETCH(double, a);
        QFETCH(bool, opening);
        QFETCH(double, opacity);
        QFETCH(double, shift);
        // qFuzzyCompare is relative and does not work against 0, which several rows expect, so 1
        // is added to both sides.
        QVERIFY(qFuzzyCompare(1 + PageTransition::opacity(a, opening), 1 + opacity));
        QVERIFY(qFuzzyCompare(1 + PageTransition::shift(a, opening), 1 + shift));
    }
};

// The rules are plain arithmetic, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestViewRules)
#include "tst_view_rules.moc"
