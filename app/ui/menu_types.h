#pragma once

// The menu, share sheet and premium screen as QML types: the link opener, and a singleton with
// their rules. They only convert: every decision is in ui/rules/ and platform/.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class UrlOpener;

// Opens links outside the client. Each returns whether an application took the link; a text that
// is not a whole link opens nothing.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LinkOpener(UrlOpener &opener, QObject *parent = nullptr);
    static LinkOpener *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE bool open(const QString &url);
    // `first`, or `fallback` when nothing took `first` or opening it failed.
    Q_INVOKABLE bool openOrFallBack(const QString &first, const QString &fallback);

private:
    UrlOpener &_opener;
};

// One option of a choice sheet: the value the sheet closes with (a language code or a theme
// mode's number), its icon and its label in the current language.
struct ChoiceOption
{
    Q_GADGET
    QML_VALUE_TYPE(choiceOption)
    Q_PROPERTY(QVariant value MEMBER value)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString label MEMBER label)

public:
    QVariant value;
    QString icon;
    QString label;

    bool operator==(const ChoiceOption &) const = default;
};

// One target of the share sheet; "More" has no url and shares the plain text.
struct ShareTarget
{
    Q_GADGET
    QML_VALUE_TYPE(shareTarget)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString name;
    QString icon;
    QString url;

    bool operator==(const ShareTarget &) const = default;
};

// One plan of the premium screen as it is offered, with the links that buy it.
struct PlanOffer
{
    Q_GADGET
    QML_VALUE_TYPE(planOffer)
    Q_PROPERTY(QString length MEMBER length)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QString details MEMBER details)
    Q_PROPERTY(QString deepLink MEMBER deepLink)
    Q_PROPERTY(QString webLink MEMBER webLink)

public:
    QString length;
    QString price;
    QString details;
    QString deepLink;
    QString webLink;

    bool operator==(const PlanOffer &) const = default;
};

// One line of the premium screen's perks.
struct PremiumPerk
{
    Q_GADGET
    QML_VALUE_TYPE(premiumPerk)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString text MEMBER text)

public:
    QString icon;
    QString text;

    bool operator==(const PremiumPerk &) const = default;
};

class MenuScreenRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString channelUrl READ channelUrl CONSTANT)
    Q_PROPERTY(QString storeUrl READ storeUrl CONSTANT)
    Q_PROPERTY(QString shareCopiedKey READ shareCopiedKey CONSTANT)
    // Menu: the trailing values of the language and theme rows, the licences row, the footer.
    // Each notifies when its value changes: the language row with the stored language, the theme
    // row with the stored theme or the language it is named in, the rest with the language.
    Q_PROPERTY(QString languageValue READ languageValue NOTIFY languageValueChanged)
    Q_PROPERTY(QString themeValue READ themeValue NOTIFY themeValueChanged)
    Q_PROPERTY(QString licensesLabel READ licensesLabel NOTIFY languageChanged)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    // Languages are named in their own language; theme values are the mode numbers.
    Q_PROPERTY(QList<ChoiceOption> languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QList<ChoiceOption> themeOptions READ themeOptions NOTIFY languageChanged)
    // Share sheet, left to right.
    Q_PROPERTY(QList<ShareTarget> shareTargets READ shareTargets CONSTANT)
    Q_PROPERTY(QString plainShare READ plainShare CONSTANT)
    // Premium, in the order offered.
    Q_PROPERTY(QList<PlanOffer> plans READ plans NOTIFY languageChanged)
    Q_PROPERTY(QList<PremiumPerk> perks READ perks CONSTANT)
    Q_PROPERTY(QString premiumFooter READ premiumFooter CONSTANT)

public:
    explicit MenuScreenRules(QObject *parent = nullptr);
    static MenuScreenRules *create(QQmlEngine *, QJSEngine *) { return new MenuScreenRules; }

    QString channelUrl() const;
    QString storeUrl() const;
    QString shareCopiedKey() const;
    QString languageValue() const;
    QString themeValue() const;
    QString licensesLabel() const;
    QString footer() const;
    QList<ChoiceOption> languageOptions() const;
    QList<ChoiceOption> themeOptions() const;
    QList<ShareTarget> shareTargets() const;
    QString plainShare() const;
    QList<PlanOffer> plans() const;
    QList<PremiumPerk> perks() const;
    QString premiumFooter() const;

    // The premium page's entries appear one after another: the delay of the n-th (0 first).
    Q_INVOKABLE int entranceDelay(int entry) const;

Q_SIGNALS:
    void languageChanged();
    void languageValueChanged();
    void themeValueChanged();

private:
    void _settingsChanged();
    void _languageChanged();

    QString _languageValue;
    QString _themeValue;
};
