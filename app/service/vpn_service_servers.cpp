// VpnService: the server list and the subscriptions.

#include "core/import_limit.h"
#include "core/new_id.h"
#include "intake/link_parser.h"
#include "service/auto_update_policy.h"
#include "service/vpn_service.h"

#include <QUrl>

QCoro::Task<> VpnService::_persist()
{
    co_await _storage.saveConfigs(_registry.configs);
    co_await _storage.saveSubscriptions(_registry.subscriptions);
}

QCoro::Task<> VpnService::_writeSelection()
{
    co_await _storage.setSelectedId(_registry.selectedId);
}

// A UTF-16 unit takes at most three bytes in UTF-8, so text of up to a third of the cap cannot
// exceed it and is not encoded just to be measured. A subscription address goes on to
// addSubscription; other text is searched for server links.
QCoro::Task<int> VpnService::importText(QString text)
{
    // One cap for every text, as for a subscription's body; 5 MB of text is parsed in well under a second.
    if (text.size() > ImportLimit::bytes ||
        (text.size() > ImportLimit::bytes / 3 && text.toUtf8().size() > ImportLimit::bytes))
        throw VpnException(ImportLimit::tooLargeText());
    text = text.trimmed();
    if (LinkParser::isSubscriptionUrl(text))
        co_return co_await addSubscription(text);

    QList<VpnConfig> parsed = LinkParser::parseAll(text);
    // Hidden servers are dropped before the empty test, so text holding nothing else is treated
    // like text without a usable link.
    parsed.removeIf([](const VpnConfig &c) { return ServerTraits::of(c).hidden; });
    if (parsed.isEmpty()) {
        // A link the client recognised but cannot connect to says why (an option the core does
        // not support, say) instead of claiming there was no link at all.
        for (const QString &link : LinkParser::extractLinks(text)) {
            // The first link with a specific reason decides the message; "url is invalid" is
            // passed over because it says no more than the general message below.
            const std::optional<QString> reason = LinkParser::refusalReason(link);
            if (reason && *reason != QLatin1String("url is invalid"))
                throw VpnException(*reason);
        }
        throw VpnException(QStringLiteral("No valid VPN link found"));
    }

    const QList<ConfigPtr> fresh = _registry.appendFresh(parsed);
    if (!fresh.isEmpty()) {
        co_await _storage.saveConfigs(_registry.configs);
        co_await _selectImported(fresh.first());
        _notify();
        co_return int(fresh.size());
    }
    // Nothing was new, yet the entry already stored for the first link is selected before the
    // exception. Callers must not take AlreadyAddedException to mean that nothing changed.
    if (const ConfigPtr existing = _registry.firstWithLink(parsed.first().link))
        co_await _selectImported(existing);
    throw AlreadyAddedException();
}

QCoro::Task<> VpnService::_selectImported(ConfigPtr config)
{
    if (_state == VpnState::connecting || _state == VpnState::disconnecting) {
        // A connection is changing: take the entry only when nothing is selected, quietly.
        if (!_registry.selectedId) {
            _registry.selectedId = config->id;
            co_await _writeSelection();
        }
        co_return;
    }
    // In a settled state the import goes through the same select as a user's choice, with its
    // effects on a running connection.
    co_await select(config);
}

QCoro::Task<int> VpnService::addSubscription(QString url)
{
    url = url.trimmed();
    // A known address refreshes its subscription instead of adding a second one.
    if (const SubscriptionPtr existing = _registry.subscriptionWithUrl(url))
        co_return co_await refreshSubscription(existing);

    auto subscription = std::make_shared<Subscription>();
    subscription->id = newId();
    const QUrl parsedUrl(url, QUrl::StrictMode);
    const QString host = parsedUrl.isValid() ? parsedUrl.host().toLower() : QString();
    subscription->name = host.isEmpty() ? QStringLiteral("Subscription") : host;
    subscription->url = url;

    // The id is marked before the subscription is in the registry, so listeners can show the
    // download; every path on which the service survives must remove it again.
    _refreshing.insert(subscription->id);
    _notify();
    const QPointer<VpnService> self(this);
    std::exception_ptr failure;
    int count = 0;
    try {
        const SubscriptionFetchResult result = co_await SubscriptionService::fetch(url, subscription->id, _fetchLimits);
        if (!self)
            co_return 0;
        SubscriptionService::applyInfo(*subscription, result);
        subscription->updatedAt = _now();
        // Added only after the fetch has succeeded, so a failed download leaves no empty
        // subscription behind.
        _registry.subscriptions.append(subscription);
        const qsizetype first = _registry.configs.size();
        for (const VpnConfig &config : result.configs)
            _registry.configs.append(std::make_shared<VpnConfig>(config));
        co_await _persist();
        if (!result.configs.isEmpty())
            co_await _selectImported(_registry.configs.at(first));
        count = int(result.configs.size());
    } catch (...) {
        // The exception is held until the mark is removed and listeners are told, then thrown
        // again for the caller. Without this a failed download would show as running for good.
        failure = std::current_exception();
    }
    // If the service is gone there is nothing to clean up, and a held failure is dropped with it.
    if (!self)
        co_return 0;
    _refreshing.remove(subscription->id);
    _notify();
    if (failure)
        std::rethrow_exception(failure);
    co_return count;
}

