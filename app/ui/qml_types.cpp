#include "qml_types.h"

#include "core/errors.h"
#include "core/tasks.h"
#include "l10n/localizer.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

AppSettings *AppSettingsForeign::create(QQmlEngine *, QJSEngine *)
{
    auto *settings = &AppSettings::instance();
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

namespace {

QCoro::Task<QVariant> agree(AppSettings *settings)
{
    QString error;
    try {
        co_await settings->agreeToTerms();
    } catch (...) {
        error = errorText(std::current_exception());
    }
    // agreeToTerms() does not notify: the screens' bindings must see the agreement now.
    Q_EMIT settings->changed();
    if (!error.isEmpty())
        co_return QVariantMap{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    co_return QVariantMap{{QStringLiteral("ok"), true}};
}

} // namespace

QCoro::QmlTask AppSettingsActions::agreeToTerms()
{
    return agree(&AppSettings::instance());
}

void AppSettingsActions::setLocale(const QString &locale)
{
    launch(AppSettings::instance().setLocale(locale), "Language not stored: ");
}

void AppSettingsActions::setThemeMode(int mode)
{
    if (mode < int(AppSettings::ThemeMode::System) || mode > int(AppSettings::ThemeMode::Dark))
        return;
    launch(AppSettings::instance().setThemeMode(AppSettings::ThemeMode(mode)), "Theme not stored: ");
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
    // The engine that owns this entry may go while the settings load: then nothing is left to show.
    const QPointer<AppEntry> self(this);
    co_await AppSettings::instance().load();
    if (!self)
        co_return;
    // load() does not notify; whatever read the settings before they loaded (the theme, bindings
    // of the window) must see the stored language and theme now.
    Q_EMIT AppSettings::instance().changed();
    // Translations are installed from the loaded language before the first screen shows a text.
    Localizer::instance().sync();
    _ready = true;
    Q_EMIT readyChanged();
}

bool AppEntry::exitMayProceed()
{
    if (_exitDone)
        return true;
    if (!_exiting) {
        _exiting = true;
        launch(_exit(), "Exit clean-up failed: ");
    }
    return false;
}

QCoro::Task<> AppEntry::_exit()
{
    // Whatever happens while stopping, the application still exits afterwards, also when the
    // engine that owns this entry has gone meanwhile.
    const QPointer<AppEntry> self(this);
    std::exception_ptr failure;
    try {
        co_await VpnService::instance().shutdown();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        _exitDone = true;
    QCoreApplication::quit();
    if (failure)
        std::rethrow_exception(failure);
}
