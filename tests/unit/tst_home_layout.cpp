// The home screen's two layouts and their size formulas.

#include "ui/rules/home_layout.h"

#include <QTest>

// Checks HomeLayout's formulas with plain numbers, without building any window. The rows sit on
// both sides of each limit, above all 879 and 880, where the narrow layout gives way to the wide
// one.
class TestHomeLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("free");
        QTest::addColumn<bool>("wide");
        // In the narrow rows the padding centres a column of at most 520 but never falls below 10:
        // 600 gives (600 − 520) / 2 = 40, while 530 would give 5 and gets 10.
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("diameter");
        // The narrow rows follow 0.012 × H with a floor of 10: 900 gives 10.8 and 1000 gives 12,
        // but 700 would give 8.4 and gets 10.
        QTest::addColumn<double>("gap");
        // Narrow: S = max(min(min(W − 20, 420) × 0.74, H − 500), 150).
        QTest::newRow("600 × 900: 420 × 0.74") << 600.0 << 900.0 << false << false << 40.0 << 310.8 << 10.8;
        // 620 − 500 leaves 120, which is under the minimum.
        QTest::newRow("600 × 620: the minimum 150") << 600.0 << 620.0 << false << false << 40.0 << 150.0 << 10.0;
        QTest::newRow("600 × 700: H − 500") << 600.0 << 700.0 << false << false << 40.0 << 200.0 << 10.0;
        QTest::newRow("600 × 700, free server: H − 510") << 600.0 << 700.0 << true << false << 40.0 << 190.0 << 10.0;
        // 900 − 510 leaves 390, still more than the 310.8 the width allows, so the free server's
        // extra 10 changes nothing here.
        QTest::newRow("600 × 900, free server: width bound")
            << 600.0 << 900.0 << true << false << 40.0 << 310.8 << 10.8;
        // min(380 − 20, 420) is 360, and 360 × 0.74 is 266.4.
        QTest::newRow("380 × 2000: W − 20 bound") << 380.0 << 2000.0 << false << false << 10.0 << 266.4 << 24.0;
        QTest::newRow("530 wide: side padding 10") << 530.0 << 1000.0 << false << false << 10.0 << 310.8 << 12.0;
        QTest::newRow("879: still narrow") << 879.0 << 900.0 << false << false << 179.5 << 310.8 << 10.8;
        // Wide: S = clamp(H − 250, 220, 440), g = clamp(0.05 × H, 16, 56).
        QTest::newRow("880: wide") << 880.0 << 900.0 << false << true << 32.0 << 440.0 << 45.0;
        QTest::newRow("wide 600 high") << 1280.0 << 600.0 << false << true << 32.0 << 350.0 << 30.0;
        // 300 − 250 is 50 and 0.05 × 300 is 15, so both values are raised to their lower limits.
        QTest::newRow("wide, short: 220") << 1280.0 << 300.0 << false << true << 32.0 << 220.0 << 16.0;
        // 1200 − 250 is 950 and 0.05 × 1200 is 60, so both are cut to their upper limits.
        QTest::newRow("wide, tall: gap 56") << 1920.0 << 1200.0 << true << true << 32.0 << 440.0 << 56.0;
    }
    void layout()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, free);
        QFETCH(bool, wide);
        QFETCH(double, padding);
        QFETCH(double, diameter);
        QFETCH(double, gap);
        const HomeLayout l = HomeLayout::of(w, h, free);
        // The three comparisons after this one are between doubles, which QCOMPARE does with a
        // small relative tolerance, so values such as 310.8 need not match to the last bit.
        QCOMPARE(l.wide, wide);
        QCOMPARE(l.sidePadding, padding);
        QCOMPARE(l.powerDiameter, diameter);
        QCOMPARE(l.cardGap, gap);
    }

    // The column takes the width less 10 on each side, up to 520.
    void narrowColumnWidth_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("column");
        QTest::newRow("380") << 380.0 << 360.0;
        QTest::newRow("530") << 530.0 << 510.0;
        QTest::newRow("540: the cap") << 540.0 << 520.0;
        QTest::newRow("879") << 879.0 << 520.0;
    }
    void narrowColumnWidth()
    {
        QFETCH(double, w);
        QFETCH(double, column);
        // The layout returns a padding and not a width, so the column is worked out from it: 879 −
        // 2 × 179.5 is 520.
        QCOMPARE(w - 2 * HomeLayout::narrowSidePadding(w), column);
    }

    // The wide layout's columns and where message bars run, across the window's width.
    void wideSpans_data()
    {
        // Expected widths are written as fractions, such as 784.0 * 5 / 9, to avoid rounded
        // decimals. The .0 matters: with integers the division would cut off the remainder.
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("contentX");
        QTest::addColumn<double>("contentWidth");
        QTest::addColumn<double>("leftWidth");
        QTest::addColumn<double>("rightX");
        QTest::addColumn<double>("laneX");
        QTest::addColumn<double>("laneWidth");
        // 880: content 880 − 64 = 816 from 32; left (816 − 32) × 5/9; right from 32 + left + 32.
        QTest::newRow("880: the first wide width")
            << 880.0 << 32.0 << 816.0 << 784.0 * 5 / 9 << 64 + 784.0 * 5 / 9 << 64 + 784.0 * 5 / 9 << 784.0 * 4 / 9;
        // 1280, the window's default: content capped at 1080 − 64, centred.
        QTest::newRow("1280: capped and centred") << 1280.0 << 132.0 << 1016.0 << 984.0 * 5 / 9 << 164 + 984.0 * 5 / 9
                                                  << 164 + 984.0 * 5 / 9 << 984.0 * 4 / 9;
        // The capped content is centred: (1920 − 1016) / 2 is 452. The right column starts after
        // the left one and the gap of 32, hence 484 plus the left width.
        QTest::newRow("1920") << 1920.0 << 452.0 << 1016.0 << 984.0 * 5 / 9 << 484 + 984.0 * 5 / 9
                              << 484 + 984.0 * 5 / 9 << 984.0 * 4 / 9;
        // Narrow: message bars keep their standard full width.
        QTest::newRow("879: no lane") << 879.0 << 32.0 << 815.0 << 783.0 * 5 / 9 << 64 + 783.0 * 5 / 9 << 0.0 << 0.0;
    }
    void wideSpans()
    {
        QFETCH(double, w);
        QFETCH(double, contentX);
        QFETCH(double, contentWidth);
        QFETCH(double, leftWidth);
        QFETCH(double, rightX);
        QFETCH(double, laneX);
        QFETCH(double, laneWidth);
        // The three column functions take just the width and do not check for the wide layout, so
        // they still give values at 879; messageLane alone returns zeros there.
        const HomeLayout::Span content = HomeLayout::wideContent(w);
        const HomeLayout::Span left = HomeLayout::wideLeftColumn(w);
        const HomeLayout::Span right = HomeLayout::wideRightColumn(w);
        QCOMPARE(content.x, contentX);
        QCOMPARE(content.width, contentWidth);
        QCOMPARE(left.x, contentX);
        QCOMPARE(left.width, leftWidth);
        QCOMPARE(right.x, rightX);
        // The two columns and their gap fill the content exactly.
        QCOMPARE(right.x + right.width, contentX + contentWidth);
        // Taken from the layout's own constant, while the table has the gap of 32 worked into its
        // numbers; a changed gap therefore needs new rows.
        QCOMPARE(right.x - (left.x + left.width), HomeLayout::wideColumnGap);
        const HomeLayout::Span lane = HomeLayout::messageLane(w);
        // In the wide rows the lane has the same start and width as the right column. In the
        // narrow row the value must be exactly 0, since a relative tolerance allows nothing around
        // zero.
        QCOMPARE(lane.x, laneX);
        QCOMPARE(lane.width, laneWidth);
    }

    // Taller items than the diameter's formula allows for (a Burmese column) make the button
    // smaller, so that the column still fits the window; items that fit leave the formula's S.
    void narrowFittedDiameter_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("free");
        // The height of what stands in the column besides the button's square and the two flexible
        // gaps.
        QTest::addColumn<double>("others");
        QTest::addColumn<double>("s");
        // The items would allow (760 − 400 − 24) / 1.1 = 305, so the smaller formula value of 260
        // stands.
        QTest::newRow("420 × 760, the items fit: H − 500") << 420.0 << 760.0 << false << 400.0 << 260.0;
        QTest::newRow("420 × 760, free server, the items fit: H − 510") << 420.0 << 760.0 << true << 400.0 << 250.0;
        // (760 − 494 − 24) / 1.1 is 220, below the formula's 260, so the items decide. 24 is the
        // two gaps at their minimum of 12, and 1.1 is the square's side relative to the diameter.
        QTest::newRow("420 × 760, taller items: what is left of H") << 420.0 << 760.0 << false << 494.0 << 220.0;
        QTest::newRow("just fits: (760 − 450 − 24) / 1.1 = 260") << 420.0 << 760.0 << false << 450.0 << 260.0;
        // The items would leave (600 − 494 − 24) / 1.1 = 74, but the minimum wins over fitting the
        // window.
        QTest::newRow("a short window: the minimum 150, and it scrolls") << 420.0 << 600.0 << false << 494.0 << 150.0;
        QTest::newRow("a tall window: the width bound") << 600.0 << 1200.0 << false << 494.0 << 310.8;
    }
    void narrowFittedDiameter()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, free);
        QFETCH(double, others);
        QFETCH(double, s);
        const double fitted = HomeLayout::narrowFittedDiameter(w, h, free, others);
        QCOMPARE(fitted, s);
        // Whatever it gives never lets a window that can hold the items scroll.
        if (fitted > 150)
            QVERIFY(others + HomeLayout::narrowPowerSquare * fitted + 2 * HomeLayout::narrowMinFlexGap <= h + 1e-9);
    }

    // The two flexible gaps share what the items leave of the height, down to 12 each.
    void narrowFlexGap_data()
    {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("fixed");
        QTest::addColumn<double>("gap");
        // (760 − 640) / 2 is 60 for each gap.
        QTest::newRow("room to share") << 760.0 << 640.0 << 60.0;
        QTest::newRow("just the minimum") << 760.0 << 736.0 << 12.0;
        // The remainder is −40, so the minimum also keeps the gaps from turning negative.
        QTest::newRow("taller than the window: the minimum, and it scrolls") << 760.0 << 800.0 << 12.0;
        QTest::newRow("a tall window") << 1200.0 << 640.0 << 280.0;
    }
    void narrowFlexGap()
    {
        QFETCH(double, h);
        QFETCH(double, fixed);
        QFETCH(double, gap);
        QCOMPARE(HomeLayout::narrowFlexGap(h, fixed), gap);
    }

    // The delays start at 0, then run from 80 in steps of 60 down the screen. −1 means no entrance
    // animation, and an unknown name gives the same value as an item that has none, so a misspelt
    // name raises no error.
    void entranceDelays()
    {
        QCOMPARE(HomeLayout::entranceDelay("topBar"), 0);
        QCOMPARE(HomeLayout::entranceDelay("banner"), 80);
        QCOMPARE(HomeLayout::entranceDelay("powerButton"), 140);
        QCOMPARE(HomeLayout::entranceDelay("status"), 200);
        QCOMPARE(HomeLayout::entranceDelay("connectPill"), 260);
        QCOMPARE(HomeLayout::entranceDelay("statsCard"), 320);
        QCOMPARE(HomeLayout::entranceDelay("serverCard"), 380);
        QCOMPARE(HomeLayout::entranceDelay("freeNotice"), -1);
        QCOMPARE(HomeLayout::entranceDelay("nothing of that name"), -1);
        // The power button fades in without rising; every other animated item rises.
        for (const HomeLayout::Item &item : HomeLayout::narrowItems())
            QCOMPARE(item.rises, item.delayMs >= 0 && item.name != QLatin1String("powerButton"));
        // The loop above would pass on an empty list; the count rules that out. Adding or removing
        // an item means changing this number.
        QCOMPARE(HomeLayout::narrowItems().size(), 11);
    }
};

// Creates no application object at all, which is enough because the tests here call only layout
// calculations and no event loop.
QTEST_APPLESS_MAIN(TestHomeLayout)
#include "tst_home_layout.moc"
