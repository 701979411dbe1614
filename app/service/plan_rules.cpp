/*
 * Matches subscriptions and free-text names against the rows of dataPlans() and reads plan lengths
 * out of names. The methods share no state and each gives an empty optional when nothing fits, so
 * the caller decides what a missing plan means. Where several rows would fit, the first one in the
 * order searched wins.
 */
#include "service/plan_rules.h"

#include "core/app_config.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

bool PlanRules::isPlanSubscription(const Subscription &subscription)
{
    const QUrl url(subscription.url, QUrl::StrictMode);
    const QString host = url.isValid() ? url.host() : QString();
    return AppConfig::isOwnServer(host) || subscription.total > 0 || subscription.expire.has_value();
}

std::optional<DataPlan> PlanRules::planFor(const Subscription &subscription)
{
    static const QRegularExpression number(QStringLiteral("[\\d.]+"));
    if (subscription.total > 0) {
        // The divisor is 2^30: a total of 53687091200 gives 50.0, which matches a row whose first
        // number lies from 49 to 51.
        const double quotaGiB = double(subscription.total) / 1073741824.0;
        for (const DataPlan &plan : dataPlans()) {
            const QRegularExpressionMatch match = number.match(plan.data);
            if (!match.hasMatch())
                continue;
            bool ok = false;
            const double figure = match.captured().toDouble(&ok);
            if (ok && std::abs(figure - quotaGiB) <= 1)
                return plan;
        }
        // A quota that fits no row ends the search here, so a limited subscription is never taken
        // for an unlimited one.
        return std::nullopt;
    }
    for (const DataPlan &plan : dataPlans())
        if (plan.data.toLower().contains(QStringLiteral("unlimited")))
            return plan;
    return std::nullopt;
}

std::optional<DataPlan> PlanRules::planFromName(const QString &name)
{
    std::vector<DataPlan> plans = dataPlans();
    // Sorts a copy, so the table keeps its order; the stable sort leaves names of equal length in
    // table order.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const DataPlan &a, const DataPlan &b) { return a.name.size() < b.name.size(); });
    const QString lower = name.toLower();
    for (const DataPlan &plan : plans)
        if (lower.contains(plan.name.toLower()))
            return plan;
    return std::nullopt;
}

std::optional<int> PlanRules::daysFromName(const QString &name)
{
    // The lookahead rejects a unit that runs on into more letters, so "5 Mbps" is not five months,
    // while "10m" gives 300.
    static const QRegularExpression months(QStringLiteral("(\\d{1,2})\\s*(?:months?|m)(?![a-zA-Z])"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression days(QStringLiteral("(\\d{1,3})\\s*(?:days?|d)(?![a-zA-Z])"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first match of each pattern counts; a 0 there falls through to the next pattern.
    if (const auto match = months.match(name); match.hasMatch()) {
        const int count = match.captured(1).toInt();
        if (count > 0)
            return count * 30;
    }
    // Reached when no month count above 0 was found: "1 month 7 days" gives 30, "0m 15d" gives 15.
    if (const auto match = days.match(name); match.hasMatch()) {
        const int count = match.captured(1).toInt();
        if (count > 0)
            return count;
    }
    return std::nullopt;
}
