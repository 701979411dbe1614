/*
 * Supplies the menu's values, labels and choice lists. Language names and codes come from
 * Localizer; theme names are returned as text keys, which the caller still has to translate.
 */
#include "menu_rules.h"

#include "l10n/localizer.h"

QString MenuRules::languageValue(const QString &locale)
{
    const QString code = Localizer::languageCode(locale);
    const QString name = Localizer::languageName(code);
    // languageName gives the code back when it knows no name.
    return name == code ? QStringLiteral("English") : name;
}

QString MenuRules::themeKey(AppSettings::ThemeMode mode)
{
    switch (mode) {
    case AppSettings::ThemeMode::System:
        return QStringLiteral("themeSystem");
    case AppSettings::ThemeMode::Light:
        return QStringLiteral("themeLight");
    case AppSettings::ThemeMode::Dark:
        // Dark shares the final return, which also serves a number outside the three modes.
        break;
    }
    return QStringLiteral("themeDark");
}

QString MenuRules::licensesLabel(const QString &language)
{
    // Only the bare code "my" matches; a full locale such as "my_MM" would get the English label.
    return language == QLatin1String("my") ? QStringLiteral("ပွင့်လင်းရင်းမြစ် လိုင်စင်များ")
                                           : QStringLiteral("Open source licenses");
}

QString MenuRules::footer(const QString &version)
{
    return QStringLiteral("ORVIK VPN  \u00b7  v") + version;
}

QList<MenuRules::Option> MenuRules::languageOptions()
{
    QList<Option> options;
    for (const QString &code : Localizer::supportedLanguages())
        options.append({code, QStringLiteral("globe"), Localizer::languageName(code)});
    return options;
}

QList<MenuRules::Option> MenuRules::themeOptions()
{
    QList<Option> options;
    for (AppSettings::ThemeMode mode :
         {AppSettings::ThemeMode::System, AppSettings::ThemeMode::Light, AppSettings::ThemeMode::Dark}) {
        // Indexed by the mode's number, so System, Light and Dark must stay 0, 1 and 2. Reordering
        // the modes or adding one means changing this table too.
        static const char *const icons[] = {"brightness_auto", "sun", "moon"};
        options.append({QString::number(int(mode)), QString::fromLatin1(icons[int(mode)]), themeKey(mode)});
    }
    return options;
}
