/*
 * Connects QML to the one VpnService. Each change of the service runs _update(), which takes a new
 * snapshot with _read(), compares it with the last one, emits the signals of the properties that
 * differ and lets _tellEvents() report a warning or an ended connection. Operations resolve their
 * ids to entries first, then mostly hand a lambda to settleTyped(), which turns success or an
 * exception into a ServiceResult; importText() builds its own result type. The service has to
 * outlive the adapter and the operations still running.
 */
#include "ui/bridge/vpn_service_qml.h"

#include "core/errors.h"
#include "ui/bridge/import_result.h"

#include <QCoro/QCoroQml>
#include <QJSEngine>

namespace {

// A QPointer, so an injected service that has been destroyed reads as null and forEngine() goes
// back to the client's instance.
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

ServiceResult failedResult(std::exception_ptr error)
{
    ServiceResult result;
    // A ServiceResult starts out as ok, so a failure has to clear the flag; the other members keep
    // their defaults, such as a count of 0 and a server without an id.
    result.ok = false;
    result.error = errorText(error);
    return result;
}

// Runs an operation for the screens: a failure becomes the result, never an exception that would
// reach the event loop. Each `operation` awaits the service and fills in what it delivered.
template <typename Operation> QCoro::Task<QVariant> settleTyped(Operation operation)
{
    std::exception_ptr error;
    ServiceResult result;
    try {
        // The lambda's captures live in `operation` itself, not in the coroutine it starts. The
        // parameter is therefore taken by value and stays in this coroutine's frame across the
        // await; with a reference, the operation could resume after its captures were destroyed.
        result = co_await operation();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return QVariant::fromValue(failedResult(error));
    co_return QVariant::fromValue(result);
}

} // namespace

VpnServiceQml::VpnServiceQml(VpnService *service, QObject *parent)
    : QObject(parent), _service(service), _servers(service, this)
{
    // The first snapshot is taken before connecting, so the first change is compared with real
    // values and not with the defaults of Shown.
    _shown = _read();
    // An adapter created during a connection has to know that state. Were it left at disconnected,
    // a first change that ends the connection would look like no transition and go unreported.
    _lastState = _service->state();
    connect(_service, &VpnService::changed, this, &VpnServiceQml::_update);
}

VpnServiceQml::Shown VpnServiceQml::_read() const
{
    // Nearly all values come through the property getters, so the snapshot and a read from QML
    // convert them alike. A new property needs a member in Shown, a line here and a line in
    // _update(), or its signal is not emitted.
    Shown now;
    now.state = state();
    now.hasSelection = hasSelection();
    now.selectedServer = selectedServer();
    now.statusDuration = statusDuration();
    now.uploadSpeed = uploadSpeed();
    now.downloadSpeed = downloadSpeed();
    now.pinging = pinging();
    now.pingDone = pingDone();
    now.pingTotal = pingTotal();
    now.coreVersion = coreVersion();
    now.isFreeSelected = isFreeSelected();
    now.freeRemainingMs = freeRemainingMs();
    // Asks the service directly: the getter returns the count in _shown, which is the old snapshot
    // at this point, so the number would never move.
    now.listedCount = _service->listedCount();
    now.refreshingCount = refreshingCount();
    now.activeSubscription = activeSubscription();
    now.settings = settings();
    return now;
}

void VpnServiceQml::_update()
{
    // _read() finishes before the exchange, and _shown holds the new values before the first
    // signal goes out. A handler that calls listedCount() thus gets the new count.
    const Shown before = std::exchange(_shown, _read());
    // Each property that changed, in declaration order; then the whole.
    const auto announce = [this](bool changed, void (VpnServiceQml::*signal)()) {
        if (changed)
            Q_EMIT(this->*signal)();
    };
    // If two snapshots differ only in uploadSpeed, say 0 and then 2048, uploadSpeedChanged is
    // emitted, followed by changed().
    announce(before.state != _shown.state, &VpnServiceQml::stateChanged);
    announce(before.hasSelection != _shown.hasSelection, &VpnServiceQml::hasSelectionChanged);
    announce(!(before.selectedServer == _shown.selectedServer), &VpnServiceQml::selectedServerChanged);
    announce(before.statusDuration != _shown.statusDuration, &VpnServiceQml::statusDurationChanged);
    announce(before.uploadSpeed != _shown.uploadSpeed, &VpnServiceQml::uploadSpeedChanged);
    announce(before.downloadSpeed != _shown.downloadSpeed, &VpnServiceQml::downloadSpeedChanged);
    announce(before.pinging != _shown.pinging, &VpnServiceQml::pingingChanged);
    announce(before.pingDone != _shown.pingDone, &VpnServiceQml::pingDoneChanged);
    announce(before.pingTotal != _shown.pingTotal, &VpnServiceQml::pingTotalChanged);
    announce(before.coreVersion != _shown.coreVersion, &VpnServiceQml::coreVersionChanged);
    announce(before.isFreeSelected != _shown.isFreeSelected, &VpnServiceQml::isFreeSelectedChanged);
    announce(before.freeRemainingMs != _shown.freeRemainingMs, &VpnServiceQml::freeRemainingMsChanged);
    announce(before.listedCount != _shown.listedCount, &VpnServiceQml::listedCountChanged);
    announce(before.refreshingCount != _shown.refreshingCount, &VpnServiceQml::refreshingCountChanged);
    announce(!(before.activeSubscription == _shown.activeSubscription), &VpnServiceQml::activeSubscriptionChanged);
    announce(!(before.settings == _shown.settings), &VpnServiceQml::settingsChanged);
    Q_EMIT changed();
    // Events come last, so a handler of disconnected() finds the properties already announced.
    _tellEvents();
}

void VpnServiceQml::_tellEvents()
{
    if (!_service)
        return;
    // Asked on every change and ahead of the state check, because a warning can come while the
    // state stays the same.
    if (_service->takeSessionWarning())
        Q_EMIT sessionWarning();
    // Stores the new state and yields the previous one. Only a step into disconnected goes on:
    // connected to disconnecting returns, disconnecting to disconnected passes, and further
    // changes while disconnected return again, so one ending is reported once.
    const VpnState was = std::exchange(_lastState, _service->state());
    if (_lastState != VpnState::disconnected || was == VpnState::disconnected)
        return;
    // Stays ByUser when the service gives no reason; that includes a connection attempt that falls
    // back to disconnected without one.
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
    // instance() is evaluated only when nothing is injected, so this call leaves the client's
    // instance alone in a test.
    return new VpnServiceQml(injected ? injected.data() : &VpnService::instance());
}

void VpnServiceQml::inject(VpnService *service)
{
    // Affects adapters created from now on; existing ones keep the service they were built with.
    injected = service;
}

ConfigPtr VpnServiceQml::_config(const QString &id) const
{
    for (const ConfigPtr &config : _service->configs())
        if (config->id == id)
            return config;
    return nullptr;
}

SubscriptionPtr VpnServiceQml::_subscription(const QString &id) const
{
    for (const SubscriptionPtr &subscription : _service->subscriptions())
        if (subscription->id == id)
            return subscription;
    return nullptr;
}

SubscriptionSummary VpnServiceQml::activeSubscription() const
{
    // The clock is read on each call, so `expired` and `daysLeft` can differ between two snapshots
    // of an unchanged subscription. The difference is announced with the next change of the
    // service.
    return SubscriptionSummary::of(_service->activeSubscription(), QDateTime::currentDateTime());
}

bool VpnServiceQml::isLockedServer(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    // An unknown id counts as not locked.
    return config && _service->traitsOf(*config).locked;
}

bool VpnServiceQml::isPremiumServer(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    if (!config)
        return false;
    const ServerKind kind = _service->kindOf(config);
    return kind == ServerKind::plan || kind == ServerKind::own;
}

QString VpnServiceQml::serverLink(const QString &serverId) const
{
    const ConfigPtr config = _config(serverId);
    // An unknown id and a locked entry both give an empty string; isLockedServer() tells them
    // apart.
    if (!config || _service->traitsOf(*config).locked)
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
    return settleTyped([service]() -> QCoro::Task<ServiceResult> {
        co_await service->init();
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::toggle()
{
    VpnService *service = _service;
    return settleTyped([service]() -> QCoro::Task<ServiceResult> {
        co_await service->toggle();
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::select(const QString &serverId)
{
    VpnService *service = _service;
    // The id is resolved now, so the operation works on the entry found at the time of the call.
    ConfigPtr config = _config(serverId);
    return settleTyped([service, config]() -> QCoro::Task<ServiceResult> {
        ServiceResult result;
        // An unknown id is not a failure: the result is ok with `ended` false.
        result.ended = config ? co_await service->select(config) : false;
        co_return result;
    });
}

QCoro::QmlTask VpnServiceQml::importText(const QString &text)
{
    VpnService *service = _service;
    // This lambda is a coroutine called on the spot, and its closure is gone at the end of the
    // statement. Service and text are therefore parameters, which are copied into the coroutine's
    // frame, whereas captures would dangle after the first suspension.
    return [](VpnService *service, QString text) -> QCoro::Task<QVariant> {
        ImportResult result;
        std::exception_ptr error;
        try {
            result.added = co_await service->importText(text);
            result.ok = true;
        } catch (const AlreadyAddedException &) {
            // The error is kept here as well, so a text with only known servers gives ok false,
            // alreadyAdded true and a message.
            result.alreadyAdded = true;
            error = std::current_exception();
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            result.error = errorText(error);
        co_return QVariant::fromValue(result);
    }(service, text);
}

QCoro::QmlTask VpnServiceQml::addSubscription(const QString &url)
{
    VpnService *service = _service;
    return settleTyped([service, url]() -> QCoro::Task<ServiceResult> {
        ServiceResult result;
        result.count = co_await service->addSubscription(url);
        co_return result;
    });
}

QCoro::QmlTask VpnServiceQml::refreshSubscription(const QString &subscriptionId)
{
    VpnService *service = _service;
    SubscriptionPtr subscription = _subscription(subscriptionId);
    return settleTyped([service, subscription]() -> QCoro::Task<ServiceResult> {
        ServiceResult result;
        // An unknown subscription gives an ok result with a count of 0, so the caller can't tell
        // it from a refresh that delivered nothing.
        result.count = subscription ? co_await service->refreshSubscription(subscription) : 0;
        co_return result;
    });
}

QCoro::QmlTask VpnServiceQml::removeSubscription(const QString &subscriptionId)
{
    VpnService *service = _service;
    SubscriptionPtr subscription = _subscription(subscriptionId);
    return settleTyped([service, subscription]() -> QCoro::Task<ServiceResult> {
        // Removing an unknown id does nothing and succeeds.
        if (subscription)
            co_await service->removeSubscription(subscription);
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::removeConfig(const QString &serverId)
{
    VpnService *service = _service;
    ConfigPtr config = _config(serverId);
    return settleTyped([service, config]() -> QCoro::Task<ServiceResult> {
        if (config)
            co_await service->removeConfig(config);
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::renameConfig(const QString &serverId, const QString &name)
{
    VpnService *service = _service;
    ConfigPtr config = _config(serverId);
    return settleTyped([service, config, name]() -> QCoro::Task<ServiceResult> {
        if (config)
            co_await service->renameConfig(config, name);
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::pingAll(const QStringList &serverIds)
{
    VpnService *service = _service;
    // Unset means every listed entry, which differs from a list that is set but empty. Unknown ids
    // are skipped: with only "a" listed, the ids "a" and "x" give a list holding "a", while "x"
    // alone gives an empty list and not the unset value.
    std::optional<QList<ConfigPtr>> only;
    if (!serverIds.isEmpty()) {
        only.emplace();
        for (const QString &id : serverIds)
            if (ConfigPtr config = _config(id))
                only->append(config);
    }
    return settleTyped([service, only]() -> QCoro::Task<ServiceResult> {
        co_await service->pingAll(only);
        co_return ServiceResult{};
    });
}

QCoro::QmlTask VpnServiceQml::selectFastest()
{
    VpnService *service = _service;
    return settleTyped([service]() -> QCoro::Task<ServiceResult> {
        const ConfigPtr chosen = co_await service->selectFastest();
        ServiceResult result;
        // Built after the await, so it describes the entry as it is once the choice is made. A
        // null `chosen` gives an entry without an id while ok stays true, so the caller has to
        // check the id.
        result.server = ServerEntry::of(*service, chosen);
        co_return result;
    });
}

QCoro::QmlTask VpnServiceQml::pingConnected()
{
    VpnService *service = _service;
    return settleTyped([service]() -> QCoro::Task<ServiceResult> {
        ServiceResult result;
        result.delay = co_await service->pingConnected();
        co_return result;
    });
}

QCoro::QmlTask VpnServiceQml::saveSettings(const ConnectionSettings &settings)
{
    VpnService *service = _service;
    // Merged before the task is created: the fields the screens do not show come from the
    // service's settings of this moment, and the task holds its own copy, independent of the
    // caller's `settings` reference.
    VpnSettings applied = settings.appliedTo(service->settings());
    return settleTyped([service, applied]() -> QCoro::Task<ServiceResult> {
        co_await service->saveSettings(applied);
        co_return ServiceResult{};
    });
}
