/*
 * Judges session length and check spacing from the times passed in. It keeps no state, so the
 * caller holds the start, the warned flag and the time of the last account check.
 */
#include "service/session_policy.h"

using std::chrono::milliseconds;

SessionPolicy::Verdict SessionPolicy::check(const QDateTime &start, const QDateTime &now, bool freeSession, bool warned)
{
    const milliseconds elapsed{start.msecsTo(now)};
    const milliseconds limit = freeSession ? milliseconds(freeLimit) : milliseconds(normalLimit);
    Verdict verdict;
    // Reaching the limit exactly ends the session, and the verdict then carries neither a warning
    // nor an account check.
    if (elapsed >= limit) {
        verdict.end = freeSession ? DisconnectReason::freeTimeUp : DisconnectReason::sessionLimit;
        return verdict;
    }
    if (freeSession)
        return verdict;
    // The warning is due from 17 h 50 min until the 18-hour limit, unless it was already raised.
    verdict.warn = !warned && elapsed >= limit - warnBefore;
    verdict.checkAccount = true;
    return verdict;
}

milliseconds SessionPolicy::freeRemaining(bool connected, bool freeSession, const std::optional<QDateTime> &start,
                                          const QDateTime &now)
{
    if (!connected || !freeSession || !start)
        return freeLimit;
    const milliseconds left = milliseconds(freeLimit) - milliseconds(start->msecsTo(now));
    // After 31 minutes the difference is -1 minute, which is shown as 0.
    return std::max(left, milliseconds(0));
}

bool SessionPolicy::accountCheckDue(const std::optional<QDateTime> &last, const QDateTime &now)
{
    // With no earlier check, one is due at once.
    return !last || milliseconds(last->msecsTo(now)) >= accountCheckSpacing;
}
