#pragma once

#include <QList>

// The endlessly scrolling one-line text: copies of the text, each followed by a 60 px gap,
// moving left at 45 px per second, with both ends faded.
class MarqueeRules
{
public:
    MarqueeRules() = delete;

    static constexpr double gapPx = 60;
    static constexpr double speedPxPerSecond = 45;
    // The width of the first layout is unknown: the first measurement always sets the period.
    static constexpr double unmeasured = -1;

    // One cycle: the text's width on one line and its gap.
    static double cycle(double textWidth) { return (textWidth > 0 ? textWidth : 0) + gapPx; }
    // The loop's period in whole milliseconds for a text of this width.
    static int periodMs(double textWidth);
    // Copies laid out in a strip of width L, enough for a seamless wrap-around.
    static int copies(double stripWidth, double textWidth);
    // How far the row is shifted left at loop position t (0 to 1).
    static double offset(double t, double textWidth) { return t * cycle(textWidth); }
    // A new measurement restarts the loop only when it changes the cycle.
    static bool restarts(double previousCycle, double textWidth) { return cycle(textWidth) != previousCycle; }
    // The horizontal mask: transparent at 0, opaque from 8 % to 92 % of the width, transparent
    // at 100 %.
    static QList<double> maskStops() { return {0.0, 0.08, 0.92, 1.0}; }
    static QList<double> maskOpacities() { return {0.0, 1.0, 1.0, 0.0}; }
    // The strip keeps its height in the layout, but the clip lets the text's line reach this far
    // above and below it (whole pixels, centred): Burmese vowel signs and medials stand far
    // outside an 18 px strip and would otherwise be cut. The clip still holds left and right.
    static double overhang(double textHeight, double stripHeight);
};
