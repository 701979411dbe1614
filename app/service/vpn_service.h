#pragma once

#include "engine/desktop_engine.h"
#include "models/vpn_settings.h"
#include "store/storage_service.h"
#include "store/usage_store.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class PreferenceStore;

enum class VpnState { disconnected, connecting, connected, disconnecting };
enum class DisconnectReason { sessionLimit, freeTimeUp, accountEnded };

// The one connection service: owns the server entries, subscriptions, settings and usage
// counters, and notifies its listeners (changed()) after every change.
class VpnService : public QObject
{
    Q_OBJECT

public:
    static VpnService &instance();
    // For tests: a service over a store of its own. The client uses instance() only. Unless
    // `engine` names another folder, the engine keeps its files in the store's folder.
    explicit VpnService(PreferenceStore *store, QObject *parent = nullptr, DesktopEngine::Options engine = {});
    ~VpnService() override;

    QCoro::Task<> init();
    QCoro::Task<> saveSettings();
    // Stops the core and restores the system proxy; awaited before the application exits.
    QCoro::Task<> _stopCore();

    // The core engine: the connection operations drive it, screens read its rates.
    DesktopEngine &engine() { return _engine; }
    qint64 uploadSpeed() const { return _engine.uploadSpeed; }
    qint64 downloadSpeed() const { return _engine.downloadSpeed; }

    // Records, in stored order.
    QList<ConfigPtr> configs;
    QList<SubscriptionPtr> subscriptions;
    VpnSettings settings;
    VpnState state = VpnState::disconnected;
    bool pinging = false;
    QSet<QString> refreshing;
    QString coreVersion;
    UsageStore usage;
    int pingDone = 0;
    int pingTotal = 0;
    QSet<QString> pingPending;

    ConfigPtr selected() const;
    std::optional<QString> selectedId() const { return _selectedId; }
    // The entries the screens list: all but the hidden free servers.
    QList<ConfigPtr> listedConfigs() const;

    // The base configuration document for an entry, with the user's DNS servers and sniffing.
    // Throws when the link does not convert.
    QString _buildConfig(const VpnConfig &config) const;

Q_SIGNALS:
    void changed();

private:
    struct EngineOptionsAsGiven
    {
    };
    VpnService(PreferenceStore *store, DesktopEngine::Options engine, EngineOptionsAsGiven);

    void _notify() { Q_EMIT changed(); }
    void _checkSessionLimit();
    // The core ended on its own while starting or connected.
    void _onCoreExit();

    StorageService _storage;
    bool _initialized = false;
    bool _engineReady = false;
    std::optional<QString> _selectedId;
    bool _wantConnected = false;
    std::optional<QDateTime> _sessionStart;
    bool _freeSession = false;
    QPointer<QTimer> _checkTimer;
    bool _sessionWarned = false;
    bool _warningPending = false;
    std::optional<DisconnectReason> _disconnectReason;
    std::optional<QDateTime> _lastAccountCheck;
    std::optional<QDateTime> _lastUsageTick;
    int _usageTicks = 0;
    DesktopEngine _engine;
    QPointer<QTimer> _tickTimer;
    bool _pingCancelled = false;
    std::optional<QDateTime> _lastForceStop;
};
