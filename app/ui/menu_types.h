#pragma once

// The menu, share sheet and premium screen as QML types: the link opener, and a singleton with
// their rules. They only convert: every decision is in ui/rules/ and platform/.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class UrlOpener;

// Opens links outside the client. Each returns whether an application took the link; a text that
// is not a whole link opens nothing.
class UrlOpenerQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UrlOpener)
    QML_SINGLETON

public:
    explicit UrlOpenerQml(UrlOpener &opener, QObject *parent = nullptr);
    static UrlOpenerQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE bool open(const QString &url);
    // `first`, or `fallback` when nothing took `first` or opening it failed.
    Q_INVOKABLE bool openOrFallBack(const QString &first, const QString &fallback);

private:
    UrlOpener &_opener;
};

class MenuScreenRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuRules)
    QML_SINGLETON
    // Changes with the language and the settings: bindings that call the functions below name it.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString channelUrl READ channelUrl CONSTANT)
    Q_PROPERTY(QString storeUrl READ storeUrl CONSTANT)
    Q_PROPERTY(QString shareCopiedKey READ shareCopiedKey CONSTANT)

public:
    explicit MenuScreenRules(QObject *parent = nullptr);
    static MenuScreenRules *create(QQmlEngine *, QJSEngine *) { return new MenuScreenRules; }

    int revision() const { return _revision; }
    QString channelUrl() const;
    QString storeUrl() const;
    QString shareCopiedKey() const;

    // Menu: the trailing values, the licences row, the footer.
    Q_INVOKABLE QString languageValue(const QString &locale) const;
    Q_INVOKABLE QString themeValue(int themeMode) const;
    Q_INVOKABLE QString licensesLabel() const;
    Q_INVOKABLE QString footer() const;
    // [{value, icon, label}], labels in the current language; theme values are the mode numbers.
    Q_INVOKABLE QVariantList languageOptions() const;
    Q_INVOKABLE QVariantList themeOptions() const;

    // Share sheet: [{name, icon, url}], left to right; "More" has no url and shares plainShare.
    Q_INVOKABLE QVariantList shareTargets() const;
    Q_INVOKABLE QString plainShare() const;

    // Premium: [{length, price, details, deepLink, webLink}] in the order offered.
    Q_INVOKABLE QVariantList plans() const;
    Q_INVOKABLE int entranceDelay(int entry) const;
    // [{icon, text}]
    Q_INVOKABLE QVariantList perks() const;
    Q_INVOKABLE QString premiumFooter() const;

Q_SIGNALS:
    void changed();

private:
    void _bump();
    int _revision = 0;
};
