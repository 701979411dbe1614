// The home screen's two layouts and their size formulas.

#include "ui/rules/home_layout.h"

#include <QTest>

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
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("gap");
        // Narrow: S = max(min(min(W − 20, 420) × 0.74, H − 500), 150).
        QTest::newRow("600 × 900: 420 × 0.74") << 600.0 << 900.0 << false << false << 40.0 << 310.8 << 10.8;
        QTest::newRow("600 × 620: the minimum 150") << 600.0 << 620.0 << false << false << 40.0 << 150.0 << 10.0;
        QTest::newRow("600 × 700: H − 500") << 600.0 << 700.0 << false << false << 40.0 << 200.0 << 10.0;
        QTest::newRow("600 × 700, free server: H − 510") << 600.0 << 700.0 << true << false << 40.0 << 190.0 << 10.0;
        QTest::newRow("600 × 900, free server: width bound")
            << 600.0 << 900.0 << true << false << 40.0 << 310.8 << 10.8;
        QTest::newRow("380 × 2000: W − 20 bound") << 380.0 << 2000.0 << false << false << 10.0 << 266.4 << 24.0;
        QTest::newRow("530 wide: side padding 10") << 530.0 << 1000.0 << false << false << 10.0 << 310.8 << 12.0;
        QTest::newRow("879: still narrow") << 879.0 << 900.0 << false << false << 179.5 << 310.8 << 10.8;
        // Wide: S = clamp(H − 250, 220, 440), g = clamp(0.05 × H, 16, 56).
        QTest::newRow("880: wide") << 880.0 << 900.0 << false << true << 32.0 << 440.0 << 45.0;
        QTest::newRow("wide 600 high") << 1280.0 << 600.0 << false << true << 32.0 << 350.0 << 30.0;
        QTest::newRow("wide, short: 220") << 1280.0 << 300.0 << false << true << 32.0 << 220.0 << 16.0;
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
        QCOMPARE(w - 2 * HomeLayout::narrowSidePadding(w), column);
    }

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
        QCOMPARE(HomeLayout::narrowItems().size(), 11);
    }
};

QTEST_APPLESS_MAIN(TestHomeLayout)
#include "tst_home_layout.moc"
