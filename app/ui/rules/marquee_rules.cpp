/*
 * Computes the scrolling text's timing, number of copies and vertical clearance from measured
 * sizes.
 */
#include "ui/rules/marquee_rules.h"

#include <algorithm>
#include <cmath>

int MarqueeRules::periodMs(double textWidth)
{
    return int(std::lround(cycle(textWidth) / speedPxPerSecond * 1000));
}

int MarqueeRules::copies(double stripWidth, double textWidth)
{
    // A cycle is at least the 60 px gap, so the division is safe from zero. Strip 400 and text 120
    // give ceil(400 / 180) + 2 = 5 copies.
    return int(std::ceil(std::max(stripWidth, 0.0) / cycle(textWidth))) + 2;
}

double MarqueeRules::overhang(double textHeight, double stripHeight)
{
    return std::max(std::ceil((textHeight - stripHeight) / 2), 0.0);
}
