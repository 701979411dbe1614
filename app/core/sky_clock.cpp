#include "core/sky_clock.h"

#include <QElapsedTimer>

#include <cmath>

double SkyClock::seconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed() / 1000) / 1e6;
}

long long SkyClock::step(double seconds, double stepSeconds)
{
    // A hair over the quotient, so a time on a boundary (1 s in steps of 1/15 s) is not put in the
    // step before by rounding.
    return static_cast<long long>(std::floor(seconds / stepSeconds + 1e-9));
}
