/*
 * Decides between dark and light from two inputs, the theme mode and the system's brightness. Both
 * setters follow the same path: note the old isDark, store the value, emit its own signal, then
 * let _update compare. The shared instance feeds them from AppSettings and SystemColorScheme.
 */
#include "orvik_theme.h"

#include "platform/system_color_scheme.h"
#include "store/app_settings.h"

OrvikThemeData OrvikTheme::light()
{
    return _base(false, QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF2F8CFF), QColor::fromRgba(0xFF0A1628));
}

OrvikThemeData OrvikTheme::dark()
{
    return _base(true, QColor::fromRgba(0xFF000000), QColor::fromRgba(0xFFF2F2F5), QColor::fromRgba(0xFFF5F5F7));
}

OrvikThemeData OrvikTheme::_base(bool dark, const QColor &base, const QColor &accent, const QColor &text)
{
    OrvikThemeData t;
    t.dark = dark;
    t.base = base;
    t.accent = accent;
    t.text = text;
    t.seed = accent;
    t.scaffoldBackground = QColor(Qt::transparent);
    return t;
}

OrvikTheme &OrvikTheme::instance()
{
    static OrvikTheme *theme = [] {
        auto *t = new OrvikTheme;
        AppSettings &settings = AppSettings::instance();
        // The current value is read once by hand, as the connection only reports later changes;
        // the system's brightness is treated the same way.
        t->setThemeMode(settings.themeModeValue());
        QObject::connect(&settings, &AppSettings::changed, t,
                         [t, &settings] { t->setThemeMode(settings.themeModeValue()); });
        // Theme mode "system" follows the operating system while the client runs.
        SystemColorScheme &system = SystemColorScheme::instance();
        t->setSystemDark(system.isDark());
        QObject::connect(&system, &SystemColorScheme::changed, t, [t, &system] { t->setSystemDark(system.isDark()); });
        return t;
    }();
    return *theme;
}

OrvikTheme::OrvikTheme(QObject *parent) : QObject(parent) {}

bool OrvikTheme::resolveDark(int themeMode, bool systemDark)
{
    switch (themeMode) {
    case Light:
        return false;
    case Dark:
        return true;
    // System ends here, and so does a number outside the enum.
    default:
        return systemDark;
    }
}

void OrvikTheme::setThemeMode(int mode)
{
    if (mode < System || mode > Dark)
        mode = System;
    if (mode == _themeMode)
        return;
    // Taken before the store, because isDark is worked out from the fields on each call.
    const bool wasDark = isDark();
    _themeMode = mode;
    Q_EMIT themeModeChanged();
    _update(wasDark);
}

void OrvikTheme::setSystemDark(bool dark)
{
    if (dark == _systemDark)
        return;
    const bool wasDark = isDark();
    _systemDark = dark;
    Q_EMIT systemDarkChanged();
    _update(wasDark);
}

void OrvikTheme::_update(bool wasDark)
{
    // Going from Dark to System on a dark system changes the mode but not the result, so no colour
    // has to move.
    if (isDark() != wasDark)
        Q_EMIT isDarkChanged();
}
