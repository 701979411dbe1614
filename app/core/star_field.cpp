/*
 * Computes one frame of a drifting, twinkling star field from a time and an area size. frame()
 * gets a star count from count(), takes that many stars from the front of the fixed list, places
 * each with position() and twinkle(), and passes the points to links(). The star list is the only
 * shared state and never changes once built, so equal arguments give equal frames, and a larger
 * count adds stars to those already drawn.
 */
#include "core/star_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// Rounds down, not toward zero, so a star with negative drift wraps to the far side: -0.25 gives
// 0.75.
double frac(double z)
{
    return z - std::floor(z);
}

} // namespace

double StarField::unitFromBits(std::uint32_t high, std::uint32_t low)
{
    // 27 bits from the first draw and 26 from the second make a 53-bit fraction, exact in a double.
    const auto a = static_cast<std::uint64_t>(high >> 5);
    const auto b = static_cast<std::uint64_t>(low >> 6);
    // The shift leaves the low 26 bits free for b; the largest value is 2^53 - 1, which keeps the
    // result below 1.
    return static_cast<double>((a << 26) | b) / 9007199254740992.0; // 2^53
}

const std::array<StarField::Star, StarField::starCount> &StarField::stars()
{
    static const std::array<Star, starCount> list = [] {
        std::array<Star, starCount> made{};
        // std::mt19937's output sequence is fixed by the C++ standard for a given seed.
        std::mt19937 generator(seed);
        // Two separate statements fix which draw is the high half; as call arguments their order
        // would be unspecified.
        auto next = [&generator] {
            const std::uint32_t high = generator();
            const std::uint32_t low = generator();
            return unitFromBits(high, low);
        };
        constexpr double twoPi = 2.0 * std::numbers::pi;
        for (Star &star : made) {
            // Each star uses seven draws in this order. Adding, dropping or swapping one changes
            // the whole sky.
            const double angle = twoPi * next();
            const double speed = 0.003 + 0.007 * next();
            star.x = next();
            star.y = next();
            star.vx = speed * std::cos(angle);
            star.vy = speed * std::sin(angle);
            star.size = 0.6 + 0.8 * next();
            star.phase = twoPi * next();
            star.rate = 0.6 + 1.6 * next();
        }
        return made;
    }();
    return list;
}

int StarField::count(double width, double height, double intensity)
{
    // Written as negations so that NaN sizes count as empty too.
    if (!(width > 0) || !(height > 0))
        return 0;
    // 400 × 600 at intensity 1 gives 70.58, so 70 stars. Clamping comes before the cast, which
    // keeps huge areas within int.
    const double wanted = width * height / 3400.0 * intensity;
    return static_cast<int>(std::clamp(wanted, 30.0, double(starCount)));
}

StarField::Point StarField::position(const Star &star, double t, double width, double height)
{
    // The field is 8 % larger than the area on every side: stars enter and leave out of sight.
    const double u = frac(star.x + star.vx * t);
    const double v = frac(star.y + star.vy * t);
    // At width 1000, x runs from -80 to 1080, so the jump at a wrap happens outside the area.
    return {1.16 * width * u - 0.08 * width, 1.16 * height * v - 0.08 * height};
}

double StarField::twinkle(const Star &star, double t)
{
    return 0.55 + 0.45 * (0.5 + 0.5 * std::sin(star.rate * t + star.phase));
}

std::vector<StarField::Line> StarField::links(const std::vector<Point> &points, double width, double height,
                                              double lineOpacity)
{
    std::vector<Line> lines;
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return lines;
    const double limit = 0.34 * std::min(width, height);
    // One flag per pair, in a flat n × n table.
    std::vector<bool> drawn(std::size_t(n) * std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        // The three nearest so far, nearest first. Squared distances order the same way and spare a square root per
        // pair. Only a strictly closer star displaces one of the three, so of equal distances the earlier star stays.
        constexpr double none = std::numeric_limits<double>::infinity();
        std::array<int, 3> nearest{-1, -1, -1};
        std::array<double, 3> squared{none, none, none};
        const double px = points[std::size_t(i)].x;
        const double py = points[std::size_t(i)].y;
        for (int j = 0; j < n; ++j) {
            const double dx = points[std::size_t(j)].x - px;
            const double dy = points[std::size_t(j)].y - py;
            const double d2 = dx * dx + dy * dy;
            // Without the j == i test each star would be its own nearest, at distance 0.
            if (!(d2 < squared[2]) || j == i)
                continue;
            if (d2 < squared[0]) {
                squared = {d2, squared[0], squared[1]};
                nearest = {j, nearest[0], nearest[1]};
            } else if (d2 < squared[1]) {
                squared = {squared[0], d2, squared[1]};
                nearest = {nearest[0], j, nearest[1]};
            } else {
                squared[2] = d2;
                nearest[2] = j;
            }
        }
        for (int slot = 0; slot < 3; ++slot) {
            const int j = nearest[slot];
            const double d = std::sqrt(squared[slot]);
            // A slot left at -1 had no star to fill it, as with n = 2.
            if (j < 0 || d > limit)
                continue;
            // Smaller index first, so both directions share a flag: with n = 70, pairs (5, 2) and
            // (2, 5) both give 145. A star chosen by many others can still end up with more than
            // three lines.
            const auto key = std::size_t(std::min(i, j)) * std::size_t(n) + std::size_t(std::max(i, j));
            if (drawn[key])
                continue;
            drawn[key] = true;
            // limit > 0 here: d ≤ limit and the area is not empty.
            const double closeness = limit > 0 ? 1.0 - d / limit : 1.0;
            // In an 800 × 600 area the limit is 204, so d = 102 gives 0.675 × lineOpacity; at the
            // limit 0.35 of it remains.
            lines.push_back({i, j, d, (0.35 + 0.65 * closeness) * lineOpacity});
        }
    }
    return lines;
}

StarField::Frame StarField::frame(double width, double height, double t, double intensity, double starOpacity,
                                  double lineOpacity)
{
    Frame frame;
    const int n = count(width, height, intensity);
    if (n == 0)
        return frame;
    const auto &list = stars();
    std::vector<Point> points;
    points.reserve(std::size_t(n));
    frame.dots.reserve(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        const Star &star = list[std::size_t(k)];
        const Point p = position(star, t, width, height);
        const double tw = twinkle(star, t);
        // Points and dots grow in step, so the indices links() returns also fit frame.dots.
        points.push_back(p);
        frame.dots.push_back({p, glowScale * star.size, glowOpacity * tw, star.size, tw * starOpacity, tw});
    }
    frame.lines = links(points, width, height, lineOpacity);
    return frame;
}
