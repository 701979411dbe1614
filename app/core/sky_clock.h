#pragma once

// The one clock every star field reads, so the sky does not jump when one screen replaces another.
// It starts the first time anyone asks for the time and runs for the rest of the process.
class SkyClock
{
public:
    SkyClock() = delete;

    // Seconds since the first call, with microsecond resolution.
    static double seconds();
};