QCoro::Task<int> VpnService::refreshSubscription(SubscriptionPtr subscription)
{
    if (!subscription)
        co_return 0;
    _refreshing.insert(subscription->id);
    _notify();
    const QPointer<VpnService> self(this);
    std::exception_ptr failure;
    int count = 0;
    try {
        // Nothing changes before the download has succeeded: a failure leaves all as it was.
        const SubscriptionFetchResult result =
            co_await SubscriptionService::fetch(subscription->url, subscription->id, _fetchLimits);
        if (!self)
            co_return 0;
        // Counts the downloaded entries, and is returned even when the subscription was removed
        // meanwhile and nothing was stored.
        count = int(result.configs.size());
        // Removed while downloading: its entries must not come back without it.
        if (_registry.contains(*subscription)) {
            SubscriptionService::applyInfo(*subscription, result);
            subscription->updatedAt = _now();
            const ConfigPtr current = selected();
            // The link is copied out before the entries are replaced, since the registry needs the
            // selection as it was before the change.
            const std::optional<QString> selectedLink = current ? std::optional<QString>(current->link) : std::nullopt;
            // A true result means the selection has to be stored again; it is written before the
            // lists.
            if (_registry.replaceEntriesOf(*subscription, result.configs, selectedLink))
                co_await _writeSelection();
            co_await _persist();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return 0;
    _refreshing.remove(subscription->id);
    _notify();
    if (failure)
        std::rethrow_exception(failure);
    co_return count;
}

// Swallows the failure so that one unreachable subscription does not stop _autoUpdateSubscriptions
// from reaching the next.
QCoro::Task<> VpnService::_refreshGuarded(SubscriptionPtr subscription)
{
    try {
        co_await refreshSubscription(std::move(subscription));
    } catch (...) {
        // an automatic update that fails is retried at the next start
    }
}

QCoro::Task<> VpnService::_autoUpdateSubscriptions()
{
    const QPointer<VpnService> self(this);
    // Iterates over a copy, because the list in the registry may change while a refresh is
    // awaited, which would invalidate the loop's iterators. The downloads run one after another.
    const QList<SubscriptionPtr> all = _registry.subscriptions;
    for (const SubscriptionPtr &subscription : all) {
        // Tested on each round, since the service may have gone during the previous refresh, and
        // the due test reads its clock.
        if (!self)
            co_return;
        if (AutoUpdatePolicy::isDue(subscription->updatedAt, _now()))
            co_await _refreshGuarded(subscription);
    }
}

QCoro::Task<> VpnService::removeSubscription(SubscriptionPtr subscription)
{
    if (!subscription)
        co_return;
    const SubscriptionPtr ofSelected = subscriptionOf(selected());
    // The connection is ended while its entry is still in the registry. Removing a subscription
    // that does not hold the selected entry leaves the connection running.
    if (ofSelected && ofSelected->id == subscription->id && _state == VpnState::connected)
        co_await disconnect();
    // The selection is written only when the registry reports that the removal changed it; the
    // lists are written in any case.
    if (_registry.removeSubscription(subscription->id))
        co_await _writeSelection();
    co_await _persist();
    _notify();
}

QCoro::Task<> VpnService::removeConfig(ConfigPtr config)
{
    if (!config)
        co_return;
    // With nothing selected the comparison is false, so no disconnect takes place.
    if (config->id == _registry.selectedId && _state == VpnState::connected)
        co_await disconnect();
    if (_registry.removeConfig(config->id))
        co_await _writeSelection();
    co_await _storage.saveConfigs(_registry.configs);
    _notify();
}

QCoro::Task<> VpnService::renameConfig(ConfigPtr config, QString name)
{
    if (!config)
        co_return;
    name = name.trimmed();
    // A blank name or a locked entry is ignored without an error, and listeners are not notified.
    if (name.isEmpty() || traitsOf(*config).locked)
        co_return;
    // Changes the shared entry itself, so the list saved next already carries the new name.
    config->name = name;
    co_await _storage.saveConfigs(_registry.configs);
    _notify();
}
