#pragma once

#include "service/server_registry.h"
#include "store/storage_service.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// What the servers screen's search looks in, in lower case, kept per entry and made again only
// when the entry's name, protocol, address or port changed: a key press in the search field
// compares texts without lower-casing every server again.
class ServerSearchKeys
{
public:
    // As ServerListPlan::matches; `foldedQuery` is the trimmed query in lower case, not empty.
    bool matches(const VpnConfig &config, const QString &foldedQuery);
    // Lets go of the keys of entries that went, once there are more than `entries` would need.
    void prune(qsizetype entries);
    void clear() { _keys.clear(); }

private:
    struct Key
    {
        QString name, protocol, address; // as the entry has them
        int port = 0;
        QString foldedName, foldedProtocol, foldedAddress, portText;
    };
    // By entry; a key is checked against the entry's values, so a reused address is no risk.
    QHash<const VpnConfig *, Key> _keys;
};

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
        // The search's texts kept from earlier builds; lower-cased anew for each entry when null.
        ServerSearchKeys *searchKeys = nullptr;
        // A server row's key, serverKey(id) as kept from an earlier build; made anew when not given.
        std::function<QString(const VpnConfig &)> serverKeyOf;
    };

    // "server:" and the entry's id.
    static QString serverKey(const QString &id) { return QStringLiteral("server:") + id; }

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
