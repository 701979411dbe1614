#include "service/vpn_service.h"

#include "core/errors.h"
#include "core/signal_or_gone.h"
#include "core/tasks.h"
#include "service/core_document.h"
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
    : _usage(store), _clock(environment.clock ? environment.clock : Clock::system()), _timings(environment.timings),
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
    // Each wait below may outlive the service (a test's, or the process ending): after it, a
    // service that has gone is not touched again.
    const QPointer<VpnService> self(this);
    if (_initialized) {
        // A caller that comes while start-up runs gets a service that is ready, not a half-loaded
        // one; when the service goes first, the wait ends with it.
        if (!_initDone)
            co_await SignalOrGone(this, &VpnService::initFinished);
        co_return;
    }
    _initialized = true;
    const auto finished = qScopeGuard([this, &self] {
        if (!self)
            return;
        _initDone = true;
        Q_EMIT initFinished();
    });

    co_await _storage.init();
    if (!self)
        co_return;

    _registry.configs = _storage.loadConfigs();
    _registry.subscriptions = _storage.loadSubscriptions();
    QStringList problems;
    _settings = VpnSettings::fromJson(_storage.loadSettings(), &problems);
    if (!problems.isEmpty())
        qWarning().noquote() << "Stored settings of the wrong type, defaults used:"
                             << problems.join(QStringLiteral(", "));
    _registry.selectedId = _storage.selectedId();
    // In memory only: the store is rewritten when the user or the service selects again.
    _registry.fallBackToFirstListed();

    // Engine start-up: core location, a stale core and proxy left by a crash, the core's version.
    try {
        const bool ready = co_await _connection.init();
        if (!self)
            co_return;
        _engineReady = ready;
        _coreVersion = _connection.version();
        _connection.setOnExit([this] { _onCoreExit(); });
    } catch (...) {
        qWarning().noquote() << "Desktop engine init failed: " + errorText(std::current_exception());
    }

    if (!_storage.firstRunDone())
        co_await _storage.setFirstRunDone();
    if (!self)
        co_return;

    if (_settings.autoUpdateSubs)
        launch(_autoUpdateSubscriptions(), "Automatic subscription update failed: ");

    co_await _ensureFreeServer();
    if (!self)
        co_return;
    co_await _usage.load();
    if (!self)
        co_return;

    if (_checkTimer)
        _checkTimer->deleteLater();
    _checkTimer = new QTimer(this);
    _checkTimer->setInterval(_timings.limitCheck);
    QObject::connect(_checkTimer, &QTimer::timeout, this, &VpnService::_checkSessionLimit);
    _checkTimer->start();

    _notify();

    launch(_retrySelectedIfTimedOut(), "Latency retry failed: ");
}

QCoro::Task<> VpnService::saveSettings(VpnSettings settings)
{
    _settings = std::move(settings);
    co_await _storage.saveSettings(_settings.toJson());
    _notify();
}

QCoro::Task<> VpnService::shutdown()
{
    co_await _stopCore();
}

QString VpnService::_buildConfig(const VpnConfig &config) const
{
    return CoreDocument::base(config, _settings);
}

QCoro::Task<> VpnService::_stopCore()
{
    // Nothing to watch once the core is stopped.
    _tunnel.stop();
    co_await _connection.stop();
    // The periodic save runs every 30 samples; what came after it is written here.
    co_await _usage.save();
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
    _userEnded = _state == VpnState::connected || _state == VpnState::connecting;
    if (_userEnded)
        co_await disconnect();
    else
        co_await connect();
}

QCoro::Task<> VpnService::connect()
{
    const ConfigPtr config = selected();
    if (!config)
        throw VpnException(QStringLiteral("Please add or select a server first"));
    if (_state == VpnState::connecting || _state == VpnState::disconnecting)
        co_return;
    co_await _connectDesktop(config);
}

QCoro::Task<> VpnService::_connectDesktop(ConfigPtr config)
{
    if (!_engineReady)
        throw VpnException(QStringLiteral("xray.exe not found. Run tools\\fetch_xray.ps1, then rebuild the app."));
    _wantConnected = true;
    _userEnded = false;
    _state = VpnState::connecting;
    _notify();

    const QPointer<VpnService> self(this);
    std::exception_ptr failure;
    try {
        const QString document = _buildConfig(*config);
        co_await _connection.start(document, _settings.bypassLan);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _wantConnected = false;
        _state = VpnState::disconnected;
        _notify();
        throw VpnException(QStringLiteral("Failed to start: ") + errorText(failure));
    }

    if (!_wantConnected) {
        // A disconnect came while the engine was still starting and found nothing to stop yet:
        // the core must not stay up behind the user's back. This start counts as stopped.
        co_await _connection.stop();
        if (_state != VpnState::disconnecting) {
            _state = VpnState::disconnected;
            _notify();
        }
        throw VpnException(QStringLiteral("Failed to start: Core did not start"));
    }

    _state = VpnState::connected;
    _coreExit.reset();
    // The core's port answers; whether the server behind it does is the tunnel check's to find.
    _tunnel.start(config->address, config->port, _settings.pingUrl);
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
    if (_state != VpnState::connected)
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
    if (_state == VpnState::disconnected) {
        _forceStop();
        co_return;
    }
    _state = VpnState::disconnecting;
    _notify();

    const QPointer<VpnService> self(this);
    std::exception_ptr failure;
    try {
        co_await _stopCore();
        if (!self)
            co_return;
        _stopTick();
        _state = VpnState::disconnected;
        _notify();
    } catch (...) {
        failure = std::current_exception();
    }
    // A stop that failed or never came back must not leave the screens disconnecting for good.
    QTimer::singleShot(_timings.settleCheck, this, [this] {
        if (_state == VpnState::disconnecting) {
            _state = VpnState::disconnected;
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
    if (_state == VpnState::connecting || _state == VpnState::disconnecting)
        co_return false;
    const bool changedSelection = config->id != _registry.selectedId;
    _registry.selectedId = config->id;
    co_await _storage.setSelectedId(_registry.selectedId);
    _notify();
    if (!changedSelection || (_state == VpnState::disconnected && !_wantConnected))
        co_return false;

    const QPointer<VpnService> self(this);
    co_await disconnect();
    for (int i = 0; self && i < _timings.selectWaitRounds && _state != VpnState::disconnected; ++i)
        co_await QCoro::sleepFor(_timings.selectWait);
    if (!self)
        co_return true;
    if (_state != VpnState::disconnected) {
        _state = VpnState::disconnected;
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
    if (_state == VpnState::connecting)
        return;
    // Not the service's decision, but the user is told why the connection ended, with what the
    // core said last, so that the problem can be reported.
    if (_state == VpnState::connected) {
        _disconnectReason = DisconnectReason::coreStopped;
        _coreExit = _connection.lastExit();
    }
    _tunnel.stop();
    _wantConnected = false;
    _stopTick();
    _state = VpnState::disconnected;
    _notify();
    launch(_usage.save(), "Usage not saved: ");
}
