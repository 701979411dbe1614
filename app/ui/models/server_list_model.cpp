/*
 * Turns the state of the VPN service into the flat rows of the server list: headers, subscription
 * cards, servers and gaps. Service changes are gathered into one queued refresh, while a new query
 * or the first watcher refreshes at once. A refresh has the plan decide which rows appear and in
 * what order, fills in their values, and hands the result to `update`, which works out the row
 * operations. Values of server rows are kept between refreshes and made again only when something
 * compared there changed. Without watchers the list is empty and nothing is built.
 */
#include "ui/models/server_list_model.h"

#include "core/app_config.h"
#include "core/latency_class.h"
#include "service/vpn_service.h"
#include "ui/models/server_list_plan.h"

#include <algorithm>
#include <vector>

namespace {

QString kindName(ServerListPlan::Kind kind)
{
    switch (kind) {
    case ServerListPlan::Kind::header:
        return QStringLiteral("header");
    case ServerListPlan::Kind::subscription:
        return QStringLiteral("subscription");
    case ServerListPlan::Kind::server:
        return QStringLiteral("server");
    case ServerListPlan::Kind::gap:
        return QStringLiteral("gap");
    case ServerListPlan::Kind::noResults:
        return QStringLiteral("noResults");
    }
    return {};
}

// An unset number becomes an invalid QVariant, so QML sees undefined rather than a 0 that would
// pass for a real value.
QVariant optionalInt(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

// A value's place in a row gives its role number: "title" is at place 2, so its role is
// Qt::UserRole + 3. Both value lists in `refresh` need one entry for each name here, empty ones
// included; a name added in the middle without them shifts every role after it.
QList<QByteArray> ServerListModel::roles()
{
    // The order is the order of the values below.
    return {"kind",
            "key",
            "title",
            "gap",
            "section",
            "serverId",
            "name",
            "protocol",
            "address",
            "port",
            "ping",
            "latencyClass",
            "pending",
            "selected",
            "free",
            "locked",
            "premium",
            "subscriptionId",
            "subscriptionName",
            "usedBytes",
            "totalBytes",
            "usedFraction",
            "expired",
            "daysLeft",
            "serverCount",
            "onlineCount",
            "refreshing",
            "testing"};
}

// Without a service nothing is connected, and a refresh then gives an empty list.
ServerListModel::ServerListModel(VpnService *service, QObject *parent)
    : KeyedListModel(roles(), parent), _service(service)
{
    if (_service)
        connect(_service, &VpnService::changed, this, &ServerListModel::scheduleRefresh);
}

// While nobody watches, the query is only stored; the first `watch` builds the list with it.
void ServerListModel::setQuery(const QString &query)
{
    if (query == _query)
        return;
    _query = query;
    Q_EMIT queryChanged();
    refresh();
}

void ServerListModel::watch()
{
    if (++_watchers > 1)
        return;
    // The rows are built before the signal, so whoever reacts to it finds the list filled.
    refresh();
    Q_EMIT watchedChanged();
}

void ServerListModel::unwatch()
{
    // A call with no watchers left stops at the first test, so the count never goes below zero.
    // With two watchers the count drops to one and the list stays.
    if (_watchers == 0 || --_watchers > 0)
        return;
    update({});
    _serverRows = {};
    _searchKeys.clear();
    Q_EMIT watchedChanged();
}

void ServerListModel::scheduleRefresh()
{
    if (_refreshScheduled || !watched())
        return;
    // Set until a refresh runs, so a burst of service changes queues one call rather than one for
    // each change.
    _refreshScheduled = true;
    QMetaObject::invokeMethod(this, &ServerListModel::refresh, Qt::QueuedConnection);
}

void ServerListModel::refresh()
{
    // Cleared before the early returns: a queued call that arrives after the last `unwatch` would
    // otherwise leave the flag set, and no later change would schedule a refresh.
    _refreshScheduled = false;
    if (!watched())
        return;
    if (!_service) {
        update({});
        return;
    }
    const VpnService &service = *_service;
    ServerListPlan::Input input;
    input.listed = service.listedConfigs();
    input.subscriptions = service.subscriptions();
    input.query = _query;
    input.testRun = service.pinging();
    input.isPlanSubscription = &VpnService::isPlanSubscription;
    input.traitsOf = [&service](const VpnConfig &config) { return service.traitsOf(config); };
    // Passed by pointer, so the search keys outlive this refresh; `unwatch` drops them.
    input.searchKeys = &_searchKeys;
    // The server rows' kept values, looked up once: in the order the plan asks for their keys.
    std::vector<std::pair<const VpnConfig *, ServerRow *>> asked;
    asked.reserve(std::size_t(input.listed.size()));
    input.serverKeyOf = [this, &asked](const VpnConfig &config) {
        // The map is keyed by the address of the config, and a new config can get the address of a
        // deleted one; comparing the ids below catches that. References into an unordered_map
        // survive later insertions, so the pointers collected in `asked` stay valid while the plan
        // adds rows.
        ServerRow &known = _serverRows[&config];
        if (known.key.isEmpty() || known.config.id != config.id) {
            known.key = ServerListPlan::serverKey(config.id);
            known.values.clear(); // made again below
        }
        asked.emplace_back(&config, &known);
        return known.key;
    };
    const QList<ServerListPlan::Row> plan = ServerListPlan::build(input);

    const std::optional<QString> selectedId = service.selectedId();
    const QSet<QString> &pending = service.pingPending();
    // Taken once, so all cards are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();

    // A card counts all of its subscription's servers: one pass over the entries for all cards.
    struct Servers
    {
        int count = 0;
        int online = 0;
        bool anyPending = false;
    };
    QHash<QString, Servers> bySubscription;
    // Without a card in the plan the counts are not needed, and the pass over all configs is
    // skipped.
    if (std::any_of(plan.cbegin(), plan.cend(), [](const ServerListPlan::Row &row) { return row.subscription; }))
        for (const ConfigPtr &config : service.configs()) {
            if (!config->subscriptionId)
                continue;
            Servers &servers = bySubscription[*config->subscriptionId];
            ++servers.count;
            // Only a ping above zero counts as online; an unset, zero or negative one does not.
            servers.online += config->ping && *config->ping > 0 ? 1 : 0;
            servers.anyPending = servers.anyPending || pending.contains(config->id);
        }

    QList<Row> rows;
    rows.reserve(plan.size());
    std::size_t nextAsked = 0;
    for (const ServerListPlan::Row &entry : plan) {
        if (const ConfigPtr &config = entry.config) {
            const bool isPending = pending.contains(config->id);
            const bool isSelected = selectedId == config->id;
            // The plan's rows normally follow the order of `asked`, which saves a second hash
            // lookup. Where they differ, the row is looked up in the map and `nextAsked` waits for
            // its match.
            ServerRow &known = nextAsked < asked.size() && asked[nextAsked].first == config.get()
                                   ? *asked[nextAsked++].second
                                   : _serverRows[config.get()];
            // The kept config is a copy, so a config edited in place at the same address is
            // noticed too. The pending and selected states and the section are not part of the
            // config and are compared separately.
            if (known.values.isEmpty() || known.pending != isPending || known.selected != isSelected ||
                known.section != entry.section || known.config != *config) {
                const ServerTraits traits = service.traitsOf(*config);
                known.config = *config;
                known.section = entry.section;
                known.pending = isPending;
                known.selected = isSelected;
                known.values = {kindName(entry.kind),
                                entry.key,
                                entry.title,
                                entry.gap,
                                entry.section,
                                config->id,
                                config->name,
                                config->protocol,
                                config->address,
                                config->port,
                                optionalInt(config->ping),
                                latencyClassName(latencyClassOf(config->ping)),
                                isPending,
                                isSelected,
                                traits.free,
                                traits.locked,
                                entry.section == QLatin1String("premium"),
                                config->subscriptionId ? QVariant(*config->subscriptionId) : QVariant(),
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {}};
            }
            // An unchanged row shares its list of values with the one kept here, so copying it is
            // cheap.
            rows.append({entry.key, known.values});
            continue;
        }
        // These stay invalid for headers, gaps and other rows without a subscription.
        QVariant subscriptionId, subscriptionName, used, total, fraction, expired, daysLeft, serverCount, onlineCount,
            refreshing, testing;
        if (const SubscriptionPtr &subscription = entry.subscription) {
            const Servers servers = bySubscription.value(subscription->id);
            subscriptionId = subscription->id;
            subscriptionName = subscription->name;
            used = subscription->used();
            total = subscription->total;
            fraction = subscription->usedFraction();
            // Empty when no expiry is set, which keeps "does not expire" apart from "not expired
            // yet".
            expired = subscription->expire ? QVariant(subscription->isExpired(now)) : QVariant();
            daysLeft = optionalInt(subscription->daysLeft(now));
            serverCount = servers.count;
            onlineCount = servers.online;
            refreshing = service.refreshing().contains(subscription->id);
            // A card shows as testing only while a run is on and one of its own servers still
            // waits for its result.
            testing = service.pinging() && servers.anyPending;
        }
        rows.append({entry.key,
                     {kindName(entry.kind),
                      entry.key,
                      entry.title,
                      entry.gap,
                      entry.section,
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      subscriptionId,
                      subscriptionName,
                      used,
                      total,
                      fraction,
                      expired,
                      daysLeft,
                      serverCount,
                      onlineCount,
                      refreshing,
                      testing}});
    }
    // Rows of servers no longer listed (or not matching the search) leave nothing behind.
    if (_serverRows.size() > 2 * std::size_t(rows.size()) + 64) {
        // With 100 rows this happens once more than 264 entries are kept, so typing a search does
        // not throw away values that the next query may need. The pointers in `asked` are invalid
        // after the swap, so it has to come after the loop that uses them.
        std::unordered_map<const VpnConfig *, ServerRow> kept;
        kept.reserve(std::size_t(rows.size()));
        for (const ServerListPlan::Row &entry : plan)
            if (const auto known = entry.config ? _serverRows.find(entry.config.get()) : _serverRows.end();
                known != _serverRows.end())
                kept.insert(std::move(*known));
        _serverRows = std::move(kept);
    }
    update(std::move(rows));
}
