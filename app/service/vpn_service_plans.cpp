// VpnService: plans, free servers, session limits and usage.

#include "core/app_config.h"
#include "core/tasks.h"
#include "intake/link_parser.h"
#include "service/plan_rules.h"
#include "service/session_policy.h"
#include "service/vpn_service.h"

#include <QDebug>

bool VpnService::isFreeSelected() const
{
    const ConfigPtr s = selected();
    return s && traitsOf(*s).free;
}

std::chrono::milliseconds VpnService::freeRemaining() const
{
    return SessionPolicy::freeRemaining(_state == VpnState::connected, _freeSession, _sessionStart, _now());
}

// Restarts the session at the current time and lets the warning come once more. A warning already
// pending stays for takeSessionWarning.
void VpnService::extendSession()
{
    _sessionStart = _now();
    _sessionWarned = false;
}

bool VpnService::takeSessionWarning()
{
    // Reads and clears the flag in one step, so each warning set by _checkSessionLimit reaches one
    // caller only.
    return std::exchange(_warningPending, false);
}

bool VpnService::isPlanSubscription(const Subscription &subscription)
{
    return PlanRules::isPlanSubscription(subscription);
}

SubscriptionPtr VpnService::activeSubscription() const
{
    // The plan that the selected server belongs to comes first, even when a later plan exists.
    if (const SubscriptionPtr own = subscriptionOf(selected()); own && isPlanSubscription(*own))
        return own;
    // Searched from the end, so the plan stored last wins: with plan A, third-party B and plan C,
    // and a selection in none of them, the result is C.
    for (auto it = _registry.subscriptions.crbegin(); it != _registry.subscriptions.crend(); ++it)
        if (isPlanSubscription(**it))
            return *it;
    return nullptr;
}

ServerKind VpnService::kindOf(const ConfigPtr &config) const
{
    if (!config)
        return ServerKind::thirdParty;
    const SubscriptionPtr subscription = subscriptionOf(config);
    return traitsOf(*config).kind(subscription && isPlanSubscription(*subscription));
}

// Makes sure the list holds a free server for this device and moves the selection off a hidden
// entry. A failure is logged and not passed on, so the caller continues without the server.
QCoro::Task<> VpnService::_ensureFreeServer()
{
    std::exception_ptr failure;
    try {
        const auto isDeviceFree = [](const ConfigPtr &c) { return AppConfig::isDeviceFreeServer(c->link); };
        const auto deviceFree = std::find_if(_registry.configs.cbegin(), _registry.configs.cend(), isDeviceFree);
        const ConfigPtr current = selected();
        const bool selectionHidden = current && traitsOf(*current).hidden;
        if (deviceFree == _registry.configs.cend()) {
            const QList<VpnConfig> parsed = LinkParser::parseAll(AppConfig::builtInFreeLink(), std::nullopt, 1);
            if (parsed.isEmpty())
                co_return;
            const auto added = std::make_shared<VpnConfig>(parsed.first());
            _registry.configs.append(added);
            co_await _storage.saveConfigs(_registry.configs);
            // The selection moves only while not connected, and only when nothing or a hidden
            // entry is selected; a visible choice of the user is kept.
            if (_state != VpnState::connected && (!current || selectionHidden)) {
                _registry.selectedId = added->id;
                co_await _writeSelection();
            }
            // With the server already in the list, only a hidden selection is replaced; an empty
            // one stays empty.
            _notify();
        } else if (_state != VpnState::connected && selectionHidden) {
            _registry.selectedId = (*deviceFree)->id;
            co_await _writeSelection();
            _notify();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "Free server not added: " + errorText(failure);
}

void VpnService::_checkSessionLimit()
{
    if (_state != VpnState::connected || !_sessionStart)
        return;
    const SessionPolicy::Verdict verdict = SessionPolicy::check(*_sessionStart, _now(), _freeSession, _sessionWarned);
    if (verdict.end) {
        // The reason is set before the disconnect is launched, so it is there when listeners hear
        // of the state change.
        _disconnectReason = verdict.end;
        // Without a start time the next check returns at its first test, so a slow disconnect is
        // not launched a second time.
        _sessionStart.reset();
        launch(disconnect(), "Disconnect failed: ");
        return;
    }
    if (verdict.warn) {
        // Two flags with different lives: this one is passed to the next check as "already warned"
        // until extendSession clears it, while the pending one lasts until a screen takes it.
        _sessionWarned = true;
        _warningPending = true;
        _notify();
    }
    if (verdict.checkAccount)
        launch(_checkAccount(), "Account check failed: ");
}

// Stored plan figures may be old, so an expired or used-up plan is downloaded again before the
// connection is ended on its account.
QCoro::Task<> VpnService::_checkAccount()
{
    const SubscriptionPtr s = subscriptionOf(selected());
    if (!s || !isPlanSubscription(*s))
        co_return;
    if (!s->isExpired(_now()) && !s->isOutOfData())
        co_return;
    if (!SessionPolicy::accountCheckDue(_lastAccountCheck, _now()))
        co_return;
    // Stamped before the download, so a failed try counts towards the spacing too and a check
    // arriving meanwhile does not start another.
    _lastAccountCheck = _now();
    const QPointer<VpnService> self(this);
    bool refreshed = false;
    try {
        co_await refreshSubscription(s);
        refreshed = true;
    } catch (...) {
        // the connection stays; the next try comes after the spacing
    }
    if (!self)
        co_return;
    if (!refreshed || _state != VpnState::connected)
        co_return;
    // refreshSubscription updates the same object in place, so this second test sees the new
    // figures; a renewed plan keeps its connection.
    if (s->isExpired(_now()) || s->isOutOfData()) {
        _disconnectReason = DisconnectReason::accountEnded;
        co_await disconnect();
    }
}

void VpnService::_trackUsage(qint64 bytesPerSecond)
{
    const std::optional<QString> id = _registry.selectedId;
    // The meter is told whether an entry is selected and must give no sample when none is, because
    // `id` is dereferenced below.
    const auto sample = _usageMeter.tick(_now(), id.has_value(), bytesPerSecond);
    if (!sample)
        return;
    _usage.add(*id, sample->bytes, _now());
    // Counters grow in memory with each sample and are written only when the meter asks for it.
    if (sample->save)
        launch(_usage.save(), "Usage not saved: ");
}
