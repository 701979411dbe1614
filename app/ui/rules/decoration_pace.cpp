/*
 * Turns running time into a loop position without keeping any state, and recognises processor
 * rasterisers by name.
 */
#include "ui/rules/decoration_pace.h"

#include <QByteArray>

#include <cmath>

double DecorationPace::loopPosition(double seconds, int durationMs, bool alternate)
{
    // Written as a negation so that NaN also gives 0.
    if (durationMs <= 0 || !(seconds > 0))
        return 0;
    const double cycles = seconds * 1000.0 / durationMs;
    if (!alternate)
        return cycles - std::floor(cycles);
    // Up in the even cycles, down in the odd ones.
    const double pair = cycles / 2 - std::floor(cycles / 2);
    // With 1000 ms, 1.25 s makes pair 0.625 and the position 0.75, going down.
    return pair < 0.5 ? 2 * pair : 2 - 2 * pair;
}

bool DecorationPace::processorRasteriser(QByteArrayView glRenderer)
{
    const QByteArray name = glRenderer.toByteArray().toLower();
    for (const char *software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr ", "gdi generic"})
        if (name.contains(software))
            return true;
    return false;
}
