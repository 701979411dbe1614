#pragma once

#include "store/app_settings.h"

#include <QList>
#include <QString>

// The menu's trailing values, its one row whose text is not in the key table, its footer, and the
// options of the language and theme choices.
class MenuRules
{
public:
    MenuRules() = delete;

    // The name of the locale's language; "English" for a language the client has no name for.
    static QString languageValue(const QString &locale);
    // The text key of the theme mode's name: "themeSystem", "themeLight" or "themeDark".
    static QString themeKey(AppSettings::ThemeMode mode);
    // The licences row in the language in force ("my" Burmese, anything else English).
    static QString licensesLabel(const QString &language);
    // "ORVIK VPN  ·  v1.0.0"
    static QString footer(const QString &version);
    // What "More" shows when it put the share text on the clipboard instead of a share dialog.
    static QString shareCopiedKey() { return QStringLiteral("shareTextCopied"); }

    struct Option
    {
        QString value;
        QString icon;
        // Language options: the language's name; theme options: the text key of the mode's name.
        QString label;
        bool operator==(const Option &) const = default;
    };
    // One per supported language, in the order "en", "my".
    static QList<Option> languageOptions();
    // System, light, dark; the value is the mode's number as AppSettings stores it.
    static QList<Option> themeOptions();
};
