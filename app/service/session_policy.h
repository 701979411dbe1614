#pragma once

#include "service/vpn_state.h"

#include <QDateTime>

#include <chrono>
#include <optional>

// How long a connection may last, when its end is announced, and how often a plan is checked
// again while connected. Pure: the caller passes the times.
class SessionPolicy
{
public:
    static constexpr std::chrono::seconds freeLimit{30 * 60};
    static constexpr std::chrono::seconds normalLimit{18 * 3600};
    static constexpr std::chrono::seconds warnBefore{10 * 60};
    static constexpr std::chrono::seconds accountCheckSpacing{10 * 60};

    struct Verdict
    {
        // End the connection with this reason.
        std::optional<DisconnectReason> end;
        // Raise the session-end warning now.
        bool warn = false;
        // Look at the plan of the selected entry (connections to free servers never do).
        bool checkAccount = false;
        bool operator==(const Verdict &) const = default;
    };

    // One check of a running session that started at `start`; `warned` says the warning was
    // already raised for this session clock.
    static Verdict check(const QDateTime &start, const QDateTime &now, bool freeSession, bool warned);

    // Time left of a free connection; the whole 30 minutes for anything that is not one.
    static std::chrono::milliseconds freeRemaining(bool connected, bool freeSession,
                                                   const std::optional<QDateTime> &start, const QDateTime &now);

    // Whether a plan re-check may download again, given the time of the previous one.
    static bool accountCheckDue(const std::optional<QDateTime> &last, const QDateTime &now);
};
