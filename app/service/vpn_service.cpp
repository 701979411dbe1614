#include "service/vpn_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/tasks.h"
#include "store/preference_store.h"

#include <QDebug>
#include <QScopeGuard>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

VpnService &VpnService::instance()
{
    // never disposed; the engine finds the core and its data folder as the client does
    static auto *service =
        new VpnService(&PreferenceStore::shared(), DesktopEngine::Options{}, Environment{}, EngineOptionsAsGiven{});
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

VpnService::VpnService(PreferenceStore *store, QObject *parent, DesktopEngine::Options engine, Environment environment)
    : VpnService(store, engineBesideStore(store, std::move(engine)), std::move(environment), EngineOptionsAsGiven{})
{
    setParent(parent);
}

VpnService::VpnService(PreferenceStore *store, DesktopEngine::Options engine, Environment environment,
                       EngineOptionsAsGiven)
    : configs(_registry.configs), subscriptions(_registry.subscriptions), usage(store),
      _clock(environment.clock ? environment.clock : Clock::system()), _timings(environment.timings),
      _fetchLimits(environment.fetchLimits), _storage(store),
      _connection(std::move(engine), std::move(environment.probes), _clock),
      _tunnel({[this](QString url) { return _connection.proxiedDelay(std::move(url)); }, std::move(environment.reach)},
              _timings.tunnel)
{
    QObject::connect(&_tunnel, &TunnelWatch::changed, this, &VpnService::_notify);
}

VpnService::~VpnService() = default;

QCoro::Task<> VpnService::init()
{
    if (_initialized) {
        // A caller that comes while start-up runs gets a service that is ready, not a half-loaded one.
        if (!_initDone)
            co_await qCoro(this, &VpnService::initFinished);
        co_return;
    }
    _initialized = true;
    const auto finished = qScopeGuard([this] {
        _initDone = true;
        Q_EMIT initFinished();
    });

    co_await _storage.init();

    _registry.configs = _storage.loadConfigs();
    _registry.subscriptions = _storage.loadSubscriptions();
    QStringList problems;
    settings = VpnSettings::fromJson(_storage.loadSettings(), &problems);
    if (!problems.isEmpty())
        qWarning().noquote() << "Stored settings of the wrong type, defaults used:"
                             << problems.join(QStringLiteral(", "));
    _registry.selectedId = _storage.selectedId();
    // In memory only: the store is rewritten when the user or the service selects again.
    _registry.fallBackToFirstListed();

    // Engine start-up: core location, a stale core and proxy left by a crash, the core's version.
    try {
        _engineReady = co_await _connection.init();
        coreVersion = _connection.version();
        _connection.setOnExit([this] { _onCoreExit(); });
    } catch (...) {
        qWarning().noquote() << "Desktop engine init failed: " + errorText(std::current_exception());
    }

    if (!_storage.firstRunDone())
        co_await _storage.setFirstRunDone();

    if (settings.autoUpdateSubs)
        launch(_autoUpdateSubscriptions(), "Automatic subscription update failed: ");

    co_await _ensureFreeServer();
    co_await usage.load();

    if (_checkTimer)
        _checkTimer->deleteLater();
    _checkTimer = new QTimer(this);
    _checkTimer->setInterval(_timings.limitCheck);
    QObject::connect(_checkTimer, &QTimer::timeout, this, &VpnService::_checkSessionLimit);
    _checkTimer->start();

    _notify();

    launch(_retrySelectedIfTimedOut(), "Latency retry failed: ");
}

QCoro::Task<> VpnService::saveSettings()
{
    co_await _storage.saveSettings(settings.toJson());
    _notify();
}

QCoro::Task<> VpnService::_stopCore()
{
    // Nothing to watch once the core is stopped.
    _tunnel.stop();
    co_await _connection.stop();
    // The periodic save runs every 30 samples; what came after it is written here.
    co_await usage.save();
}

// ---- connection -------------------------------------------------------------------------------

QString VpnService::statusDuration() const
{
    return _connection.duration();
}
qint64 VpnService::uploadSpeed() const
{
    return _connection.uploadSpeed();
}
qint64 VpnService::downloadSpeed() const
{
    return _connection.downloadSpeed();
}
bool VpnService::coreRunning() const
{
    return _connection.isRunning();
}

QCoro::Task<> VpnService::toggle()
{
    if (state == VpnState::connected || state == VpnState::connecting)
        co_await disconnect();
    else
        co_await connect();
}

QCoro::Task<> VpnService::connect()
{
    const ConfigPtr config = selected();
    if (!config)
        throw VpnException(QStringLiteral("Please add or select a server first"));
    if (state == VpnState::connecting || state == VpnState::disconnecting)
        co_return;
    co_await _connectDesktop(config);
}

QCoro::Task<> VpnService::_connectDesktop(ConfigPtr config)
{
    if (!_engineReady)
        throw VpnException(QStringLiteral("xray.exe not found. Run tools\\fetch_xray.ps1, then rebuild the app."));
    _wantConnected = true;
    state = VpnState::connecting;
    _notify();

    std::exception_ptr failure;
    try {
        const QString document = _buildConfig(*config);
        co_await _connection.start(document, settings.bypassLan);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _wantConnected = false;
        state = VpnState::disconnected;
        _notify();
        throw VpnException(QStringLiteral("Failed to start: ") + errorText(failure));
    }

    if (!_wantConnected) {
        // A disconnect came while the engine was still starting and found nothing to stop yet:
        // the core must not stay up behind the user's back. This start counts as stopped.
        co_await _connection.stop();
        if (state != VpnState::disconnecting) {
            state = VpnState::disconnected;
            _notify();
        }
        throw VpnException(QStringLiteral("Failed to start: Core did not start"));
    }

    state = VpnState::connected;
    _coreExit.reset();
    // The core's port answers; whether the server behind it does is the tunnel check's to find.
    _tunnel.start(config->address, config->port, settings.pingUrl);
    _sessionStart = _now();
    _sessionWarned = false;
    _freeSession = isFreeSelected();
    _usageMeter.restart();
    _stopTick();
    _tickTimer = new QTimer(this);
    _tickTimer->setInterval(_timings.tick);
    QObject::connect(_tickTimer, &QTimer::timeout, this, &VpnService::_tick);
    _tickTimer->start();
    _notify();
}

void VpnService::_tick()
{
    if (state != VpnState::connected)
        return;
    _trackUsage(downloadSpeed() + uploadSpeed());
    _checkSessionLimit();
    _notify();
}

void VpnService::_stopTick()
{
    if (_tickTimer) {
        _tickTimer->stop();
        _tickTimer->deleteLater();
    }
    _tickTimer = nullptr;
}

QCoro::Task<> VpnService::disconnect()
{
    _wantConnected = false;
    _sessionStart.reset();
    _tunnel.stop();
    if (state == VpnState::disconnected) {
        _forceStop();
        co_return;
    }
    state = VpnState::disconnecting;
    _notify();

    std::exception_ptr failure;
    try {
        co_await _stopCore();
        _stopTick();
        state = VpnState::disconnected;
        _notify();
    } catch (...) {
        failure = std::current_exception();
    }
    // A stop that failed or never came back must not leave the screens disconnecting for good.
    QTimer::singleShot(_timings.settleCheck, this, [this] {
        if (state == VpnState::disconnecting) {
            state = VpnState::disconnected;
            _notify();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

bool VpnService::_forceStop()
{
    return _connection.forceStop();
}

QCoro::Task<bool> VpnService::select(ConfigPtr config)
{
    if (!config)
        co_return false;
    if (state == VpnState::connecting || state == VpnState::disconnecting)
        co_return false;
    const bool changedSelection = config->id != _registry.selectedId;
    _registry.selectedId = config->id;
    co_await _storage.setSelectedId(_registry.selectedId);
    _notify();
    if (!changedSelection || (state == VpnState::disconnected && !_wantConnected))
        co_return false;

    co_await disconnect();
    for (int i = 0; i < _timings.selectWaitRounds && state != VpnState::disconnected; ++i)
        co_await QCoro::sleepFor(_timings.selectWait);
    if (state != VpnState::disconnected) {
        state = VpnState::disconnected;
        _notify();
    }
    co_return true;
}

std::optional<DisconnectReason> VpnService::takeDisconnectReason()
{
    return std::exchange(_disconnectReason, std::nullopt);
}

void VpnService::_onCoreExit()
{
    // A core that dies while starting makes the pending start fail, and that failure puts the
    // state back; flipping it here would let a second connect overlap the first.
    if (state == VpnState::connecting)
        return;
    // Not the service's decision, but the user is told why the connection ended, with what the
    // core said last, so that the problem can be reported.
    if (state == VpnState::connected) {
        _disconnectReason = DisconnectReason::coreStopped;
        _coreExit = _connection.lastExit();
    }
    _tunnel.stop();
    _wantConnected = false;
    _stopTick();
    state = VpnState::disconnected;
    _notify();
    launch(usage.save(), "Usage not saved: ");
}
