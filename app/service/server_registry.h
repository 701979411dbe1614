#pragma once

#include "models/subscription.h"
#include "models/vpn_config.h"
#include "service/server_traits.h"
#include "store/storage_service.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The server entries, the subscriptions and the selection, with the rules for how the selection
// follows imports, refreshes and removals. Holds no store: the service writes the whole lists
// after each change.
class ServerRegistry
{
public:
    QList<ConfigPtr> configs;
    QList<SubscriptionPtr> subscriptions;
    std::optional<QString> selectedId;

    ConfigPtr selected() const;
    // The checks search the link for several user ids; the answers are kept per entry and worked
    // out again only when its link, address or name changed.
    ServerTraits traitsOf(const VpnConfig &config) const;
    // All entries but the hidden free servers, in order.
    QList<ConfigPtr> listedConfigs() const;
    int listedCount() const;
    QList<ConfigPtr> configsOf(const Subscription &subscription) const;
    SubscriptionPtr subscriptionOf(const ConfigPtr &config) const;
    SubscriptionPtr subscriptionWithUrl(const QString &url) const;
    ConfigPtr firstWithLink(const QString &link) const;
    bool contains(const Subscription &subscription) const;

    // A selection whose entry is gone falls back to the first listed entry (start-up).
    void fallBackToFirstListed();

    // Appends the entries whose links are not known yet, in order; returns them.
    QList<ConfigPtr> appendFresh(const QList<VpnConfig> &parsed);

    // Replaces the subscription's entries by `fresh`. When the selected entry was one of them,
    // the selection moves to the entry with `selectedLink`, else to the first entry, else to none.
    // True when the selection was set again (and is to be stored).
    bool replaceEntriesOf(const Subscription &subscription, const QList<VpnConfig> &fresh,
                          const std::optional<QString> &selectedLink);

    // Removes the subscription and its entries; a selection that went with them moves to the first
    // entry (or none). True when the selection was set again.
    bool removeSubscription(const QString &id);
    // Removes the entry; the selection moves to the first entry (or none) when it was this one.
    bool removeConfig(const QString &id);

private:
    struct KnownTraits
    {
        QString link, address, name;
        ServerTraits traits;
    };

    // After a removal: a selection that no longer names an entry moves to the first one.
    bool _selectFirstWhenGone();

    // By entry; an entry's answers are checked against what they were worked out from, so a
    // stale or reused key never gives a wrong answer.
    mutable QHash<const VpnConfig *, KnownTraits> _traits;
};
