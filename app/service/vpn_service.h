#pragma once

#include "core/clock.h"
#include "core/errors.h"
#include "engine/desktop_engine.h"
#include "intake/subscription_service.h"
#include "models/data_plan.h"
#include "models/vpn_settings.h"
#include "service/connection_controller.h"
#include "service/latency_tester.h"
#include "service/server_registry.h"
#include "service/tunnel_watch.h"
#include "service/usage_meter.h"
#include "service/vpn_state.h"
#include "store/storage_service.h"
#include "store/usage_store.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class PreferenceStore;

// Periods of the service's timers. Tests shorten them or call the handlers directly.
struct VpnServiceTimings
{
    std::chrono::milliseconds tick{1000};
    std::chrono::milliseconds limitCheck{30'000};
    // After a disconnect, a state still disconnecting is set to disconnected this much later.
    std::chrono::milliseconds settleCheck{2000};
    // select waits up to `selectWaitRounds` times this long for a disconnect to finish.
    std::chrono::milliseconds selectWait{200};
    int selectWaitRounds = 20;
    // While connected, how often the tunnel is checked: while it works, and while the server
    // does not answer.
    TunnelWatch::Timings tunnel;
};

// What tests and benchmarks may replace; empty or null means the client's own.
struct VpnServiceEnvironment
{
    std::shared_ptr<Clock> clock;
    VpnServiceTimings timings;
    ConnectionController::Probes probes;
    // The tunnel check's connect to the server; empty means a real one. Its request through the
    // tunnel is `probes.proxied`.
    std::function<QCoro::Task<TunnelWatch::Failure>(QString host, int port)> reach;
    SubscriptionFetchLimits fetchLimits;
};

// The one connection service: owns the server entries, subscriptions, settings and usage
// counters and the connection, and notifies its listeners (changed()) after every change. The
// rules live in small parts (registry, session policy, usage meter, latency tester, connection
// controller); this class ties them to the store, the timers and the screens.
class VpnService : public QObject
{
    Q_OBJECT

public:
    using Timings = VpnServiceTimings;
    using Environment = VpnServiceEnvironment;

    static VpnService &instance();
    // For tests: a service over a store of its own. The client uses instance() only. Unless
    // `engine` names another folder, the engine keeps its files in the store's folder.
    explicit VpnService(PreferenceStore *store, QObject *parent = nullptr, DesktopEngine::Options engine = {},
                        Environment environment = {});
    ~VpnService() override;

    // Start-up and lifetime.
    QCoro::Task<> init();
    const VpnSettings &settings() const { return _settings; }
    // Takes the user's settings, stores them and notifies.
    QCoro::Task<> saveSettings(VpnSettings settings);
    // Stops the core, restores the system proxy and writes the usage counters; awaited before
    // the application exits.
    QCoro::Task<> shutdown();

    // Records, in stored order.
    const QList<ConfigPtr> &configs() const { return _registry.configs; }
    const QList<SubscriptionPtr> &subscriptions() const { return _registry.subscriptions; }
    VpnState state() const { return _state; }
    const QString &coreVersion() const { return _coreVersion; }
    const UsageStore &usage() const { return _usage; }

    // The connection.
    // The user's connect control: ends a running or starting connection, else connects.
    QCoro::Task<> toggle();
    QCoro::Task<> connect();
    QCoro::Task<> disconnect();
    // True when selecting ended a running or wanted connection.
    QCoro::Task<bool> select(ConfigPtr config);
    std::optional<DisconnectReason> takeDisconnectReason();
    // The reason without taking it, for the desktop notice that goes with the screens' bar.
    std::optional<DisconnectReason> disconnectReason() const { return _disconnectReason; }
    // Set when the user ends the connection (toggle), cleared when a connection starts: an end the
    // user did not ask for is worth telling about.
    bool userEnded() const { return _userEnded; }
    // "hh:mm:ss" of the running core, "00:00:00" when none runs.
    QString statusDuration() const;
    qint64 uploadSpeed() const;
    qint64 downloadSpeed() const;
    bool coreRunning() const;
    // How the core ended when it stopped on its own while connected (the coreStopped reason).
    std::optional<DesktopEngine::CoreExit> lastCoreExit() const { return _coreExit; }
    // Whether the connected tunnel carries traffic, and why not when the server does not answer.
    TunnelWatch::Health tunnelHealth() const { return _tunnel.health(); }
    TunnelWatch::Failure tunnelFailure() const { return _tunnel.failure(); }

