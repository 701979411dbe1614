#pragma once

// The smallest space a screen is laid out in. A smaller window shows part of the screen and
// scrolls, in the directions that are short, instead of squeezing it.
struct MinSizeLayout
{
    static constexpr double minWidth = 380;
    static constexpr double minHeight = 640;

    double width = 0;
    double height = 0;
    bool scrollsHorizontally = false;
    bool scrollsVertically = false;

    static MinSizeLayout fit(double availableWidth, double availableHeight);

    bool operator==(const MinSizeLayout &) const = default;
};
