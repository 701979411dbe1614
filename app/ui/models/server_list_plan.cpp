/*
 * Turns the listed entries, the subscriptions and a search text into the ordered rows of a list.
 * The build filters the entries, splits the matches into premium and free, orders each run and
 * sets header, card and gap rows around them. Its input is only read, apart from the caller's
 * search keys: the build prunes them first and then fills them as entries are looked at, so the
 * next build can use them again.
 */
#include "ui/models/server_list_plan.h"

#include "service/server_traits.h"

#include <algorithm>

bool ServerListPlan::isPremium(const VpnConfig &config, const Subscription *subscription,
                               const std::function<bool(const Subscription &)> &isPlanSubscription)
{
    // Without a subscription or a predicate the entry counts as having no plan, and its own traits
    // decide alone.
    return ServerTraits::of(config).premium(subscription && isPlanSubscription && isPlanSubscription(*subscription));
}

bool ServerListPlan::matches(const VpnConfig &config, const QString &trimmedQuery)
{
    if (trimmedQuery.isEmpty())
        return true;
    const QString q = trimmedQuery.toLower();
    // Each test is for a part of the text, so "44" finds port 8443 as well as a name with 44 in
    // it.
    return config.name.toLower().contains(q) || config.protocol.toLower().contains(q) ||
           config.address.toLower().contains(q) || QString::number(config.port).contains(q);
}

bool ServerSearchKeys::matches(const VpnConfig &config, const QString &foldedQuery)
{
    auto known = _keys.find(&config);
    // The plain copies in the key serve only this comparison: an entry edited in place keeps its
    // address but differs in a value, and its lower-case texts are made again. Changes to other
    // fields, such as the ping, leave the key as it is.
    if (known == _keys.end() || known->name != config.name || known->protocol != config.protocol ||
        known->address != config.address || known->port != config.port) {
        Key key;
        key.name = config.name;
        key.protocol = config.protocol;
        key.address = config.address;
        key.port = config.port;
        key.foldedName = config.name.toLower();
        key.foldedProtocol = config.protocol.toLower();
        key.foldedAddress = config.address.toLower();
        key.portText = QString::number(config.port);
        // Inserting under an address that is already there replaces the outdated key, so an entry
        // has at most one.
        known = _keys.insert(&config, std::move(key));
    }
    // The query is not folded here: "DE" in capitals would find nothing in the lower-case texts.
    return known->foldedName.contains(foldedQuery) || known->foldedProtocol.contains(foldedQuery) ||
           known->foldedAddress.contains(foldedQuery) || known->portText.contains(foldedQuery);
}

void ServerSearchKeys::prune(qsizetype entries)
{
    // With 100 entries the keys stay until there are more than 264, then all go at once, those
    // still in use too, and are made again as entries are matched. The addresses are only
    // compared, never followed, so a key may outlast its entry until then.
    if (_keys.size() > 2 * entries + 64)
        _keys.clear();
}

namespace {

// Sort group of a ping: 0 for a measured one (1 or more), 1 for none yet, 2 for a stored value of
// 0 or less, which stands for a failed test.
int pingRank(const std::optional<int> &ping)
{
    if (!ping)
        return 1;
    return *ping >= 1 ? 0 : 2;
}

} // namespace

void ServerListPlan::sortByPing(QList<ConfigPtr> &configs)
{
    // Pings of 80, none, 0 and 30 come out as 30, 80, none, 0. The sort has to be stable because
    // the callers' earlier order decides between equals.
    std::stable_sort(configs.begin(), configs.end(), [](const ConfigPtr &a, const ConfigPtr &b) {
        const int ra = pingRank(a->ping);
        const int rb = pingRank(b->ping);
        if (ra != rb)
            return ra < rb;
        // Values are compared only within the measured group. This keeps an empty ping from being
        // read and leaves failed entries in their order, whatever value they hold.
        return ra == 0 && *a->ping < *b->ping;
    });
}

QList<ConfigPtr> ServerListPlan::newestFirst(const QList<ConfigPtr> &configs)
{
    // Reversing first makes "stored later first" the tie-break of a stable sort.
    QList<ConfigPtr> sorted(configs.rbegin(), configs.rend());
    // For A, B, C added at 5, 7, 5 the reversed list is C, B, A and the result B, C, A. The
    // comparison must stay strict: with >= equal times would break the ordering the sort requires.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ConfigPtr &a, const ConfigPtr &b) { return a->addedAt > b->addedAt; });
    return sorted;
}

