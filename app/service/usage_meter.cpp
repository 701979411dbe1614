/*
 * Multiplies the current rate by the time since the previous tick, and flags each 30th counted
 * sample for saving.
 */
#include "service/usage_meter.h"

std::optional<UsageMeter::Sample> UsageMeter::tick(const QDateTime &now, bool hasSelection, qint64 bytesPerSecond)
{
    const std::optional<QDateTime> previous = _lastTick;
    // Stored before the checks, so a rejected tick still starts the next interval.
    _lastTick = now;
    if (!previous || !hasSelection)
        return std::nullopt;
    const double seconds = double(previous->msecsTo(now)) / 1000.0;
    if (seconds <= 0 || seconds * 1000 > longestGapMs)
        return std::nullopt;
    ++_samples;
    // 2000 bytes per second over 1.5 seconds gives 3000; restart() does not reset the sample
    // count.
    return Sample{double(bytesPerSecond) * seconds, _samples % samplesPerSave == 0};
}
