#pragma once

#include "service/vpn_service.h"
#include "ui/bridge/service_values.h"
#include "ui/models/server_list_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroQmlTask>

// The connection service as the screens see it: what they read as typed properties, each
// notifying when its own value changes (the one-second tick while connected changes only the
// timer and the rates), and its operations by entry and subscription id. Operations that wait
// return a task whose result is a ServiceResult: never an exception. It forwards to the one
// VpnService (or one a test injected) and keeps no state of its own beyond the server list model
// and the last values it announced.
class VpnServiceQml : public QObject
{
    Q_OBJECT

    Q_PROPERTY(ConnectionState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY hasSelectionChanged)
    Q_PROPERTY(ServerEntry selectedServer READ selectedServer NOTIFY selectedServerChanged)
    Q_PROPERTY(QString statusDuration READ statusDuration NOTIFY statusDurationChanged)
    Q_PROPERTY(qint64 uploadSpeed READ uploadSpeed NOTIFY uploadSpeedChanged)
    Q_PROPERTY(qint64 downloadSpeed READ downloadSpeed NOTIFY downloadSpeedChanged)
    Q_PROPERTY(bool pinging READ pinging NOTIFY pingingChanged)
    Q_PROPERTY(int pingDone READ pingDone NOTIFY pingDoneChanged)
    Q_PROPERTY(int pingTotal READ pingTotal NOTIFY pingTotalChanged)
    Q_PROPERTY(QString coreVersion READ coreVersion NOTIFY coreVersionChanged)
    Q_PROPERTY(bool isFreeSelected READ isFreeSelected NOTIFY isFreeSelectedChanged)
    Q_PROPERTY(qint64 freeRemainingMs READ freeRemainingMs NOTIFY freeRemainingMsChanged)
    Q_PROPERTY(int listedCount READ listedCount NOTIFY listedCountChanged)
    Q_PROPERTY(int refreshingCount READ refreshingCount NOTIFY refreshingCountChanged)
    Q_PROPERTY(SubscriptionSummary activeSubscription READ activeSubscription NOTIFY activeSubscriptionChanged)
    Q_PROPERTY(ConnectionSettings settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(ServerListModel *servers READ servers CONSTANT)

public:
    // Why a connection ended: the user, or the service's own rules (the session's limit, the
    // free time, the account), or the core stopping on its own.
    enum class EndReason { ByUser, SessionLimit, FreeTimeUp, AccountEnded, CoreStopped };
    Q_ENUM(EndReason)

    explicit VpnServiceQml(VpnService *service, QObject *parent = nullptr);

    // The adapter a QML engine gets: over the client's one service, or over the service that
    // `inject` gave (tests; null returns to the client's instance).
    static VpnServiceQml *forEngine();
    static void inject(VpnService *service);

    VpnService *service() const { return _service; }

    // In the order screens compare them.
    enum class ConnectionState { Disconnected, Connecting, Connected, Disconnecting };
    Q_ENUM(ConnectionState)

    // Read from the service as they are now; the notifications follow its changes.
    ConnectionState state() const { return ConnectionState(int(_service->state())); }
    bool hasSelection() const { return _service->selected() != nullptr; }
    ServerEntry selectedServer() const { return ServerEntry::of(*_service, _service->selected()); }
    QString statusDuration() const { return _service->statusDuration(); }
    qint64 uploadSpeed() const { return _service->uploadSpeed(); }
    qint64 downloadSpeed() const { return _service->downloadSpeed(); }
    bool pinging() const { return _service->pinging(); }
    int pingDone() const { return _service->pingDone(); }
    int pingTotal() const { return _service->pingTotal(); }
    QString coreVersion() const { return _service->coreVersion(); }
    bool isFreeSelected() const { return _service->isFreeSelected(); }
    qint64 freeRemainingMs() const { return _service->freeRemaining().count(); }
    // Counted once per notification, not once per binding that reads it.
    int listedCount() const { return _shown.listedCount; }
    int refreshingCount() const { return int(_service->refreshing().size()); }
    SubscriptionSummary activeSubscription() const;
    ConnectionSettings settings() const { return ConnectionSettings::of(_service->settings()); }
    ServerListModel *servers() { return &_servers; }

    Q_INVOKABLE QCoro::QmlTask init();
    Q_INVOKABLE QCoro::QmlTask toggle();
    // ended: true when selecting ended a running connection.
    Q_INVOKABLE QCoro::QmlTask select(const QString &serverId);
    // Links, or a subscription URL to add: its result is an ImportResult (`added`: the entries
    // added or, for a subscription, delivered), not the map the other operations give.
    Q_INVOKABLE QCoro::QmlTask importText(const QString &text);
    // count: the entries the subscription delivered.
    Q_INVOKABLE QCoro::QmlTask addSubscription(const QString &url);
    Q_INVOKABLE QCoro::QmlTask refreshSubscription(const QString &subscriptionId);
    Q_INVOKABLE QCoro::QmlTask removeSubscription(const QString &subscriptionId);
    Q_INVOKABLE QCoro::QmlTask removeConfig(const QString &serverId);
    Q_INVOKABLE QCoro::QmlTask renameConfig(const QString &serverId, const QString &name);
    // An empty list measures every listed entry.
    Q_INVOKABLE QCoro::QmlTask pingAll(const QStringList &serverIds = {});
    // server: the chosen entry as selectedServer describes it (no id when none).
    Q_INVOKABLE QCoro::QmlTask selectFastest();
    // delay: through the tunnel, in ms.
    Q_INVOKABLE QCoro::QmlTask pingConnected();
    // Takes the settings the screen shows and stores them.
    Q_INVOKABLE QCoro::QmlTask saveSettings(const ConnectionSettings &settings);
    Q_INVOKABLE void cancelPing() { _service->cancelPing(); }
    Q_INVOKABLE void autoPing() { _service->autoPing(); }
    Q_INVOKABLE void extendSession() { _service->extendSession(); }
    Q_INVOKABLE bool isLockedServer(const QString &serverId) const;
    // Premium in the servers screen's sense: may be deleted there.
    Q_INVOKABLE bool isPremiumServer(const QString &serverId) const;
    // What the screens put on the clipboard: an entry's link (empty for a locked free server,
    // whose link is not handed out) and a subscription's URL; empty for an unknown id.
    Q_INVOKABLE QString serverLink(const QString &serverId) const;
    Q_INVOKABLE QString subscriptionUrl(const QString &subscriptionId) const;

Q_SIGNALS:
    // After every change of the service, for what reads it as a whole.
    void changed();
    void stateChanged();
    void hasSelectionChanged();
    void selectedServerChanged();
    void statusDurationChanged();
    void uploadSpeedChanged();
    void downloadSpeedChanged();
    void pingingChanged();
    void pingDoneChanged();
    void pingTotalChanged();
    void coreVersionChanged();
    void isFreeSelectedChanged();
    void freeRemainingMsChanged();
    void listedCountChanged();
    void refreshingCountChanged();
    void activeSubscriptionChanged();
    void settingsChanged();
    // After the notification that carries it, once each: the session ends soon, and the state
    // has just become disconnected, with the reason.
    void sessionWarning();
    void disconnected(VpnServiceQml::EndReason reason);

private:
    // What the properties last announced.
    struct Shown
    {
        ConnectionState state = ConnectionState::Disconnected;
        bool hasSelection = false;
        ServerEntry selectedServer;
        QString statusDuration;
        qint64 uploadSpeed = 0;
        qint64 downloadSpeed = 0;
        bool pinging = false;
        int pingDone = 0;
        int pingTotal = 0;
        QString coreVersion;
        bool isFreeSelected = false;
        qint64 freeRemainingMs = 0;
        int listedCount = 0;
        int refreshingCount = 0;
        SubscriptionSummary activeSubscription;
        ConnectionSettings settings;
    };

    Shown _read() const;
    // Reads the service again and notifies the properties whose values changed.
    void _update();
    void _tellEvents();
    ConfigPtr _config(const QString &id) const;
    SubscriptionPtr _subscription(const QString &id) const;

    QPointer<VpnService> _service;
    ServerListModel _servers;
    Shown _shown;
    VpnState _lastState = VpnState::disconnected;
};
