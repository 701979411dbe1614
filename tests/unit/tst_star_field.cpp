// The star field's geometry: the fixed stars, how many an area draws, where they are at a time,
// how they twinkle and which of them are joined.

#include "core/sky_clock.h"
#include "core/star_field.h"

#include <QTest>

#include <cmath>
#include <set>
#include <utility>

using Point = StarField::Point;

class TestStarField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitFromBits_data()
    {
        QTest::addColumn<quint32>("high");
        QTest::addColumn<quint32>("low");
        QTest::addColumn<double>("value");
        QTest::newRow("all zero") << 0u << 0u << 0.0;
        QTest::newRow("largest stays below one") << 0xFFFFFFFFu << 0xFFFFFFFFu << 1.0 - std::ldexp(1.0, -53);
        QTest::newRow("top bit is one half") << 0x80000000u << 0u << 0.5;
        QTest::newRow("low bits below the 53 are dropped") << 0u << 0x3Fu << 0.0;
        QTest::newRow("lowest kept bit") << 0u << 0x40u << std::ldexp(1.0, -53);
    }
    void unitFromBits()
    {
        QFETCH(quint32, high);
        QFETCH(quint32, low);
        QFETCH(double, value);
        QCOMPARE(StarField::unitFromBits(high, low), value);
    }

    // The generator's first outputs for seed 7 are fixed by the C++ standard; the first star made
    // from them is checked against values computed by hand from those outputs, so a different
    // platform or a change of the mapping shows here.
    void firstStarsAreFixed()
    {
        const auto &stars = StarField::stars();
        QCOMPARE(stars.size(), std::size_t(120));
        const StarField::Star &first = stars[0];
        // Draw order per star: angle, speed, x, y, size, phase, rate.
        QCOMPARE(std::atan2(first.vy, first.vx), 2 * M_PI * 0.07630828937395717);
        QCOMPARE(std::hypot(first.vx, first.vy), 0.003 + 0.007 * 0.7799187922401146);
        QCOMPARE(first.x, 0.4384092314408935);
        QCOMPARE(first.y, 0.7234651778309412);
        QCOMPARE(first.size, 0.6 + 0.8 * 0.9779895119966027);
        QCOMPARE(first.phase, 2 * M_PI * 0.5384958704104337);
        QCOMPARE(first.rate, 0.6 + 1.6 * 0.5011204636599379);
    }
    void starsStayInTheirRanges()
    {
        for (const StarField::Star &star : StarField::stars()) {
            QVERIFY(star.x >= 0 && star.x < 1);
            QVERIFY(star.y >= 0 && star.y < 1);
            QVERIFY(star.size >= 0.6 && star.size < 1.4);
            QVERIFY(star.phase >= 0 && star.phase < 2 * M_PI);
            QVERIFY(star.rate >= 0.6 && star.rate < 2.2);
            const double speed = std::hypot(star.vx, star.vy);
            QVERIFY(speed >= 0.003 - 1e-12 && speed < 0.01 + 1e-12);
        }
    }

    void count_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<int>("stars");
        QTest::newRow("phone-sized window") << 380.0 << 640.0 << 1.0 << 71;
        QTest::newRow("phone-sized splash") << 380.0 << 640.0 << 1.2 << 85;
        QTest::newRow("large window") << 1000.0 << 700.0 << 1.0 << 120;
        QTest::newRow("very large window") << 3840.0 << 2160.0 << 1.2 << 120;
        QTest::newRow("small area gets the minimum") << 100.0 << 100.0 << 1.0 << 30;
        QTest::newRow("tiny area gets the minimum") << 1.0 << 1.0 << 1.0 << 30;
        QTest::newRow("zero width") << 0.0 << 640.0 << 1.0 << 0;
        QTest::newRow("zero height") << 380.0 << 0.0 << 1.0 << 0;
        QTest::newRow("negative") << -380.0 << 640.0 << 1.0 << 0;
        QTest::newRow("not a number") << std::nan("") << 640.0 << 1.0 << 0;
        QTest::newRow("just below a whole star") << 340.0 << 339.9 << 1.0 << 33;
    }
    void count()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, intensity);
        QFETCH(int, stars);
        QCOMPARE(StarField::count(width, height, intensity), stars);
    }

    void position_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("vx");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected"); // in pixels of a 100 px side
        QTest::newRow("at the start") << 0.5 << 0.01 << 0.0 << 50.0;
        QTest::newRow("left edge of the field") << 0.0 << 0.0 << 0.0 << -8.0;
        QTest::newRow("drifted") << 0.5 << 0.01 << 10.0 << 1.16 * 60.0 - 8.0;
        QTest::newRow("wraps past the far edge") << 0.95 << 0.01 << 10.0 << 1.16 * 5.0 - 8.0;
        QTest::newRow("negative drift wraps too") << 0.05 << -0.01 << 10.0 << 1.16 * 95.0 - 8.0;
        QTest::newRow("long after the start") << 0.25 << 0.005 << 86400.0 << 1.16 * 25.0 - 8.0;
    }
    void position()
    {
        QFETCH(double, x);
        QFETCH(double, vx);
        QFETCH(double, t);
        QFETCH(double, expected);
        // The same rule on both axes; the height axis gets the values mirrored to catch a swap.
        StarField::Star star;
        star.x = x;
        star.vx = vx;
        star.y = 1.0 - x;
        star.vy = -vx;
        const Point p = StarField::position(star, t, 100.0, 200.0);
        QVERIFY(std::abs(p.x - expected) < 1e-9);
        const double mirrored = 2.0 * (1.16 * 100.0 - (expected + 8.0)) - 16.0;
        if (std::abs(expected + 8.0) > 1e-9) // frac(1 - u) is 1 - u except where u is 0
            QVERIFY2(std::abs(p.y - mirrored) < 1e-6, qPrintable(QString::number(p.y)));
    }
    void positionsStayInsideTheLargerField()
    {
        for (double t : {0.0, 1.5, 60.0, 3600.0}) {
            for (const StarField::Star &star : StarField::stars()) {
                const Point p = StarField::position(star, t, 380, 640);
                QVERIFY(p.x >= -0.08 * 380 && p.x < 1.08 * 380);
                QVERIFY(p.y >= -0.08 * 640 && p.y < 1.08 * 640);
            }
        }
    }

    void twinkle_data()
    {
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("value");
        QTest::newRow("brightest") << M_PI / 2 << 0.0 << 1.0;
        QTest::newRow("dimmest") << -M_PI / 2 << 0.0 << 0.55;
        QTest::newRow("middle") << 0.0 << 0.0 << 0.775;
        QTest::newRow("rate times t") << 0.0 << M_PI / 4 << 1.0; // rate 2
    }
    void twinkle()
    {
        QFETCH(double, phase);
        QFETCH(double, t);
        QFETCH(double, value);
        StarField::Star star;
        star.phase = phase;
        star.rate = 2.0;
        QVERIFY(std::abs(StarField::twinkle(star, t) - value) < 1e-12);
    }

    void linksToTheThreeNearest()
    {
        // Star 0 in the middle with four neighbours at 10, 20, 30 and 40: only the three nearest
        // are its links; the farthest is linked by its own choice only.
        const std::vector<Point> points{{500, 500}, {510, 500}, {500, 520}, {470, 500}, {500, 460}};
        const auto lines = StarField::links(points, 1000, 1000, 1.0);
        std::set<std::pair<int, int>> pairs;
        for (const auto &line : lines)
            pairs.insert({std::min(line.from, line.to), std::max(line.from, line.to)});
        QCOMPARE(lines.size(), pairs.size()); // one line per pair
        QVERIFY(pairs.count({0, 1}) && pairs.count({0, 2}) && pairs.count({0, 3}));
        // Star 4's nearest are 0 (40), then 1 (~41.2) and 2 (60); 3 at 50 beats 2.
        QVERIFY(pairs.count({0, 4}) && pairs.count({1, 4}) && pairs.count({3, 4}));
        QVERIFY(!pairs.count({2, 4}));
    }
    void lineOrderAndBrightness()
    {
        // Three stars in a row: 0-1 and 1-2 are 10 apart, 0-2 is 20 apart; limit 0.34 × 100 = 34.
        const std::vector<Point> points{{0, 0}, {10, 0}, {20, 0}};
        const auto lines = StarField::links(points, 100, 100, 0.08);
        QCOMPARE(lines.size(), std::size_t(3));
        // Star 0 draws its links nearest first, then the others only what is new.
        QCOMPARE(std::pair(lines[0].from, lines[0].to), std::pair(0, 1));
        QCOMPARE(std::pair(lines[1].from, lines[1].to), std::pair(0, 2));
        QCOMPARE(std::pair(lines[2].from, lines[2].to), std::pair(1, 2));
        QVERIFY(std::abs(lines[0].opacity - (0.35 + 0.65 * (1 - 10.0 / 34)) * 0.08) < 1e-12);
        QVERIFY(std::abs(lines[1].opacity - (0.35 + 0.65 * (1 - 20.0 / 34)) * 0.08) < 1e-12);
    }
    void linkLimit_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("linked");
        // Area 200 × 100: the limit is 0.34 × 100 = 34 (the shorter side).
        QTest::newRow("well inside") << 20.0 << true;
        QTest::newRow("exactly the limit") << 34.0 << true;
        QTest::newRow("just beyond") << 34.01 << false;
        QTest::newRow("within the longer side's limit only") << 60.0 << false;
    }
    void linkLimit()
    {
        QFETCH(double, gap);
        QFETCH(bool, linked);
        // Each other's only neighbour, so the nearest whatever the gap.
        const std::vector<Point> points{{10, 50}, {10 + gap, 50}};
        const auto lines = StarField::links(points, 200, 100, 1.0);
        QCOMPARE(lines.size(), std::size_t(linked ? 1 : 0));
        if (linked)
            QVERIFY(std::abs(lines[0].opacity - (0.35 + 0.65 * (1 - gap / 34))) < 1e-12);
    }
    void equalDistancesKeepTheEarlierStar()
    {
        // Star 0 has five neighbours at exactly 10: the first three in list order are its links.
        const std::vector<Point> points{{50, 50}, {60, 50}, {40, 50}, {50, 60}, {50, 40}, {50, 50 + 10}};
        const auto lines = StarField::links(points, 100, 100, 1.0);
        std::vector<int> fromZero;
        for (const auto &line : lines) {
            if (line.from == 0)
                fromZero.push_back(line.to);
        }
        QCOMPARE(fromZero, (std::vector<int>{1, 2, 3}));
    }
    void fewerThanTwoStarsHaveNoLinks()
    {
        QVERIFY(StarField::links({}, 100, 100, 1).empty());
        QVERIFY(StarField::links({{1, 1}}, 100, 100, 1).empty());
    }

    void frameOfARealWindow()
    {
        const auto frame = StarField::frame(380, 640, 12.5, 1.0, 0.32, 0.08);
        QCOMPARE(frame.dots.size(), std::size_t(71));
        std::set<std::pair<int, int>> pairs;
        std::vector<int> linksOf(71, 0);
        for (const auto &line : frame.lines) {
            QVERIFY(line.distance <= 0.34 * 380);
            QVERIFY(line.opacity >= 0.35 * 0.08 - 1e-12 && line.opacity <= 0.08 + 1e-12);
            QVERIFY(pairs.insert({std::min(line.from, line.to), std::max(line.from, line.to)}).second);
            ++linksOf[std::size_t(line.from)];
        }
        for (int drawnByOne : linksOf)
            QVERIFY(drawnByOne <= 3);
        const auto &stars = StarField::stars();
        for (std::size_t k = 0; k < frame.dots.size(); ++k) {
            const auto &dot = frame.dots[k];
            const double tw = StarField::twinkle(stars[k], 12.5);
            QCOMPARE(dot.coreRadius, stars[k].size);
            QCOMPARE(dot.glowRadius, 2.4 * stars[k].size);
            QCOMPARE(dot.glowOpacity, 0.03 * tw);
            QCOMPARE(dot.coreOpacity, tw * 0.32);
        }
        // The same time gives the same frame: nothing depends on the run.
        const auto again = StarField::frame(380, 640, 12.5, 1.0, 0.32, 0.08);
        QCOMPARE(again.lines.size(), frame.lines.size());
        QCOMPARE(again.dots.back().center.x, frame.dots.back().center.x);
    }
    // The slower pace of the decorations: every ticker lands on the same steps of the sky clock.
    void skyClockSteps_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("stepSeconds");
        QTest::addColumn<long long>("step");
        QTest::newRow("start") << 0.0 << 1.0 / 15 << 0LL;
        QTest::newRow("just before the first boundary") << 0.066666 << 1.0 / 15 << 0LL;
        QTest::newRow("on the first boundary") << 1.0 / 15 << 1.0 / 15 << 1LL;
        QTest::newRow("one second: a boundary, not lost to rounding") << 1.0 << 1.0 / 15 << 15LL;
        QTest::newRow("a minute in") << 60.03 << 1.0 / 15 << 900LL;
        QTest::newRow("twentieths") << 0.149999 << 0.05 << 2LL;
        QTest::newRow("before the start") << -0.01 << 0.05 << -1LL;
    }

    void skyClockSteps()
    {
        QFETCH(double, seconds);
        QFETCH(double, stepSeconds);
        QFETCH(long long, step);
        QCOMPARE(SkyClock::step(seconds, stepSeconds), step);
    }

    void emptyAreaDrawsNothing()
    {
        const auto frame = StarField::frame(0, 0, 3.0, 1.0, 0.32, 0.08);
        QVERIFY(frame.dots.empty());
        QVERIFY(frame.lines.empty());
    }
};

QTEST_GUILESS_MAIN(TestStarField)
#include "tst_star_field.moc"
