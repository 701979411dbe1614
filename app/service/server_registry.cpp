/*
 * Holds entries, subscriptions and the selected id in memory and keeps them in step. Lookups scan
 * the lists in order and give the first match or null. The selection is an id, not a pointer, so
 * selected() resolves it anew on each call, and the methods that remove or replace entries use
 * that to notice a selection left without an entry. Their bool result tells the caller that
 * selectedId was assigned and needs storing.
 */
#include "service/server_registry.h"

#include <QSet>

// Null means either that nothing is selected or that the id names no entry; fallBackToFirstListed,
// replaceEntriesOf and _selectFirstWhenGone treat both alike.
ConfigPtr ServerRegistry::selected() const
{
    if (!selectedId)
        return nullptr;
    for (const ConfigPtr &config : configs)
        if (config->id == *selectedId)
            return config;
    return nullptr;
}

ServerTraits ServerRegistry::traitsOf(const VpnConfig &config) const
{
    // The three fields compared are the ones ServerTraits::of reads. If it comes to read another,
    // that one must be kept and compared here too, or edited entries would keep old answers.
    const auto known = _traits.constFind(&config);
    if (known != _traits.cend() && known->link == config.link && known->address == config.address &&
        known->name == config.name)
        return known->traits;
    // Entries that went leave their answers behind; drop them all once they outnumber the entries.
    if (_traits.size() > 2 * configs.size() + 64)
        _traits.clear();
    // Reached when there was no usable answer. With 10 entries the cache may hold 84 answers
    // before it is emptied; emptying comes before the insert so that the new answer stays. The
    // iterator above must not be used from here on.
    const ServerTraits traits = ServerTraits::of(config);
    _traits.insert(&config, {config.link, config.address, config.name, traits});
    return traits;
}

QList<ConfigPtr> ServerRegistry::listedConfigs() const
{
    QList<ConfigPtr> listed;
    listed.reserve(configs.size());
    for (const ConfigPtr &config : configs)
        if (!traitsOf(*config).hidden)
            listed.append(config);
    return listed;
}

// Applies the same test as listedConfigs without building a list; the two must change together, or
// the count and the list disagree.
int ServerRegistry::listedCount() const
{
    int count = 0;
    for (const ConfigPtr &config : configs)
        count += traitsOf(*config).hidden ? 0 : 1;
    return count;
}

QList<ConfigPtr> ServerRegistry::configsOf(const Subscription &subscription) const
{
    QList<ConfigPtr> result;
    // An entry without a subscription id equals no id, so entries added on their own are left out.
    for (const ConfigPtr &config : configs)
        if (config->subscriptionId == subscription.id)
            result.append(config);
    return result;
}

SubscriptionPtr ServerRegistry::subscriptionOf(const ConfigPtr &config) const
{
    // Null covers three cases: no entry, an entry outside any subscription, and, after the loop,
    // an id whose subscription is not in the list.
    if (!config || !config->subscriptionId)
        return nullptr;
    for (const SubscriptionPtr &subscription : subscriptions)
        if (subscription->id == *config->subscriptionId)
            return subscription;
    return nullptr;
}

SubscriptionPtr ServerRegistry::subscriptionWithUrl(const QString &url) const
{
    for (const SubscriptionPtr &subscription : subscriptions)
        if (subscription->url == url)
            return subscription;
    return nullptr;
}

// Links need not be unique, since replaceEntriesOf appends without comparing them; the earliest
// entry wins.
ConfigPtr ServerRegistry::firstWithLink(const QString &link) const
{
    for (const ConfigPtr &config : configs)
        if (config->link == link)
            return config;
    return nullptr;
}

bool ServerRegistry::contains(const Subscription &subscription) const
{
    for (const SubscriptionPtr &s : subscriptions)
        if (s->id == subscription.id)
            return true;
    return false;
}

void ServerRegistry::fallBackToFirstListed()
{
    // A selection that still names an entry stays, even when that entry is hidden.
    if (selected())
        return;
    // When nothing is listed, selectedId keeps its old value instead of being cleared.
    const QList<ConfigPtr> listed = listedConfigs();
    if (!listed.isEmpty())
        selectedId = listed.first()->id;
}

QList<ConfigPtr> ServerRegistry::appendFresh(const QList<VpnConfig> &parsed)
{
    QSet<QString> known;
    for (const ConfigPtr &config : configs)
        known.insert(config->link);
    QList<ConfigPtr> fresh;
    for (const VpnConfig &config : parsed) {
        if (known.contains(config.link))
            continue;
        // Adding the link at once also drops repeats within the input: with B known, the input A,
        // B, A appends A once.
        known.insert(config.link);
        // Each new entry is a copy of the parsed one, but the returned list and configs share it,
        // so a change through one shows in the other.
        fresh.append(std::make_shared<VpnConfig>(config));
    }
    configs.append(fresh);
    return fresh;
}

bool ServerRegistry::replaceEntriesOf(const Subscription &subscription, const QList<VpnConfig> &fresh,
                                      const std::optional<QString> &selectedLink)
{
    // The old entries must go before the new ones are appended: the new ones may carry the same
    // subscription id and would be removed with them.
    configs.removeIf([&](const ConfigPtr &c) { return c->subscriptionId == subscription.id; });
    for (const VpnConfig &config : fresh)
        configs.append(std::make_shared<VpnConfig>(config));
    // The selection survives when it lies outside this subscription or when a new entry has the
    // same id.
    if (selected())
        return false;
    // The selected server went with the old entries: follow its link, else take the first entry.
    ConfigPtr next = selectedLink ? firstWithLink(*selectedLink) : nullptr;
    // The link search above covers the whole list, so it may have found an entry outside this
    // subscription.
    if (!next && !configs.isEmpty())
        next = configs.first();
    selectedId = next ? std::optional<QString>(next->id) : std::nullopt;
    return true;
}

bool ServerRegistry::removeSubscription(const QString &id)
{
    subscriptions.removeIf([&](const SubscriptionPtr &s) { return s->id == id; });
    configs.removeIf([&](const ConfigPtr &c) { return c->subscriptionId == id; });
    // This runs even when the id matched nothing, so a selection that already named no entry is
    // set again too.
    return _selectFirstWhenGone();
}

bool ServerRegistry::removeConfig(const QString &id)
{
    // Compares ids only; removing another entry leaves the selection as it is, without checking
    // that it still names one.
    const bool wasSelected = selectedId == id;
    configs.removeIf([&](const ConfigPtr &c) { return c->id == id; });
    if (!wasSelected)
        return false;
    selectedId = configs.isEmpty() ? std::nullopt : std::optional<QString>(configs.first()->id);
    return true;
}

bool ServerRegistry::_selectFirstWhenGone()
{
    if (selected())
        return false;
    selectedId = configs.isEmpty() ? std::nullopt : std::optional<QString>(configs.first()->id);
    return true;
}
