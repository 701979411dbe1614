#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The geometry of the drifting star field, free of any drawing API so it can be tested alone.
// Positions are in logical pixels of the area; opacities are multiplied with the painter colour.
class StarField
{
public:
    struct Star
    {
        double x = 0, y = 0;   // start position, fractions of the width and the height
        double vx = 0, vy = 0; // drift per second, fractions of the width and the height
        double size = 0;       // core radius in logical pixels
        double phase = 0;      // twinkle phase in radians
        double rate = 0;       // twinkle angular speed in radians per second
    };

    struct Point
    {
        double x = 0, y = 0;
    };

    struct Line
    {
        int from = 0, to = 0; // indices of the drawn stars
        double distance = 0;
        double opacity = 0; // already multiplied with the line opacity
    };

    struct Dot
    {
        Point center;
        double glowRadius = 0, glowOpacity = 0;
        double coreRadius = 0, coreOpacity = 0;
        double twinkle = 1; // both opacities are proportional to it
    };

    // Everything one frame draws: first the lines, then the dots in list order.
    struct Frame
    {
        std::vector<Line> lines;
        std::vector<Dot> dots;
    };

    static constexpr int starCount = 120;
    static constexpr std::uint32_t seed = 7;
    static constexpr double lineWidth = 0.8;
    // A star's glow: this many times its radius, at this opacity times its twinkle.
    static constexpr double glowScale = 2.4;
    static constexpr double glowOpacity = 0.03;

    StarField() = delete;

    // The 120 stars, made once from the fixed seed; the same on every platform and at every start.
    static const std::array<Star, starCount> &stars();
    // A real number in [0, 1) from two 32-bit outputs of the generator (53 random bits), so the
    // sequence does not depend on a standard library's distribution classes.
    static double unitFromBits(std::uint32_t high, std::uint32_t low);

    // How many of the stars an area draws: area / 3400 × intensity, clamped to 30..120, truncated;
    // none for an empty area.
    static int count(double width, double height, double intensity);
    static Point position(const Star &star, double t, double width, double height);
    // 0.55 at the dimmest, 1 at the brightest.
    static double twinkle(const Star &star, double t);
    // Each star joined to up to three nearest others no farther than 0.34 × the shorter side,
    // each pair once, shorter lines brighter.
    static std::vector<Line> links(const std::vector<Point> &points, double width, double height, double lineOpacity);
    static Frame frame(double width, double height, double t, double intensity, double starOpacity, double lineOpacity);
};
