#pragma once

// The one clock every star field reads, so the sky does not jump when one screen replaces another.
// It starts the first time anyone asks for the time and runs for the rest of the process.
class SkyClock
{
public:
    SkyClock() = delete;

    // Seconds since the first call, with microsecond resolution.
    static double seconds();

    // Which step of `stepSeconds` the time `seconds` falls in. Decorations that move at a lower
    // pace change when the step does, so all of them change in the same frames.
    static long long step(double seconds, double stepSeconds);
};
