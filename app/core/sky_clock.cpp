#include "core/sky_clock.h"

#include <QElapsedTimer>

double SkyClock::seconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed() / 1000) / 1e6;
}
