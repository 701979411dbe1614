#pragma once

#include "service/vpn_service.h"
#include "ui/models/server_list_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroQmlTask>

// The connection service as the screens see it: what they read as properties that change with
// the service's `changed`, and its operations by entry and subscription id. Operations that wait
// return a task whose result is a map: {ok: true, value} or {ok: false, error: the user-facing
// text, alreadyAdded}. It forwards to the one VpnService (or one a test injected) and keeps no
// state of its own beyond the server list model.
class VpnServiceQml : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedServer READ selectedServer NOTIFY changed)
    Q_PROPERTY(QString statusDuration READ statusDuration NOTIFY changed)
    Q_PROPERTY(qint64 uploadSpeed READ uploadSpeed NOTIFY changed)
    Q_PROPERTY(qint64 downloadSpeed READ downloadSpeed NOTIFY changed)
    Q_PROPERTY(bool pinging READ pinging NOTIFY changed)
    Q_PROPERTY(int pingDone READ pingDone NOTIFY changed)
    Q_PROPERTY(int pingTotal READ pingTotal NOTIFY changed)
    Q_PROPERTY(QString coreVersion READ coreVersion NOTIFY changed)
    Q_PROPERTY(bool isFreeSelected READ isFreeSelected NOTIFY changed)
    Q_PROPERTY(qint64 freeRemainingMs READ freeRemainingMs NOTIFY changed)
    Q_PROPERTY(int listedCount READ listedCount NOTIFY changed)
    Q_PROPERTY(int refreshingCount READ refreshingCount NOTIFY changed)
    Q_PROPERTY(QVariantMap activeSubscription READ activeSubscription NOTIFY changed)
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY changed)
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

    int state() const { return int(_service->state); }
    bool hasSelection() const { return _service->selected() != nullptr; }
    QVariantMap selectedServer() const;
    QString statusDuration() const { return _service->statusDuration(); }
    qint64 uploadSpeed() const { return _service->uploadSpeed(); }
    qint64 downloadSpeed() const { return _service->downloadSpeed(); }
    bool pinging() const { return _service->pinging(); }
    int pingDone() const { return _service->pingDone(); }
    int pingTotal() const { return _service->pingTotal(); }
    QString coreVersion() const { return _service->coreVersion; }
    bool isFreeSelected() const { return _service->isFreeSelected(); }
    qint64 freeRemainingMs() const { return _service->freeRemaining().count(); }
    // Counted once per notification, not once per binding that reads it.
    int listedCount() const { return _listedCount; }
    int refreshingCount() const { return int(_service->refreshing().size()); }
    QVariantMap activeSubscription() const;
    QVariantMap settings() const;
    ServerListModel *servers() { return &_servers; }

    Q_INVOKABLE QCoro::QmlTask init();
    Q_INVOKABLE QCoro::QmlTask toggle();
    // value: true when selecting ended a running connection.
    Q_INVOKABLE QCoro::QmlTask select(const QString &serverId);
    // value: the number of entries added (or, for a subscription URL, delivered).
    Q_INVOKABLE QCoro::QmlTask importText(const QString &text);
    Q_INVOKABLE QCoro::QmlTask addSubscription(const QString &url);
    Q_INVOKABLE QCoro::QmlTask refreshSubscription(const QString &subscriptionId);
    Q_INVOKABLE QCoro::QmlTask removeSubscription(const QString &subscriptionId);
    Q_INVOKABLE QCoro::QmlTask removeConfig(const QString &serverId);
    Q_INVOKABLE QCoro::QmlTask renameConfig(const QString &serverId, const QString &name);
    // An empty list measures every listed entry.
    Q_INVOKABLE QCoro::QmlTask pingAll(const QStringList &serverIds = {});
    // value: the chosen entry as selectedServer describes it, or null.
    Q_INVOKABLE QCoro::QmlTask selectFastest();
    Q_INVOKABLE QCoro::QmlTask pingConnected();
    // Applies the given keys of the settings (as `settings` names them) and stores them.
    Q_INVOKABLE QCoro::QmlTask saveSettings(const QVariantMap &changes);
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

    // The description screens get of an entry; empty for none.
    static QVariantMap describe(const ConfigPtr &config);

Q_SIGNALS:
    void changed();
    // After the notification that carries it, once each: the session ends soon, and the state
    // has just become disconnected, with the reason.
    void sessionWarning();
    void disconnected(VpnServiceQml::EndReason reason);

private:
    void _tellEvents();
    ConfigPtr _config(const QString &id) const;
    SubscriptionPtr _subscription(const QString &id) const;

    QPointer<VpnService> _service;
    ServerListModel _servers;
    int _listedCount = 0;
    VpnState _lastState = VpnState::disconnected;
};
