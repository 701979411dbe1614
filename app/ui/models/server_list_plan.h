#pragma once

#include "service/server_registry.h"
#include "store/storage_service.h"

#include <QList>
#include <QString>

#include <functional>

// The rows of the servers screen, in order: a premium section with one card per subscription
// (the one added last first) followed by its servers, premium servers of no subscription, then a
// free section. Pure: the list model turns this into rows and row changes.
class ServerListPlan
{
public:
    enum class Kind { header, subscription, server, gap, noResults };

    struct Row
    {
        Kind kind = Kind::gap;
        // Stable identity of the row across rebuilds, so unchanged rows keep their place.
        QString key;
        QString title;                // header: the section title
        int gap = 0;                  // gap: height in logical pixels
        QString section;              // "premium" or "free" for headers, cards and servers
        ConfigPtr config;             // server rows
        SubscriptionPtr subscription; // subscription cards
    };

    struct Input
    {
        QList<ConfigPtr> listed; // the service's listed entries, in stored order
        QList<SubscriptionPtr> subscriptions;
        QString query;
        bool testRun = false; // a latency run is under way: rows keep their base order
        std::function<bool(const Subscription &)> isPlanSubscription;
        // What an entry is; worked out from AppConfig when not given.
        std::function<ServerTraits(const VpnConfig &)> traitsOf;
    };

    static QList<Row> build(const Input &input);

    // A server is premium when it is not a free server and its subscription is a plan
    // subscription or it is on the service's own servers.
    static bool isPremium(const VpnConfig &config, const Subscription *subscription,
                          const std::function<bool(const Subscription &)> &isPlanSubscription);
    static bool isPremium(const ServerTraits &traits, bool planSubscription)
    {
        return traits.premium(planSubscription);
    }
    // An empty query matches everything; otherwise name, protocol or address contain it (any
    // case), or the port's decimal form does.
    static bool matches(const VpnConfig &config, const QString &trimmedQuery);
    // Measured first (ascending), untested next, failed last; ties keep their order.
    static void sortByPing(QList<ConfigPtr> &configs);
    // addedAt descending; for equal times the one stored later first.
    static QList<ConfigPtr> newestFirst(const QList<ConfigPtr> &configs);
};
