#include "vpn_service.h"

#include "core/app_config.h"
#include "preference_store.h"

#include <QDebug>

VpnService &VpnService::instance()
{
    static auto *service = new VpnService(&PreferenceStore::shared()); // never disposed
    return *service;
}

VpnService::VpnService(PreferenceStore *store, QObject *parent) : QObject(parent), usage(store), _storage(store) {}

VpnService::~VpnService() = default;

ConfigPtr VpnService::selected() const
{
    if (!_selectedId)
        return nullptr;
    for (const ConfigPtr &config : configs)
        if (config->id == *_selectedId)
            return config;
    return nullptr;
}

QList<ConfigPtr> VpnService::listedConfigs() const
{
    QList<ConfigPtr> listed;
    listed.reserve(configs.size());
    for (const ConfigPtr &config : configs)
        if (!AppConfig::isHiddenFreeServer(config->link))
            listed.append(config);
    return listed;
}

QCoro::Task<> VpnService::init()
{
    if (_initialized)
        co_return;
    _initialized = true;

    co_await _storage.init();

    configs = _storage.loadConfigs();
    subscriptions = _storage.loadSubscriptions();
    QStringList problems;
    settings = VpnSettings::fromJson(_storage.loadSettings(), &problems);
    if (!problems.isEmpty())
        qWarning().noquote() << "Stored settings of the wrong type, defaults used:" << problems.join(QStringLiteral(", "));
    _selectedId = _storage.selectedId();

    // A selection whose entry is gone falls back to the first listed entry, in memory only: the
    // store is rewritten when the user or the service selects again.
    if (!selected()) {
        const QList<ConfigPtr> listed = listedConfigs();
        if (!listed.isEmpty())
            _selectedId = listed.first()->id;
    }

    // Engine start-up (core location, stale core and proxy clean-up, core version) goes here.

    if (!_storage.firstRunDone())
        co_await _storage.setFirstRunDone();

    // The automatic subscription update and the built-in free server go here.

    co_await usage.load();

    if (_checkTimer)
        _checkTimer->deleteLater();
    _checkTimer = new QTimer(this);
    _checkTimer->setInterval(30'000);
    connect(_checkTimer, &QTimer::timeout, this, &VpnService::_checkSessionLimit);
    _checkTimer->start();

    _notify();

    // The latency retry of the selected entry starts here.
}

QCoro::Task<> VpnService::saveSettings()
{
    co_await _storage.saveSettings(settings.toJson());
    _notify();
}

void VpnService::_checkSessionLimit()
{
    if (state != VpnState::connected || !_sessionStart)
        return;
    // Session limits are enforced here once connections exist.
}
