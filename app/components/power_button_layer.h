#pragma once

#include "ui/rules/power_button_rules.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// One painted layer of the power button: the ring, the spinner's tail, the glint, the ripples or
// the reflection over the logo, the logo itself and the connected glow. Turning (spinner, glint) is left to the item's
// rotation, so those layers repaint only when their colour changes; ripples and reflection repaint with `progress`.
class PowerButtonLayer : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // "ring", "spinner", "glint", "ripples", "reflection", "logo" (the picture in a circle) or
    // "glow" (a soft halo around a disc of diameter width − 2 × glowReach).
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // The loop position, 0 to 1 (ripples, reflection).
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    // The disc's radius that the ripples leave from.
    Q_PROPERTY(qreal innerRadius READ innerRadius WRITE setInnerRadius NOTIFY changed)
    // The button's loops and fades, for the QML that drives the layers.
    Q_PROPERTY(int spinMs READ spinMs CONSTANT)
    Q_PROPERTY(int breathMs READ breathMs CONSTANT)
    Q_PROPERTY(int rippleMs READ rippleMs CONSTANT)
    Q_PROPERTY(int shineMs READ shineMs CONSTANT)
    Q_PROPERTY(int ringColorMs READ ringColorMs CONSTANT)
    Q_PROPERTY(int rippleFadeMs READ rippleFadeMs CONSTANT)
    Q_PROPERTY(int spinnerFadeMs READ spinnerFadeMs CONSTANT)
    Q_PROPERTY(int glintFadeMs READ glintFadeMs CONSTANT)
    Q_PROPERTY(qreal pressScale READ pressScale CONSTANT)
    Q_PROPERTY(qreal discShadowStrength READ discShadowStrength CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    // How far the glow reaches beyond the disc.
    Q_PROPERTY(qreal glowReach READ glowReach CONSTANT)

public:
    explicit PowerButtonLayer(QQuickItem *parent = nullptr);

    QString kind() const { return _kind; }
    void setKind(const QString &kind);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    qreal progress() const { return _progress; }
    void setProgress(qreal progress);
    qreal innerRadius() const { return _innerRadius; }
    void setInnerRadius(qreal radius);

    static int spinMs() { return PowerButtonRules::spinMs; }
    static int breathMs() { return PowerButtonRules::breathMs; }
    static int rippleMs() { return PowerButtonRules::rippleMs; }
    static int shineMs() { return PowerButtonRules::shineMs; }
    static int ringColorMs() { return PowerButtonRules::ringColorMs; }
    static int rippleFadeMs() { return PowerButtonRules::rippleFadeMs; }
    static int spinnerFadeMs() { return PowerButtonRules::spinnerFadeMs; }
    static int glintFadeMs() { return PowerButtonRules::glintFadeMs; }
    static qreal pressScale() { return PowerButtonRules::pressScale; }
    static qreal discShadowStrength() { return PowerButtonRules::discShadowStrength; }
    static QColor green() { return QColor::fromRgba(PowerButtonRules::green); }
    static QColor amber() { return QColor::fromRgba(PowerButtonRules::amber); }
    static qreal glowReach() { return PowerButtonRules::glowBlur + PowerButtonRules::glowSpread; }

    void paint(QPainter *painter) override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

Q_SIGNALS:
    void changed();

private:
    bool _movesWithProgress() const;
    void _paintArc(QPainter *painter, double stroke, double startTurn, double sweepPi, double fullAt,
                   const QColor &color, bool solid) const;
    void _paintRipples(QPainter *painter) const;
    void _paintReflection(QPainter *painter) const;
    void _paintLogo(QPainter *painter) const;
    void _paintGlow(QPainter *painter) const;

    QString _kind;
    QColor _color;
    qreal _progress = 0;
    qreal _innerRadius = 0;
};
