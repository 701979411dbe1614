#include "qml_types.h"

#include "core/tasks.h"

#include <QJSEngine>

AppSettings *AppSettingsForeign::create(QQmlEngine *, QJSEngine *)
{
    auto *settings = &AppSettings::instance();
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

VpnService *VpnServiceForeign::create(QQmlEngine *, QJSEngine *)
{
    auto *service = &VpnService::instance();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void AppEntry::start()
{
    if (_started)
        return;
    _started = true;
    launch(_start(), "App start failed: ");
}

QCoro::Task<> AppEntry::_start()
{
    // The exit listener that stops the core before the process ends is registered here.
    co_await AppSettings::instance().load();
    _ready = true;
    Q_EMIT readyChanged();
}
