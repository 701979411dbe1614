#pragma once

#include <QDateTime>

#include <optional>

// Which subscriptions the start-up update downloads again: those last updated 3 whole hours ago
// or more, and those never updated.
class AutoUpdatePolicy
{
public:
    static constexpr int minAgeHours = 3;
    // The age of a subscription that was never updated.
    static constexpr int neverUpdatedDays = 999;

    static bool isDue(const std::optional<QDateTime> &updatedAt, const QDateTime &now);
};
