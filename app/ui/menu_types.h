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
    // Every value that depends on the language or the settings notifies when either changes.
    Q_PROPERTY(QString channelUrl READ channelUrl CONSTANT)
    Q_PROPERTY(QString storeUrl READ storeUrl CONSTANT)
    Q_PROPERTY(QString shareCopiedKey READ shareCopiedKey CONSTANT)
    // Menu: the trailing values of the language and theme rows, the licences row, the footer.
    Q_PROPERTY(QString languageValue READ languageValue NOTIFY changed)
    Q_PROPERTY(QString themeValue READ themeValue NOTIFY changed)
    Q_PROPERTY(QString licensesLabel READ licensesLabel NOTIFY changed)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    // [{value, icon, label}], labels in the current language; theme values are the mode numbers.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions NOTIFY changed)
    Q_PROPERTY(QVariantList themeOptions READ themeOptions NOTIFY changed)
    // Share sheet: [{name, icon, url}], left to right; "More" has no url and shares plainShare.
    Q_PROPERTY(QVariantList shareTargets READ shareTargets CONSTANT)
    Q_PROPERTY(QString plainShare READ plainShare CONSTANT)
    // Premium: [{length, price, details, deepLink, webLink}] in the order offered.
    Q_PROPERTY(QVariantList plans READ plans NOTIFY changed)
    // [{icon, text}]
    Q_PROPERTY(QVariantList perks READ perks CONSTANT)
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
    QVariantList languageOptions() const;
    QVariantList themeOptions() const;
    QVariantList shareTargets() const;
    QString plainShare() const;
    QVariantList plans() const;
    QVariantList perks() const;
    QString premiumFooter() const;

    // The premium page's entries appear one after another: the delay of the n-th (0 first).
    Q_INVOKABLE int entranceDelay(int entry) const;

Q_SIGNALS:
    void changed();
};
