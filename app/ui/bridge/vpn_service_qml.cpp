#include "ui/bridge/vpn_service_qml.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/latency_class.h"
#include "ui/models/server_list_plan.h"

#include <QCoro/QCoroQml>
#include <QJSEngine>

namespace {

QPointer<VpnService> injected;

QVariantMap succeeded(QVariant value = {})
{
    return {{QStringLiteral("ok"), true}, {QStringLiteral("value"), std::move(value)}};
}

QVariantMap failed(std::exception_ptr error)
{
    bool alreadyAdded = false;
    try {
        std::rethrow_exception(error);
    } catch (const AlreadyAddedException &) {
        alreadyAdded = true;
    } catch (...) {
    }
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error"), errorText(error)},
            {QStringLiteral("alreadyAdded"), alreadyAdded}};
}

// Runs an operation for the screens: a failure becomes the result map, never an exception that
// would reach the event loop. Each `operation` awaits the service and returns the result's value.
template <typename Operation> QCoro::Task<QVariant> settle(Operation operation)
{
    std::exception_ptr error;
    QVariant value;
    try {
        value = co_await operation();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return failed(error);
    co_return succeeded(value);
}

QVariantMap subscriptionMap(const SubscriptionPtr &subscription)
{
    if (!subscription)
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<int> daysLeft = subscription->daysLeft(now);
    return {{QStringLiteral("id"), subscription->id},
            {QStringLiteral("name"), subscription->name},
            {QStringLiteral("usedBytes"), subscription->used()},
            {QStringLiteral("totalBytes"), subscription->total},
            {QStringLiteral("usedFraction"), subscription->usedFraction()},
            {QStringLiteral("expired"), subscription->expire ? QVariant(subscription->isExpired(now)) : QVariant()},
            {QStringLiteral("outOfData"), subscription->isOutOfData()},
            {QStringLiteral("daysLeft"), daysLeft ? QVariant(*daysLeft) : QVariant()},
            {QStringLiteral("isPlan"), VpnService::isPlanSubscription(*subscription)}};
}

} // namespace

VpnServiceQml::VpnServiceQml(VpnService *service, QObject *parent)
    : QObject(parent), _service(service), _servers(service, this)
{
    _listedCount = _service->listedCount();
    _lastState = _service->state;
    connect(_service, &VpnService::changed, this, [this] {
        _listedCount = _service->listedCount();
        Q_EMIT changed();
        _tellEvents();
    });
}

void VpnServiceQml::_tellEvents()
{
    if (!_service)
        return;
    if (_service->takeSessionWarning())
        Q_EMIT sessionWarning();
    const VpnState was = std::exchange(_lastState, _service->state);
    if (_lastState != VpnState::disconnected || was == VpnState::disconnected)
        return;
    EndReason reason = EndReason::ByUser;
    if (const std::optional<DisconnectReason> why = _service->takeDisconnectReason()) {
        switch (*why) {
        case DisconnectReason::sessionLimit:
            reason = EndReason::SessionLimit;
            break;
        case DisconnectReason::freeTimeUp:
            reason = EndReason::FreeTimeUp;
            break;
        case DisconnectReason::accountEnded:
            reason = EndReason::AccountEnded;
            break;
        case DisconnectReason::coreStopped:
            reason = EndReason::CoreStopped;
            break;
        }
    }
    Q_EMIT disconnected(reason);
}

VpnServiceQml *VpnServiceQml::forEngine()
{
    // One adapter per engine; the engine owns it, the service outlives both.
    QCoro::Qml::registerTypes();
    return new VpnServiceQml(injected ? injected.data() : &VpnService::instance());
}

void VpnServiceQml::inject(VpnService *service)
{
    injected = service;
}

ConfigPtr VpnServiceQml::_config(const QString &id) const
{
    for (const ConfigPtr &config : _service->configs)
        if (config->id == id)
            return config;
    return nullptr;
}

SubscriptionPtr VpnServiceQml::_subscription(const QString &id) const
{
    for (const SubscriptionPtr &subscription : _service->subscriptions)
        if (subscription->id == id)
            return subscription;
    return nullptr;
}

QVariantMap VpnServiceQml::describe(const ConfigPtr &config)
{
    if (!config)
        return {};
    return {{QStringLiteral("id"), config->id},
            {QStringLiteral("name"), config->name},
            {QStringLiteral("protocol"), config->protocol},
            {QStringLiteral("address"), config->address},
            {QStringLiteral("port"), config->port},
            {QStringLiteral("ping"), config->ping ? QVariant(*config->ping) : QVariant()},
            {QStringLiteral("latencyClass"), latencyClassName(latencyClassOf(config->ping))},
            {QStringLiteral("subscriptionId"), config->subscriptionId ? QVariant(*config->subscriptionId) : QVariant()},
            {QStringLiteral("free"), AppConfig::isFreeServer(config->address, config->name, config->link)},
            {QStringLiteral("locked"), AppConfig::isLockedFreeServer(config->link, config->address, config->name)}};
}

QVariantMap VpnServiceQml::selectedServer() const
{
    return describe(_service->selected());
}

QVariantMap VpnServiceQml::activeSubscription() const
{
    return subscriptionMap(_service->activeSubscription());
}

QVariantMap VpnServiceQml::settings() const
{
    const VpnSettings &s = _service->settings;
    return {{QStringLiteral("proxyOnly"), s.proxyOnly}, {QStringLiteral("bypassLan"), s.bypassLan},
            {QStringLiteral("sniffing"), s.sniffing},   {QStringLiteral("autoUpdateSubs"), s.autoUpdateSubs},
            {QStringLiteral("dnsPreset"), s.dnsPreset}, {QStringLiteral("customDns"), s.customDns},
            {QStringLiteral("pingUrl"), s.pingUrl}};
}

