/*
 * Holds the fixed plan table, built once on first use and handed out by reference, and converts a
 * plan's length in days to months.
 */
#include "data_plan.h"

#include <cmath>

// Dividing by 30.0 keeps the fraction: 45 days give 1.5, rounded to 2.
int DataPlan::months() const { return int(std::lround(days / 30.0)); }

const std::vector<DataPlan> &dataPlans()
{
    static const std::vector<DataPlan> plans{
        {QStringLiteral("Premium"), QStringLiteral("Unlimited"), 30, QStringLiteral("4,000 Ks"), 1, false},
        {QStringLiteral("Premium"), QStringLiteral("Unlimited"), 60, QStringLiteral("7,000 Ks"), 1, false},
        {QStringLiteral("Premium"), QStringLiteral("Unlimited"), 90, QStringLiteral("10,000 Ks"), 1, false},
        {QStringLiteral("Premium"), QStringLiteral("Unlimited"), 180, QStringLiteral("18,000 Ks"), 1, false},
    };
    return plans;
}
