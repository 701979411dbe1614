/*
 * Eases a page's progress with cubic curves: at a = 0.5, opening gives 0.875 and closing 0.125.
 */
#include "page_transition.h"

#include <algorithm>

double PageTransition::easeOutCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

double PageTransition::easeInCubic(double t)
{
    return t * t * t;
}

double PageTransition::curve(double a, bool opening)
{
    a = std::clamp(a, 0.0, 1.0);
    return opening ? easeOutCubic(a) : easeInCubic(a);
}
