#pragma once

#include <vector>

// The light that sweeps across the wordmark: one cycle of 2600 ms, the gradient stops at each
// moment of it.
class WordmarkShine
{
public:
    enum class Tone { Base, Highlight, End };

    struct Stop
    {
        double position = 0;
        Tone tone = Tone::Base;
        bool operator==(const Stop &) const = default;
    };

    static constexpr int cycleMs = 2600;

    WordmarkShine() = delete;

    // Where the brightest point of the band is at cycle progress c (0..1): -0.25 at the start,
    // 3.32 at the end; the logo spans 0..1 of the gradient.
    static double position(double progress);
    // The stops base, base, highlight, base, end at 0, p - 0.12, p, p + 0.12, 1 (clamped to 0..1),
    // reduced to what a gradient that allows one colour per position draws the same: of stops that
    // share position 0 the last one counts, of stops that share position 1 the first one.
    static std::vector<Stop> stops(double position);
    // Whether the band shows on the logo at all.
    static bool bandVisible(double position);
};
