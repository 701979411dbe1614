#include "service/auto_update_policy.h"

bool AutoUpdatePolicy::isDue(const std::optional<QDateTime> &updatedAt, const QDateTime &now)
{
    const qint64 ageMs = updatedAt ? updatedAt->msecsTo(now) : qint64(neverUpdatedDays) * 24 * 3600 * 1000;
    return ageMs / 3'600'000 >= minAgeHours; // whole hours, truncated
}
