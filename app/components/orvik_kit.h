#pragma once

#include "core/kit_style.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

class QQmlEngine;
class QQuickItem;
class QJSEngine;

// What the shared components need beyond the palette, for QML: the kit's own colours (moving
// with the palette during a theme change), the shadows' pictures, the flag and protocol helpers,
// the display formats and the press feedback.
class OrvikKit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // 0 in the light theme, 1 in the dark one, between the two while the palette changes.
    Q_PROPERTY(double darkness READ darkness NOTIFY changed)
    Q_PROPERTY(QColor headerOutline READ headerOutline NOTIFY changed)
    Q_PROPERTY(QColor avatarDisc READ avatarDisc NOTIFY changed)
    // The star field's and the wordmark's colours: chosen per theme, not blended.
    Q_PROPERTY(QColor starColor READ starColor NOTIFY changed)
    Q_PROPERTY(double starOpacity READ starOpacity NOTIFY changed)
    Q_PROPERTY(double lineOpacity READ lineOpacity NOTIFY changed)
    Q_PROPERTY(QColor wordmarkBase READ wordmarkBase NOTIFY changed)
    Q_PROPERTY(QColor wordmarkEnd READ wordmarkEnd NOTIFY changed)
    Q_PROPERTY(QColor wordmarkHighlight READ wordmarkHighlight NOTIFY changed)
    Q_PROPERTY(double reflectionOpacity READ reflectionOpacity NOTIFY changed)
    Q_PROPERTY(int pressMs READ pressMs CONSTANT)
    Q_PROPERTY(int dimMs READ dimMs CONSTANT)
    Q_PROPERTY(int shadowChangeMs READ shadowChangeMs CONSTANT)
    Q_PROPERTY(int backgroundChangeMs READ backgroundChangeMs CONSTANT)

public:
    // The shared instance; also gives the engine the shadow pictures. (No public constructor, so
    // QML takes the instance from here.)
    static OrvikKit *create(QQmlEngine *engine, QJSEngine *);

    double darkness() const;
    QColor headerOutline() const;
    QColor avatarDisc() const;
    QColor starColor() const;
    double starOpacity() const;
    double lineOpacity() const;
    QColor wordmarkBase() const;
    QColor wordmarkEnd() const;
    QColor wordmarkHighlight() const;
    double reflectionOpacity() const;
    int pressMs() const { return KitStyle::pressMs; }
    int dimMs() const { return KitStyle::dimMs; }
    int shadowChangeMs() const { return KitStyle::shadowChangeMs; }
    int backgroundChangeMs() const { return KitStyle::backgroundChangeMs; }

    // The shadows a picture kind names: "dark" and "light" the soft shadow at strength, "toast"
    // the toast's; none for anything else.
    static QList<KitStyle::Shadow> shadowsOf(const QString &kind, double strength);
    // The picture of a kind's shadows under a box, and how far it reaches past the box.
    Q_INVOKABLE static QString shadowSource(const QString &kind, double strength, double width, double height,
                                            double radius);
    Q_INVOKABLE static int shadowMargin(const QString &kind, double strength);
    // The background gradient of a theme, for the background's own change animation.
    Q_INVOKABLE static QVariantList backgroundOf(bool dark);

    Q_INVOKABLE static QString extractFlagEmoji(const QString &text);
    Q_INVOKABLE static QString flagCode(const QString &flag);
    Q_INVOKABLE static QColor protocolColor(const QString &label);
    Q_INVOKABLE static QString bytes(double count);
    Q_INVOKABLE static QString speed(double bytesPerSecond);
    Q_INVOKABLE static QString gb(double bytes);
    Q_INVOKABLE static QString date(const QDate &date);

    Q_INVOKABLE static double pressScale(bool enabled, bool pressed, double pressedScale)
    {
        return KitStyle::pressScale(enabled, pressed, pressedScale);
    }
    Q_INVOKABLE static double pressOpacity(bool enabled, bool dimWhenDisabled)
    {
        return KitStyle::pressOpacity(enabled, dimWhenDisabled);
    }

    // Scrolls the nearest scrolled view around item so that item is shown; for keyboard focus.
    Q_INVOKABLE static void reveal(QQuickItem *item);
    // Tells assistive tools that item's text is news to be read out now (an alert on item).
    Q_INVOKABLE static void announce(QQuickItem *item);

Q_SIGNALS:
    void changed();

private:
    explicit OrvikKit(QObject *parent = nullptr);
};
