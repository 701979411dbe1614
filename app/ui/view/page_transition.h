#pragma once

// How a page opens and closes: it fades in while sliding from slightly right of its place, eased
// out while opening and eased in while closing. A covered page does not move.
struct PageTransition
{
    // Slide distance as a fraction of the page's width.
    static constexpr double slideFraction = 0.08;
    // The length of the toolkit's standard page route, the same both ways.
    static constexpr int durationMs = 300;

    static double easeOutCubic(double t);
    static double easeInCubic(double t);
    // a: the page's animation, 0 to 1 while it opens, 1 to 0 while it closes.
    static double curve(double a, bool opening);
    static double opacity(double a, bool opening) { return curve(a, opening); }
    // Horizontal shift as a fraction of the page's width.
    static double shift(double a, bool opening) { return slideFraction * (1 - curve(a, opening)); }
};
