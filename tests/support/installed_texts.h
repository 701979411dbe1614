#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <memory>

// The client's texts installed for one language, as the running client has them: English under
// the language's own. Without them a key looks itself up.
class InstalledTexts
{
public:
    explicit InstalledTexts(const QString &language = QStringLiteral("en"))
    {
        _install(_english, QStringLiteral("orvikvpn_en"));
        if (language != QLatin1String("en"))
            _install(_own, QStringLiteral("orvikvpn_") + language);
    }
    ~InstalledTexts()
    {
        QCoreApplication::removeTranslator(&_own);
        QCoreApplication::removeTranslator(&_english);
    }
    InstalledTexts(const InstalledTexts &) = delete;
    InstalledTexts &operator=(const InstalledTexts &) = delete;

    bool ok() const { return _ok; }

private:
    void _install(QTranslator &translator, const QString &name)
    {
        _ok =
            translator.load(name, QStringLiteral(":/i18n")) && QCoreApplication::installTranslator(&translator) && _ok;
    }

    QTranslator _english;
    QTranslator _own;
    bool _ok = true;
};