    // Servers and subscriptions.
    ConfigPtr selected() const { return _registry.selected(); }
    std::optional<QString> selectedId() const { return _registry.selectedId; }
    // The entries the screens list: all but the hidden free servers.
    QList<ConfigPtr> listedConfigs() const { return _registry.listedConfigs(); }
    int listedCount() const { return _registry.listedCount(); }
    // Hidden, free, locked, own: kept per entry, so lists of many servers need not search every
    // link on every read.
    ServerTraits traitsOf(const VpnConfig &config) const { return _registry.traitsOf(config); }
    // Free, locked free, own, plan or third party; none of these for no entry (third party).
    ServerKind kindOf(const ConfigPtr &config) const;
    QList<ConfigPtr> configsOf(const Subscription &subscription) const { return _registry.configsOf(subscription); }
    SubscriptionPtr subscriptionOf(const ConfigPtr &config) const { return _registry.subscriptionOf(config); }
    // Ids of the subscriptions being downloaded.
    const QSet<QString> &refreshing() const { return _refreshing; }
    // Fails with VpnException "No valid VPN link found" or AlreadyAddedException.
    QCoro::Task<int> importText(QString text);
    QCoro::Task<int> addSubscription(QString url);
    QCoro::Task<int> refreshSubscription(SubscriptionPtr subscription);
    QCoro::Task<> removeSubscription(SubscriptionPtr subscription);
    QCoro::Task<> removeConfig(ConfigPtr config);
    QCoro::Task<> renameConfig(ConfigPtr config, QString name);

    // Plans, free servers and session limits.
    bool isFreeSelected() const;
    std::chrono::milliseconds freeRemaining() const;
    void extendSession();
    bool takeSessionWarning();
    static bool isPlanSubscription(const Subscription &subscription);
    SubscriptionPtr activeSubscription() const;

    // Latency.
    bool pinging() const { return _latency.pinging(); }
    int pingDone() const { return _latency.done(); }
    int pingTotal() const { return _latency.total(); }
    const QSet<QString> &pingPending() const { return _latency.pending(); }
    // One latency run over `only`, or over every listed entry.
    QCoro::Task<> pingAll(std::optional<QList<ConfigPtr>> only = std::nullopt);
    void cancelPing() { _latency.cancel(); }
    void autoPing();
    QCoro::Task<ConfigPtr> selectFastest();
    QCoro::Task<int> pingConnected();

    // Read-only views for tests.
    std::optional<QString> corePath() const { return _connection.corePath(); }
    bool tickRunning() const { return _tickTimer != nullptr; }
    int tunnelChecks() const { return _tunnel.checks(); }
    std::optional<QDateTime> sessionStart() const { return _sessionStart; }
    const Timings &timings() const { return _timings; }

Q_SIGNALS:
    void changed();
    // Start-up has run to its end (also when it failed); a second `init` waits for it.
    void initFinished();

private:
    struct EngineOptionsAsGiven
    {
    };
    VpnService(PreferenceStore *store, DesktopEngine::Options engine, Environment environment, EngineOptionsAsGiven);

    void _notify() { Q_EMIT changed(); }
    QDateTime _now() const { return _clock->now(); }
    void _setState(VpnState state);

    // Stops the core (restoring the proxy) and writes the usage counters.
    QCoro::Task<> _stopCore();
    QCoro::Task<> _connectDesktop(ConfigPtr config);
    // Asks the engine to stop although nothing runs, at most once per 1.5 s; true when it did.
    bool _forceStop();
    // The one-second tick while connected: usage, limits, and a notification for the timer.
    void _tick();
    void _stopTick();
    // The core ended on its own while starting or connected.
    void _onCoreExit();
    // The base configuration document for an entry, with the user's DNS servers and sniffing.
    // Throws when the link does not convert.
    QString _buildConfig(const VpnConfig &config) const;

    QCoro::Task<> _writeSelection();
    QCoro::Task<> _refreshGuarded(SubscriptionPtr subscription);
    QCoro::Task<> _selectImported(ConfigPtr config);
    QCoro::Task<> _autoUpdateSubscriptions();
    QCoro::Task<> _persist();

    QCoro::Task<> _ensureFreeServer();
    void _checkSessionLimit();
    QCoro::Task<> _checkAccount();
    void _trackUsage(qint64 bytesPerSecond);

    QCoro::Task<int> _delayOf(ConfigPtr config);
    QCoro::Task<> _retrySelectedIfTimedOut();

    VpnSettings _settings;
    VpnState _state = VpnState::disconnected;
    QString _coreVersion;
    UsageStore _usage;
    bool _userEnded = false;

    std::shared_ptr<Clock> _clock;
    Timings _timings;
    SubscriptionFetchLimits _fetchLimits;
    StorageService _storage;
    ServerRegistry _registry;
    ConnectionController _connection;
    LatencyTester _latency;
    TunnelWatch _tunnel;
    UsageMeter _usageMeter;
    QSet<QString> _refreshing;
    bool _initialized = false;
    bool _initDone = false;
    bool _engineReady = false;
    bool _wantConnected = false;
    std::optional<QDateTime> _sessionStart;
    bool _freeSession = false;
    QPointer<QTimer> _checkTimer;
    bool _sessionWarned = false;
    bool _warningPending = false;
    std::optional<DisconnectReason> _disconnectReason;
    std::optional<DesktopEngine::CoreExit> _coreExit;
    std::optional<QDateTime> _lastAccountCheck;
    QPointer<QTimer> _tickTimer;
};
