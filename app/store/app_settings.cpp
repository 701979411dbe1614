/*
 * Keeps the language, theme and terms agreement in memory and mirrors them to the preference
 * store. load() fills the fields from the store. Each setter changes its field first and then
 * awaits the store, so readers see the new value before the write has ended.
 */
#include "store/app_settings.h"

#include "store/preference_store.h"

#include <algorithm>

AppSettings &AppSettings::instance()
{
    static auto *settings = new AppSettings(&PreferenceStore::shared()); // lives until the process ends
    return *settings;
}

AppSettings::AppSettings(PreferenceStore *store, QObject *parent) : QObject(parent), _store(store) {}

QCoro::Task<> AppSettings::load()
{
    co_await _store->open();
    _locale = _store->getString(QStringLiteral("locale")) == QStringLiteral("my") ? QStringLiteral("my")
                                                                                  : QStringLiteral("en");
    // A missing value reads as 2, Dark. A stored 7 becomes 2 and a stored -1 becomes 0, so the
    // cast yields a declared mode.
    _themeMode = ThemeMode(std::clamp<qint64>(_store->getInt(QStringLiteral("themeMode")).value_or(2), 0, 2));
    // With currentTermsVersion at 2, a stored 1 reads as not agreed: raising the constant makes
    // earlier agreements lapse.
    _agreedTerms = _store->getInt(QStringLiteral("agreedTermsVersion")).value_or(0) >= currentTermsVersion;
}

QCoro::Task<> AppSettings::setThemeMode(ThemeMode mode)
{
    _themeMode = mode;
    Q_EMIT changed();
    co_await _store->open();
    co_await _store->setInt(QStringLiteral("themeMode"), int(mode));
}

QCoro::Task<> AppSettings::setLocale(const QString &locale)
{
    const QString code = locale == QLatin1String("my") ? QStringLiteral("my") : QStringLiteral("en");
    _locale = code;
    Q_EMIT changed();
    co_await _store->open();
    co_await _store->setString(QStringLiteral("locale"), code);
}

QCoro::Task<> AppSettings::agreeToTerms()
{
    _agreedTerms = true;
    co_await _store->open();
    co_await _store->setInt(QStringLiteral("agreedTermsVersion"), currentTermsVersion);
}