QList<ServerListPlan::Row> ServerListPlan::build(const Input &input)
{
    // A query of spaces only becomes empty here, so it neither filters nor leads to the row for no
    // results.
    const QString q = input.query.trimmed();
    const QString folded = q.toLower();
    // Pruning comes before the first match, so it cannot throw away keys made in this build. It
    // goes by all listed entries, not by those the query finds.
    if (input.searchKeys)
        input.searchKeys->prune(input.listed.size());
    auto found = [&](const VpnConfig &config) {
        if (q.isEmpty())
            return true;
        return input.searchKeys ? input.searchKeys->matches(config, folded) : matches(config, q);
    };
    QHash<QString, SubscriptionPtr> subscriptionById;
    // If two subscriptions share an id, the lookup keeps the first.
    for (const SubscriptionPtr &subscription : input.subscriptions)
        if (!subscriptionById.contains(subscription->id))
            subscriptionById.insert(subscription->id, subscription);
    auto subscriptionOf = [&](const VpnConfig &config) -> SubscriptionPtr {
        // Null both for an entry without a subscription id and for an id that no subscription in
        // the input has.
        return config.subscriptionId ? subscriptionById.value(*config.subscriptionId) : nullptr;
    };
    auto traitsOf = [&](const VpnConfig &config) {
        return input.traitsOf ? input.traitsOf(config) : ServerTraits::of(config);
    };
    // Once per subscription, not once per server.
    QHash<const Subscription *, bool> plan;
    auto isPlan = [&](const Subscription *subscription) {
        if (!subscription || !input.isPlanSubscription)
            return false;
        // Addresses can serve as keys because the input holds the subscriptions for the whole
        // build.
        const auto known = plan.constFind(subscription);
        if (known != plan.cend())
            return *known;
        return *plan.insert(subscription, input.isPlanSubscription(*subscription));
    };

    QList<ConfigPtr> premium;
    QList<ConfigPtr> free;
    // Entries are dereferenced unchecked, so the listed pointers must not be null.
    for (const ConfigPtr &config : input.listed) {
        if (!found(*config))
            continue;
        const SubscriptionPtr subscription = subscriptionOf(*config);
        (isPremium(traitsOf(*config), isPlan(subscription.get())) ? premium : free).append(config);
    }
    // Takes the run by value, since sortByPing reorders in place.
    auto ordered = [&](QList<ConfigPtr> run) {
        if (!input.testRun)
            sortByPing(run);
        return run;
    };
    auto serverRow = [&](const ConfigPtr &config, const QString &section) {
        Row row;
        row.kind = Kind::server;
        row.key = input.serverKeyOf ? input.serverKeyOf(*config) : serverKey(config->id);
        row.section = section;
        row.config = config;
        return row;
    };
    // The prefix keeps a gap's key apart from that of the card it follows: "gap:subscription:7"
    // beside "subscription:7".
    auto gapRow = [](const QString &key, int height) {
        Row row;
        row.kind = Kind::gap;
        row.key = QStringLiteral("gap:") + key;
        row.gap = height;
        return row;
    };

    QList<Row> rows;
    const QString premiumSection = QStringLiteral("premium");
    const QString freeSection = QStringLiteral("free");
    if (!premium.isEmpty()) {
        // The braces fill Row by position, so a change to the order of its fields must be repeated
        // in each of these lists.
        rows.append({Kind::header, QStringLiteral("header:premium"), QStringLiteral("PREMIUM SERVERS"), 0,
                     premiumSection, nullptr, nullptr});
        QHash<QString, QList<ConfigPtr>> bySubscription;
        QList<ConfigPtr> loose;
        // An entry whose subscription id is unknown lands in both places, but its group is never
        // taken up below, because only the input's subscriptions are walked. It therefore shows
        // once, among the loose ones.
        for (const ConfigPtr &config : premium) {
            if (config->subscriptionId)
                bySubscription[*config->subscriptionId].append(config);
            if (!subscriptionOf(*config))
                loose.append(config);
        }
        for (auto it = input.subscriptions.crbegin(); it != input.subscriptions.crend(); ++it) {
            const SubscriptionPtr &subscription = *it;
            const QList<ConfigPtr> own = bySubscription.value(subscription->id);
            // A subscription with no premium match gets no card, so a search hides the cards it
            // finds nothing under.
            if (own.isEmpty())
                continue;
            rows.append({Kind::subscription,
                         QStringLiteral("subscription:") + subscription->id,
                         {},
                         0,
                         premiumSection,
                         nullptr,
                         subscription});
            for (const ConfigPtr &config : ordered(own))
                rows.append(serverRow(config, premiumSection));
            rows.append(gapRow(QStringLiteral("subscription:") + subscription->id, 16));
        }
        for (const ConfigPtr &config : ordered(loose))
            rows.append(serverRow(config, premiumSection));
        // When no loose servers follow the last card's group, this gap comes right after that
        // group's own: 16 and 12 make 28 pixels.
        rows.append(gapRow(premiumSection, 12));
    }
    if (!free.isEmpty()) {
        rows.append({Kind::header, QStringLiteral("header:free"), QStringLiteral("FREE SERVERS"), 0, freeSection,
                     nullptr, nullptr});
        // The newest-first order is set before the ping sort, which keeps it among equal pings;
        // during a latency run it is the final order. Premium runs start from stored order
        // instead.
        for (const ConfigPtr &config : ordered(newestFirst(free)))
            rows.append(serverRow(config, freeSection));
        rows.append(gapRow(freeSection, 10));
    }
    // An empty list without a query gives no rows at all.
    if (!q.isEmpty() && rows.isEmpty())
        rows.append({Kind::noResults, QStringLiteral("noResults"), {}, 0, {}, nullptr, nullptr});
    return rows;
}
