#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Turns the once-a-second rate samples of a connection into bytes used. A sample counts only
// when it has a previous one at most 5 seconds before it (after a sleep of the computer, the
// gap is not guessed at). Pure: the caller passes the time and adds the bytes to the usage store.
class UsageMeter
{
public:
    static constexpr qint64 longestGapMs = 5000;
    // Counted samples between two writes of the usage store.
    static constexpr int samplesPerSave = 30;

    struct Sample
    {
        double bytes = 0;
        // Time to write the usage store.
        bool save = false;
        bool operator==(const Sample &) const = default;
    };

    // One tick at `now` with the current download plus upload rate. None when nothing is counted.
    std::optional<Sample> tick(const QDateTime &now, bool hasSelection, qint64 bytesPerSecond);
    // A new connection: its first sample has no previous one.
    void restart() { _lastTick.reset(); }

    std::optional<QDateTime> lastTick() const { return _lastTick; }
    int samples() const { return _samples; }

private:
    std::optional<QDateTime> _lastTick;
    int _samples = 0;
};
