#pragma once

#include "service/vpn_state.h"

#include <QDateTime>

#include <chrono>
#include <optional>

// The home screen's lock on its connect controls. A press locks them for 1.5 s, so a double
// press toggles once; the end of a busy state (connecting, disconnecting) locks them for 1.2 s
// more; and they are locked while the state is busy. The caller passes the time, so tests move
// it without waiting.
class ControlLock
{
public:
    static constexpr std::chrono::milliseconds pressLock{1500};
    static constexpr std::chrono::milliseconds afterBusy{1200};
    // The screen looks again this long after a lock should have ended, to show the controls
    // enabled on time.
    static constexpr std::chrono::milliseconds recheckSlack{50};

    bool locked(VpnState state, const QDateTime &now) const;

    // A press of the power button or the connect button: false while locked (nothing happens);
    // otherwise the controls lock for 1500 ms and the toggle goes ahead.
    bool press(VpnState state, const QDateTime &now);

    struct Change
    {
        bool changed = false;
        // The new state is connected: a medium haptic signal.
        bool nowConnected = false;
        // The new state is disconnected: take the disconnect reason and report it.
        bool nowDisconnected = false;
        bool operator==(const Change &) const = default;
    };
    // A notification of the service with its state. The first one only remembers the state.
    // Leaving a busy state locks the controls for 1200 ms.
    Change observe(VpnState state, const QDateTime &now);

    // Locks the controls until now + d.
    void lockFor(std::chrono::milliseconds d, const QDateTime &now);

    // When the screen must look at the lock again: the end of the lock plus 50 ms, from now;
    // none when no lock runs.
    std::optional<std::chrono::milliseconds> recheckIn(const QDateTime &now) const;

    const QDateTime &lockUntil() const { return _lockUntil; }
    std::optional<VpnState> lastState() const { return _lastState; }

private:
    QDateTime _lockUntil = QDateTime::fromMSecsSinceEpoch(0);
    std::optional<VpnState> _lastState;
};