bool VpnServiceQml::isLockedServer(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    return config && AppConfig::isLockedFreeServer(config->link, config->address, config->name);
}

bool VpnServiceQml::isPremiumServer(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    return config &&
           ServerListPlan::isPremium(*config, _service->subscriptionOf(config).get(), &VpnService::isPlanSubscription);
}

QString VpnServiceQml::serverLink(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    if (!config || AppConfig::isLockedFreeServer(config->link, config->address, config->name))
        return {};
    return config->link;
}

QString VpnServiceQml::subscriptionUrl(const QString &subscriptionId) const
{
    const SubscriptionPtr subscription = _subscription(subscriptionId);
    return subscription ? subscription->url : QString();
}

// Operations capture the service itself, not this adapter: the service lives until the process
// ends (an injected test service outlives the engine that uses it), while a screen's engine and
// its adapter may go away before the operation completes.

QCoro::QmlTask VpnServiceQml::init()
{
    VpnService *service = _service;
    return settle([service]() -> QCoro::Task<QVariant> {
        co_await service->init();
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::toggle()
{
    VpnService *service = _service;
    if (service)
        service->userEnded = service->state == VpnState::connected || service->state == VpnState::connecting;
    return settle([service]() -> QCoro::Task<QVariant> {
        co_await service->toggle();
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::select(const QString &serverId)
{
    VpnService *service = _service;
    ConfigPtr config = _config(serverId);
    return settle([service, config]() -> QCoro::Task<QVariant> {
        const bool ended = config ? co_await service->select(config) : false;
        co_return QVariant(ended);
    });
}

QCoro::QmlTask VpnServiceQml::importText(const QString &text)
{
    VpnService *service = _service;
    return settle([service, text]() -> QCoro::Task<QVariant> {
        const int added = co_await service->importText(text);
        co_return QVariant(added);
    });
}

QCoro::QmlTask VpnServiceQml::addSubscription(const QString &url)
{
    VpnService *service = _service;
    return settle([service, url]() -> QCoro::Task<QVariant> {
        const int count = co_await service->addSubscription(url);
        co_return QVariant(count);
    });
}

QCoro::QmlTask VpnServiceQml::refreshSubscription(const QString &subscriptionId)
{
    VpnService *service = _service;
    SubscriptionPtr subscription = _subscription(subscriptionId);
    return settle([service, subscription]() -> QCoro::Task<QVariant> {
        const int count = subscription ? co_await service->refreshSubscription(subscription) : 0;
        co_return QVariant(count);
    });
}

QCoro::QmlTask VpnServiceQml::removeSubscription(const QString &subscriptionId)
{
    VpnService *service = _service;
    SubscriptionPtr subscription = _subscription(subscriptionId);
    return settle([service, subscription]() -> QCoro::Task<QVariant> {
        if (subscription)
            co_await service->removeSubscription(subscription);
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::removeConfig(const QString &serverId)
{
    VpnService *service = _service;
    ConfigPtr config = _config(serverId);
    return settle([service, config]() -> QCoro::Task<QVariant> {
        if (config)
            co_await service->removeConfig(config);
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::renameConfig(const QString &serverId, const QString &name)
{
    VpnService *service = _service;
    ConfigPtr config = _config(serverId);
    return settle([service, config, name]() -> QCoro::Task<QVariant> {
        if (config)
            co_await service->renameConfig(config, name);
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::pingAll(const QStringList &serverIds)
{
    VpnService *service = _service;
    std::optional<QList<ConfigPtr>> only;
    if (!serverIds.isEmpty()) {
        only.emplace();
        for (const QString &id : serverIds)
            if (ConfigPtr config = _config(id))
                only->append(config);
    }
    return settle([service, only]() -> QCoro::Task<QVariant> {
        co_await service->pingAll(only);
        co_return QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::selectFastest()
{
    VpnService *service = _service;
    return settle([service]() -> QCoro::Task<QVariant> {
        const ConfigPtr chosen = co_await service->selectFastest();
        co_return chosen ? QVariant(describe(chosen)) : QVariant();
    });
}

QCoro::QmlTask VpnServiceQml::pingConnected()
{
    VpnService *service = _service;
    return settle([service]() -> QCoro::Task<QVariant> {
        const int delay = co_await service->pingConnected();
        co_return QVariant(delay);
    });
}

QCoro::QmlTask VpnServiceQml::saveSettings(const QVariantMap &changes)
{
    VpnSettings &s = _service->settings;
    auto flag = [&](const char *key, bool &field) {
        if (changes.contains(QLatin1String(key)))
            field = changes.value(QLatin1String(key)).toBool();
    };
    auto text = [&](const char *key, QString &field) {
        if (changes.contains(QLatin1String(key)))
            field = changes.value(QLatin1String(key)).toString();
    };
    flag("proxyOnly", s.proxyOnly);
    flag("bypassLan", s.bypassLan);
    flag("sniffing", s.sniffing);
    flag("autoUpdateSubs", s.autoUpdateSubs);
    text("dnsPreset", s.dnsPreset);
    text("customDns", s.customDns);
    text("pingUrl", s.pingUrl);
    VpnService *service = _service;
    return settle([service]() -> QCoro::Task<QVariant> {
        co_await service->saveSettings();
        co_return QVariant();
    });
}
