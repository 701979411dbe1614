#pragma once

#include "models/data_plan.h"
#include "models/subscription.h"

#include <QString>

#include <optional>

// The plan rules the home screen's banners read: which subscriptions are plans, and which plan
// of the fixed table a subscription or a server name stands for.
class PlanRules
{
public:
    // An own-server URL, a quota or an expiry makes a subscription a plan.
    static bool isPlanSubscription(const Subscription &subscription);
    // By quota: the row whose data figure is within 1 GiB of the quota; without a quota the
    // first unlimited row.
    static std::optional<DataPlan> planFor(const Subscription &subscription);
    // The row whose name (shortest names first) occurs in the name, ignoring case.
    static std::optional<DataPlan> planFromName(const QString &name);
    // "3 months" gives 90, "15d" 15; none when the name says neither.
    static std::optional<int> daysFromName(const QString &name);
};
