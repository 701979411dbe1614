// The power button's colours and layer opacities per state, its loops, its sizes for a diameter
// S, and the ripple and reflection geometry.

#include "ui/rules/power_button_rules.h"

#include <QTest>

#include <numbers>

// Pins the numbers that PowerButtonRules gives for drawing the power button. One group of tests
// covers the look per VpnState and palette, another the sizes derived from the diameter, and
// another the moving parts. The moving parts take their place in the loop as a fraction p instead
// of reading a clock, so a test can ask for any moment directly. The ripple tests build on the
// geometry: its square and inner radius are what ripple() takes. The macro lets VpnState be a
// table column.
Q_DECLARE_METATYPE(VpnState)

namespace {

// An absolute tolerance, for values that come out of floating-point arithmetic. QCOMPARE on
// doubles is relative, which leaves no room at all when the expected value is 0, as in
// easeInOutSine(0).
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class TestPowerButtonRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void look_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("ring");
        QTest::addColumn<double>("ripples");
        QTest::addColumn<double>("spinner");
        QTest::addColumn<double>("glint");
        QTest::addColumn<bool>("alive");
        // The expected ring is derived from the palette instead of written out: the subText colour
        // with its own alpha scaled by 0.35, so a translucent subText gets fainter still. It is
        // compared as 8-bit QRgb, after the same rounding as the actual colour.
        const auto faint = [](bool dark) {
            QColor c = OrvikPalette::of(dark).subText;
            c.setAlphaF(c.alphaF() * 0.35f);
            return c.rgba();
        };
        // Disconnected: only the disc, a faint ring and the resting logo.
        QTest::newRow("disconnected, dark")
            << VpnState::disconnected << true << faint(true) << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("disconnected, light")
            << VpnState::disconnected << false << faint(false) << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("connecting") << VpnState::connecting << true << QRgb(0xFFF5B942) << 0.0 << 1.0 << 0.0 << false;
        QTest::newRow("connected") << VpnState::connected << true << QRgb(0xFF30D18A) << 1.0 << 0.0 << 1.0 << true;
        // Shares its ring colour and spinner with connecting, and runs on the light palette where
        // that row uses the dark one, so this colour must not depend on the theme.
        QTest::newRow("disconnecting") << VpnState::disconnecting << false << QRgb(0xFFF5B942) << 0.0 << 1.0 << 0.0
                                       << false;
    }
    void look()
    {
        QFETCH(VpnState, state);
        QFETCH(bool, dark);
        QFETCH(QRgb, ring);
        QFETCH(double, ripples);
        QFETCH(double, spinner);
        QFETCH(double, glint);
        QFETCH(bool, alive);
        const PowerButtonRules::Look l = PowerButtonRules::look(state, OrvikPalette::of(dark));
        QCOMPARE(l.ring.rgba(), ring);
        QCOMPARE(l.rippleOpacity, ripples);
        QCOMPARE(l.spinnerOpacity, spinner);
        QCOMPARE(l.glintOpacity, glint);
        // One column serves both flags: the glow and the living logo go on and off together.
        QCOMPARE(l.glow, alive);
        QCOMPARE(l.logoAlive, alive);
    }

    void timings()
    {
        QCOMPARE(PowerButtonRules::spinMs, 1100);
        QCOMPARE(PowerButtonRules::breathMs, 2600); // there and back: a full swell every 5.2 s
        QCOMPARE(PowerButtonRules::rippleMs, 2600);
        QCOMPARE(PowerButtonRules::shineMs, 3200);
        QCOMPARE(PowerButtonRules::ringColorMs, 500);
        QCOMPARE(PowerButtonRules::spinnerFadeMs, 300);
        QCOMPARE(PowerButtonRules::rippleFadeMs, 500);
        QCOMPARE(PowerButtonRules::glintFadeMs, 500);
    }

    void geometry_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("square");
        QTest::addColumn<double>("arcs");
        QTest::addColumn<double>("logo");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        // From S = 200: the square is 1.1 × S = 220, the logo 0.86 × S = 172, the inner radius S /
        // 2 = 100 and the outer one half the square, 110. The arcs are S − 10 = 190, a fixed
        // margin that does not scale with S.
        QTest::newRow("S = 200") << 200.0 << 220.0 << 190.0 << 172.0 << 100.0 << 110.0;
        QTest::newRow("S = 310.8") << 310.8 << 341.88 << 300.8 << 267.288 << 155.4 << 170.94;
        QTest::newRow("S = 150") << 150.0 << 165.0 << 140.0 << 129.0 << 75.0 << 82.5;
    }
    void geometry()
    {
        QFETCH(double, s);
        QFETCH(double, square);
        QFETCH(double, arcs);
        QFETCH(double, logo);
        QFETCH(double, inner);
        QFETCH(double, outer);
        const PowerButtonRules::Geometry g = PowerButtonRules::geometry(s);
        QVERIFY(near(g.square, square));
        QVERIFY(near(g.arcs, arcs));
        QVERIFY(near(g.logo, logo));
        QVERIFY(near(g.rippleInner, inner));
        QVERIFY(near(g.rippleOuter, outer));
        // The ripples grow from the disc's edge to the square's.
        QVERIFY(near(PowerButtonRules::ripple(0, 0, g.square, g.rippleInner).radius, inner));
        // Stops just short of 1 because a full loop wraps back to the start. At S = 200 the radius
        // is then still 10 × 1e-9 = 1e-8 below the outer one, more than near() allows, hence the
        // wider tolerance.
        QVERIFY(std::abs(PowerButtonRules::ripple(0, 0.999999999, g.square, g.rippleInner).radius - outer) < 1e-6);
    }

    void ripples_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("opacity");
        // w = 220, r = 100: radius 100 + t × 10, opacity (1 − t) × 0.35.
        QTest::newRow("ring 0 at the start") << 0 << 0.0 << 100.0 << 0.35;
        // Ring i runs i / 2 of a loop ahead, so here t = 0.5: radius 100 + 0.5 × 10 = 105 and
        // opacity 0.5 × 0.35 = 0.175.
        QTest::newRow("ring 1 half a loop ahead") << 1 << 0.0 << 105.0 << 0.175;
        QTest::newRow("ring 0 halfway") << 0 << 0.5 << 105.0 << 0.175;
        // 0.5 + 0.5 reaches 1 and wraps to t = 0, so the ring is back at the inner radius with
        // full opacity.
        QTest::newRow("ring 1 wraps") << 1 << 0.5 << 100.0 << 0.35;
        QTest::newRow("ring 1 at 0.75") << 1 << 0.75 << 102.5 << 0.2625;
    }
    void ripples()
    {
        QFETCH(int, i);
        QFETCH(double, p);
        QFETCH(double, radius);
        QFETCH(double, opacity);
        const PowerButtonRules::Ring ring = PowerButtonRules::ripple(i, p, 220, 100);
        QVERIFY2(near(ring.radius, radius), qPrintable(QString::number(ring.radius)));
        QVERIFY2(near(ring.opacity, opacity), qPrintable(QString::number(ring.opacity)));
    }

    void reflection_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("left");
        QTest::newRow("loop start: nothing") << 0.0 << false << 0.0;
        // The pass takes the first 0.45 of the loop, so its progress is 0.0045 / 0.45 = 0.01
        // before easing. The easing is called here too, so this row checks the formula around it;
        // bandTravel pins the easing itself.
        QTest::newRow("just started") << 0.0045 << true << 100 * (2.2 * PowerButtonRules::easeInOutSine(0.01) - 0.95);
        // 0.225 / 0.45 = 0.5, which easing leaves at 0.5: left = 100 × (1.1 − 0.95) = 15.
        QTest::newRow("halfway: eased to 0.5") << 0.225 << true << 100 * (2.2 * 0.5 - 0.95);
        QTest::newRow("45 %: done") << 0.45 << false << 0.0;
        QTest::newRow("resting") << 0.8 << false << 0.0;
    }
    void reflection()
    {
        QFETCH(double, p);
        QFETCH(bool, visible);
        QFETCH(double, left);
        const PowerButtonRules::Band band = PowerButtonRules::reflection(p, 100, 80);
        QCOMPARE(band.visible, visible);
        // The left value in the hidden rows is only filler, so nothing beyond the flag is compared
        // for them.
        if (!visible)
            return;
        QVERIFY2(near(band.left, left), qPrintable(QString::number(band.left)));
        QCOMPARE(band.width, 70.0);
        QCOMPARE(band.height, 80.0);
        QCOMPARE(band.angle, -0.5);
        QCOMPARE(band.grow, 24.0);
    }

    void bandTravel()
    {
        // The band's centre goes from −0.6 w to 1.6 w as e goes from 0 to 1.
        const double w = 100;
        // 0.35 w is half the band's width of 0.7 w, which turns its left edge into its centre:
        // −0.95 + 0.35 = −0.6. The formula repeats the one in reflection_data, so the two have to
        // change together.
        QVERIFY(near(w * (2.2 * 0 - 0.95) + 0.35 * w, -0.6 * w));
        QVERIFY(near(w * (2.2 * 1 - 0.95) + 0.35 * w, 1.6 * w));
        QVERIFY(near(PowerButtonRules::easeInOutSine(0), 0));
        QVERIFY(near(PowerButtonRules::easeInOutSine(0.5), 0.5));
        QVERIFY(near(PowerButtonRules::easeInOutSine(1), 1));
        // The reflection passes in the first 1440 ms of each 3200 ms loop.
        QVERIFY(near(PowerButtonRules::shineMs * 0.45, 1440));
    }

    void logo()
    {
        // The second argument is the breath's position from 0 to 1. At its top the living logo is
        // 2.5 % larger, while a resting logo ignores it and stays at 1.
        QCOMPARE(PowerButtonRules::logoScale(true, 0), 1.0);
        QCOMPARE(PowerButtonRules::logoScale(true, 1), 1.025);
        QCOMPARE(PowerButtonRules::logoScale(false, 1), 1.0);
    }
};

// Runs without an application object, so the rules tested here must not come to need one.
QTEST_APPLESS_MAIN(TestPowerButtonRules)
#include "tst_power_button_rules.moc"
