#include "ui/models/server_list_model.h"

#include "core/app_config.h"
#include "core/latency_class.h"
#include "service/vpn_service.h"
#include "ui/models/server_list_plan.h"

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

QVariant optionalInt(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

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

ServerListModel::ServerListModel(VpnService *service, QObject *parent)
    : KeyedListModel(roles(), parent), _service(service)
{
    if (_service)
        connect(_service, &VpnService::changed, this, &ServerListModel::scheduleRefresh);
    refresh();
}

void ServerListModel::setQuery(const QString &query)
{
    if (query == _query)
        return;
    _query = query;
    Q_EMIT queryChanged();
    refresh();
}

void ServerListModel::scheduleRefresh()
{
    if (_refreshScheduled)
        return;
    _refreshScheduled = true;
    QMetaObject::invokeMethod(this, &ServerListModel::refresh, Qt::QueuedConnection);
}

void ServerListModel::refresh()
{
    _refreshScheduled = false;
    if (!_service) {
        update({});
        return;
    }
    const VpnService &service = *_service;
    ServerListPlan::Input input;
    input.listed = service.listedConfigs();
    input.subscriptions = service.subscriptions;
    input.query = _query;
    input.testRun = service.pinging();
    input.isPlanSubscription = &VpnService::isPlanSubscription;
    const QList<ServerListPlan::Row> plan = ServerListPlan::build(input);

    const std::optional<QString> selectedId = service.selectedId();
    const QSet<QString> &pending = service.pingPending();
    const QDateTime now = QDateTime::currentDateTime();
    QList<Row> rows;
    rows.reserve(plan.size());
    for (const ServerListPlan::Row &entry : plan) {
        QVariant serverId, name, protocol, address, port, ping, latency, isPending, isSelected, isFree, isLocked,
            isPremium, subscriptionId, subscriptionName, used, total, fraction, expired, daysLeft, serverCount,
            onlineCount, refreshing, testing;
        if (const ConfigPtr &config = entry.config) {
            serverId = config->id;
            name = config->name;
            protocol = config->protocol;
            address = config->address;
            port = config->port;
            ping = optionalInt(config->ping);
            latency = latencyClassName(latencyClassOf(config->ping));
            isPending = pending.contains(config->id);
            isSelected = selectedId == config->id;
            isFree = AppConfig::isFreeServer(config->address, config->name, config->link);
            isLocked = AppConfig::isLockedFreeServer(config->link, config->address, config->name);
            isPremium = entry.section == QLatin1String("premium");
            subscriptionId = config->subscriptionId ? QVariant(*config->subscriptionId) : QVariant();
        }
        if (const SubscriptionPtr &subscription = entry.subscription) {
            const QList<ConfigPtr> servers = service.configsOf(*subscription);
            int online = 0;
            bool anyPending = false;
            for (const ConfigPtr &config : servers) {
                if (config->ping && *config->ping > 0)
                    ++online;
                anyPending = anyPending || pending.contains(config->id);
            }
            subscriptionId = subscription->id;
            subscriptionName = subscription->name;
            used = subscription->used();
            total = subscription->total;
            fraction = subscription->usedFraction();
            expired = subscription->expire ? QVariant(subscription->isExpired(now)) : QVariant();
            daysLeft = optionalInt(subscription->daysLeft(now));
            serverCount = int(servers.size());
            onlineCount = online;
            refreshing = service.refreshing().contains(subscription->id);
            testing = service.pinging() && anyPending;
        }
        rows.append({entry.key,
                     {kindName(entry.kind),
                      entry.key,
                      entry.title,
                      entry.gap,
                      entry.section,
                      serverId,
                      name,
                      protocol,
                      address,
                      port,
                      ping,
                      latency,
                      isPending,
                      isSelected,
                      isFree,
                      isLocked,
                      isPremium,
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
    update(std::move(rows));
}
