#pragma once

#include <QByteArrayView>

// How the endless decorations (star field, wordmark, power button loops, marquee) move: where a
// loop stands after a time, and how often they change when the processor draws every frame.
class DecorationPace
{
public:
    DecorationPace() = delete;

    // Where a loop of `durationMs` stands after `seconds` of running, 0 to 1: restarting from 0
    // after each duration, or, alternating, from 0 to 1 in one duration and back to 0 in the next.
    // A loop that is paused and resumed later stands where it would have stood had it kept running,
    // so hiding a decoration never restarts its motion.
    static double loopPosition(double seconds, int durationMs, bool alternate);

    // Whether an OpenGL renderer string names a rasteriser that runs on the processor (Mesa's
    // llvmpipe, softpipe and swrast, the SWR rasteriser, the desktop's own GDI one): there every frame is as dear as
    // under the software renderer.
    static bool processorRasteriser(QByteArrayView glRenderer);

    // Where the processor draws the frames, the decorations change once per step of the sky clock
    // and all of them in the same steps; elsewhere they follow the display.
    static constexpr double processorStepSeconds = 1.0 / 15;
};
