#pragma once

// The domain's shared instances as QML singletons. The domain classes stay free of QML macros;
// these thin declarations hand QML the one instance each.

#include "service/vpn_service.h"
#include "store/app_settings.h"
#include "ui/bridge/vpn_service_qml.h"

#include <QCoro/QCoroQmlTask>
#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

struct AppSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_SINGLETON

public:
    static AppSettings *create(QQmlEngine *, QJSEngine *);
};

// What the screens change through AppSettings. Its operations are tasks, which QML cannot await:
// each one here resolves to {ok, error} and never throws into the event loop.
class AppSettingsActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Records persistently that the user accepted the current terms. AppSettings notifies its
    // bindings once the agreement is stored (or storing it failed).
    Q_INVOKABLE QCoro::QmlTask agreeToTerms();
    // The language and theme choices: applied at once, then stored.
    Q_INVOKABLE void setLocale(const QString &locale);
    Q_INVOKABLE void setThemeMode(int mode);
};

struct VpnServiceForeign
{
    Q_GADGET
    QML_FOREIGN(VpnServiceQml)
    QML_NAMED_ELEMENT(VpnService)
    QML_SINGLETON

public:
    static VpnServiceQml *create(QQmlEngine *, QJSEngine *) { return VpnServiceQml::forEngine(); }
};

// The service's values, as value types the screens read by property.
struct ServerEntryForeign
{
    Q_GADGET
    QML_FOREIGN(ServerEntry)
    QML_VALUE_TYPE(serverEntry)
};

struct SubscriptionSummaryForeign
{
    Q_GADGET
    QML_FOREIGN(SubscriptionSummary)
    QML_VALUE_TYPE(subscriptionSummary)
};

struct ConnectionSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(ConnectionSettings)
    QML_VALUE_TYPE(connectionSettings)
};

struct ServiceResultForeign
{
    Q_GADGET
    QML_FOREIGN(ServiceResult)
    QML_VALUE_TYPE(serviceResult)
};

// The app's entry: loads the stored language and theme before the root view is shown.
class AppEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    bool ready() const { return _ready; }
    Q_INVOKABLE void start();
    // The exit listener: the window asks before it closes. Returns true when the exit may go
    // ahead now; otherwise the core is stopped and the user's proxy restored first, and the
    // application quits after that.
    Q_INVOKABLE bool exitMayProceed();

Q_SIGNALS:
    void readyChanged();

private:
    QCoro::Task<> _start();
    QCoro::Task<> _exit();
    bool _started = false;
    bool _ready = false;
    bool _exiting = false;
    bool _exitDone = false;
};
