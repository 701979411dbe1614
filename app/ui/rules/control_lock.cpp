/*
 * Holds one deadline, which presses and finished busy states set, and the last state seen, which
 * observe() compares with the new one.
 */
#include "ui/rules/control_lock.h"

namespace {

bool isBusy(VpnState state)
{
    return state == VpnState::connecting || state == VpnState::disconnecting;
}

} // namespace

bool ControlLock::locked(VpnState state, const QDateTime &now) const
{
    return isBusy(state) || now < _lockUntil;
}

bool ControlLock::press(VpnState state, const QDateTime &now)
{
    if (locked(state, now))
        return false;
    lockFor(pressLock, now);
    return true;
}

ControlLock::Change ControlLock::observe(VpnState state, const QDateTime &now)
{
    if (!_lastState) {
        _lastState = state;
        return {};
    }
    if (*_lastState == state)
        return {};
    // Must run before _lastState is overwritten, as it looks at the state being left.
    if (isBusy(*_lastState))
        lockFor(afterBusy, now);
    _lastState = state;
    return {true, state == VpnState::connected, state == VpnState::disconnected};
}

void ControlLock::lockFor(std::chrono::milliseconds d, const QDateTime &now)
{
    // Replaces the deadline even when the new one is earlier.
    _lockUntil = now.addMSecs(d.count());
}

std::optional<std::chrono::milliseconds> ControlLock::recheckIn(const QDateTime &now) const
{
    const qint64 left = now.msecsTo(_lockUntil);
    if (left <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(left) + recheckSlack;
}
