#include "l10n/localizer.h"

#include "l10n/burmese_syllables.h"
#include "store/app_settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

Localizer &Localizer::instance()
{
    static auto *localizer = new Localizer(&AppSettings::instance()); // lives until the process ends
    return *localizer;
}

Localizer::Localizer(AppSettings *settings, const QString &dir, const QString &prefix, QObject *parent)
    : QObject(parent), _settings(settings), _dir(dir), _prefix(prefix)
{
    connect(_settings, &AppSettings::changed, this, &Localizer::sync);
    sync();
}

Localizer::~Localizer()
{
    _removeTranslators();
}

QString Localizer::languageCode(const QString &locale)
{
    QString code = locale.trimmed();
    code = code.left(code.indexOf(QRegularExpression(QStringLiteral("[-_.@]")))).toLower();
    // QLocale knows the deprecated codes and maps them to their current forms.
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language != QLocale::AnyLanguage && language != QLocale::C)
        return QLocale::languageToCode(language);
    return code;
}

QStringList Localizer::supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("my")};
}

bool Localizer::isSupported(const QString &locale)
{
    return supportedLanguages().contains(languageCode(locale));
}

QString Localizer::languageName(const QString &code)
{
    if (code == QLatin1String("en"))
        return QStringLiteral("English");
    if (code == QLatin1String("my"))
        return QStringLiteral("မြန်မာ");
    return code;
}

QString Localizer::pickBurmeseFamily(const QStringList &available)
{
    // Debian's Noto first, then the family Windows ships, then other common Burmese fonts.
    static const QStringList preferred{QStringLiteral("Noto Sans Myanmar"), QStringLiteral("Myanmar Text"),
                                       QStringLiteral("Padauk"), QStringLiteral("Myanmar3")};
    for (const QString &family : preferred)
        if (available.contains(family, Qt::CaseInsensitive))
            return family;
    return preferred.first();
}

QString Localizer::familyFor(const QString &text, const QString &defaultFamily, const QString &burmeseFamily)
{
    return BurmeseSyllables::hasMyanmar(text) ? burmeseFamily : defaultFamily;
}

QString Localizer::tr(const QString &key) const
{
    return qtTrId(key.toUtf8().constData());
}

void Localizer::sync()
{
    setLanguage(_settings->locale());
}

void Localizer::setLanguage(const QString &locale)
{
    const QString code = isSupported(locale) ? languageCode(locale) : QStringLiteral("en");
    if (code == _language)
        return;
    _removeTranslators();
    // The translator installed last is asked first: Qt's own texts (where Qt has the language),
    // then the client's English, then the language itself on top.
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    _install(QStringLiteral("qtbase_") + code, qtDir);
    _install(QStringLiteral("qtdeclarative_") + code, qtDir);
    if (!_install(_prefix + QStringLiteral("_en"), _dir))
        qDebug().noquote() << QStringLiteral("Translations not loaded: ") + _prefix + QStringLiteral("_en");
    if (code != QLatin1String("en") && !_install(_prefix + QLatin1Char('_') + code, _dir))
        qDebug().noquote() << QStringLiteral("Translations not loaded: ") + _prefix + QLatin1Char('_') + code;
    _language = code;
    Q_EMIT languageChanged();
    for (const QPointer<QQmlEngine> &engine : std::as_const(_engines))
        if (engine)
            engine->retranslate();
}

void Localizer::addEngine(QQmlEngine *engine)
{
    _engines.removeAll(nullptr);
    if (!engine || _engines.contains(engine))
        return;
    _engines.append(engine);
    // Bindings that looked a text up before the engine first asked for the localizer got it
    // without these translations.
    engine->retranslate();
}

void Localizer::setFontFamilies(const QString &defaultFamily, const QString &burmeseFamily)
{
    if (defaultFamily == _defaultFamily && burmeseFamily == _burmeseFamily)
        return;
    _defaultFamily = defaultFamily;
    _burmeseFamily = burmeseFamily;
    Q_EMIT languageChanged();
}

bool Localizer::_install(const QString &name, const QString &dir)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, dir))
        return false;
    QCoreApplication::installTranslator(translator.get());
    _translators.push_back(std::move(translator));
    return true;
}

void Localizer::_removeTranslators()
{
    for (const auto &translator : _translators)
        QCoreApplication::removeTranslator(translator.get());
    _translators.clear();
}
