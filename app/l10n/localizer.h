#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AppSettings;
class QQmlEngine;
class QTranslator;

// The language of the user interface. Follows the language setting and installs the matching
// translations: the client's own (Burmese over English, so a text missing in Burmese shows in
// English, and an unknown key shows as itself) and Qt's for its standard controls. Then it asks
// every QML engine that uses it to re-evaluate its translated bindings.
class Localizer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool isMyanmar READ isMyanmar NOTIFY languageChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY languageChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY languageChanged)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)

public:
    // Burmese stacks vowels and medials above and below the consonant: its lines need more room.
    static constexpr qreal burmeseLineHeight = 1.3;

    // The one instance, following AppSettings::instance().
    static Localizer &instance();
    // Follows `settings`; the client's translations are `<dir>/<prefix>_<code>.qm`.
    explicit Localizer(AppSettings *settings, const QString &dir = QStringLiteral(":/i18n"),
                       const QString &prefix = QStringLiteral("orvikvpn"), QObject *parent = nullptr);
    ~Localizer() override;

    // The language code of a locale name ("my_MM" → "my", "en-GB" → "en"); deprecated codes
    // become their current ones ("iw" → "he"). Region and script are ignored.
    static QString languageCode(const QString &locale);
    // "en" and "my", in that order.
    static QStringList supportedLanguages();
    static bool isSupported(const QString &locale);
    // The language's name for itself, for the language menu; the code itself when unknown.
    Q_INVOKABLE static QString languageName(const QString &code);
    // The Burmese-capable family to draw Burmese with, from the families the system has.
    static QString pickBurmeseFamily(const QStringList &available);
    // The family for a text that is not the client's own (a server's or a package's name): the
    // Burmese one when it has Burmese letters, the user-interface font otherwise, whose metrics
    // suit Latin letters rather than the taller Burmese font's.
    static QString familyFor(const QString &text, const QString &defaultFamily, const QString &burmeseFamily);
    Q_INVOKABLE QString familyFor(const QString &text) const { return familyFor(text, _defaultFamily, _burmeseFamily); }

    QString language() const { return _language; }
    bool isMyanmar() const { return _language == QLatin1String("my"); }
    QString fontFamily() const { return isMyanmar() ? _burmeseFamily : _defaultFamily; }
    qreal lineHeight() const { return isMyanmar() ? burmeseLineHeight : 1.0; }

    // The text for a key in the current language (qtTrId with the fallbacks above).
    Q_INVOKABLE QString tr(const QString &key) const;

    // Reads the language setting again: the settings load without notifying.
    void sync();
    // Switches to the language of `locale` (any locale name; unsupported ones show English).
    void setLanguage(const QString &locale);
    // The engine re-evaluates its qsTrId bindings whenever the language changes.
    void addEngine(QQmlEngine *engine);
    // The families texts are drawn with: the platform's user-interface font, and the Burmese one.
    void setFontFamilies(const QString &defaultFamily, const QString &burmeseFamily);

Q_SIGNALS:
    void languageChanged();

private:
    bool _install(const QString &name, const QString &dir);
    void _removeTranslators();

    AppSettings *_settings;
    QString _dir;
    QString _prefix;
    QString _language;
    QString _defaultFamily;
    QString _burmeseFamily = QStringLiteral("Noto Sans Myanmar");
    std::vector<std::unique_ptr<QTranslator>> _translators;
    QList<QPointer<QQmlEngine>> _engines;
};
