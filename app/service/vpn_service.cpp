#include "service/vpn_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "store/preference_store.h"

#include <QDebug>

VpnService &VpnService::instance()
{
    // never disposed; the engine finds the core and its data folder as the client does
    static auto *service = new VpnService(&PreferenceStore::shared(), DesktopEngine::Options{}, EngineOptionsAsGiven{});
    return *service;
}

namespace {

DesktopEngine::Options engineBesideStore(PreferenceStore *store, DesktopEngine::Options engine)
{
    // A test's service must not touch the user's data folder.
    if (engine.dataDir.isEmpty())
        engine.dataDir = store->folder();
    return engine;
}

} // namespace

VpnService::VpnService(PreferenceStore *store, QObject *parent, DesktopEngine::Options engine)
    : VpnService(store, engineBesideStore(store, std::move(engine)), EngineOptionsAsGiven{})
{
    setParent(parent);
}

VpnService::VpnService(PreferenceStore *store, DesktopEngine::Options engine, EngineOptionsAsGiven)
    : usage(store), _storage(store), _engine(std::move(engine))
{}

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

    // Engine start-up: core location, a stale core and proxy left by a crash, the core's version.
    try {
        _engineReady = co_await _engine.init();
        coreVersion = _engine.version;
        _engine.onExit = [this] { _onCoreExit(); };
    } catch (...) {
        qWarning().noquote() << "Desktop engine init failed: " + errorText(std::current_exception());
    }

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

QCoro::Task<> VpnService::_stopCore()
{
    co_await _engine.stop();
}

void VpnService::_onCoreExit()
{
    // No disconnect reason and the session clock untouched: nothing the service decided.
    _wantConnected = false;
    if (_tickTimer) {
        _tickTimer->stop();
        _tickTimer->deleteLater();
    }
    _tickTimer = nullptr;
    state = VpnState::disconnected;
    _notify();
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
