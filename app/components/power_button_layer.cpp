#include "power_button_layer.h"

#include "orvik_icon.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>

#include <numbers>

PowerButtonLayer::PowerButtonLayer(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PowerButtonLayer::setKind(const QString &kind)
{
    if (kind == _kind)
        return;
    _kind = kind;
    Q_EMIT changed();
    update();
}

void PowerButtonLayer::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    Q_EMIT changed();
    update();
}

void PowerButtonLayer::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress + 1, _progress + 1))
        return;
    _progress = progress;
    Q_EMIT changed();
    // Only the layers that move with the loop repaint, and only while they are shown: a hidden
    // layer catches up when it shows again.
    if (_movesWithProgress() && isVisible())
        update();
}

bool PowerButtonLayer::_movesWithProgress() const
{
    return _kind == QLatin1String("ripples") || _kind == QLatin1String("reflection");
}

void PowerButtonLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && _movesWithProgress())
        update();
}

void PowerButtonLayer::setInnerRadius(qreal radius)
{
    if (qFuzzyCompare(radius + 1, _innerRadius + 1))
        return;
    _innerRadius = radius;
    Q_EMIT changed();
    update();
}

void PowerButtonLayer::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    using R = PowerButtonRules;
    if (_kind == QLatin1String("ring"))
        _paintArc(painter, R::arcStroke, -0.25, 2, 0, _color, true);
    else if (_kind == QLatin1String("spinner"))
        _paintArc(painter, R::arcStroke, 0, R::spinnerSweep, R::spinnerFullAt, _color, false);
    else if (_kind == QLatin1String("glint")) {
        QColor white(Qt::white);
        white.setAlphaF(R::glintOpacity);
        _paintArc(painter, R::glintStroke, 0, R::glintSweep, R::glintFullAt, white, false);
    } else if (_kind == QLatin1String("ripples"))
        _paintRipples(painter);
    else if (_kind == QLatin1String("reflection"))
        _paintReflection(painter);
    else if (_kind == QLatin1String("logo"))
        _paintLogo(painter);
    else if (_kind == QLatin1String("glow"))
        _paintGlow(painter);
}

// An arc from startTurn (in turns, clockwise from three o'clock) through sweepPi × π, clockwise.
// Not solid: shaded by a sweep from the colour at opacity 0 at angle 0 to full at fullAt of a turn.
void PowerButtonLayer::_paintArc(QPainter *painter, double stroke, double startTurn, double sweepPi, double fullAt,
                                 const QColor &color, bool solid) const
{
    const double inset = PowerButtonRules::arcInset;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    QPen pen;
    pen.setWidthF(stroke);
    pen.setCapStyle(Qt::RoundCap);
    if (solid) {
        pen.setColor(color);
    } else {
        // QConicalGradient runs counter-clockwise from its angle; the screen's sweep runs
        // clockwise (y down), so the stops are mirrored: position 1 − f holds the colour at f.
        QConicalGradient gradient(box.center(), 0);
        QColor clear = color;
        clear.setAlphaF(0);
        QGradientStops stops;
        stops << QGradientStop(0, color) << QGradientStop(1 - fullAt, color) << QGradientStop(1, clear);
        gradient.setStops(stops);
        pen.setBrush(gradient);
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // QPainter angles are in 1/16 degree, counter-clockwise: a clockwise arc has a negative span.
    const int start = int(std::lround(-startTurn * 360 * 16));
    const int span = int(std::lround(-sweepPi * 180 * 16));
    painter->drawArc(box, start, span);
}

void PowerButtonLayer::_paintRipples(QPainter *painter) const
{
    const QPointF centre(width() / 2, height() / 2);
    for (int i = 0; i < PowerButtonRules::rippleCount; ++i) {
        const PowerButtonRules::Ring ring = PowerButtonRules::ripple(i, _progress, width(), _innerRadius);
        QColor c = _color;
        c.setAlphaF(c.alphaF() * ring.opacity);
        QPen pen(c);
        pen.setWidthF(PowerButtonRules::rippleStroke);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(centre, ring.radius, ring.radius);
    }
}

void PowerButtonLayer::_paintReflection(QPainter *painter) const
{
    const PowerButtonRules::Band band = PowerButtonRules::reflection(_progress, width(), height());
    if (!band.visible)
        return;
    // Inside the logo's circle.
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    painter->setClipPath(circle);
    painter->translate(width() / 2, height() / 2);
    painter->rotate(band.angle * 180 / std::numbers::pi);
    painter->translate(-width() / 2, -height() / 2);

    const QRectF rect(band.left, 0, band.width, band.height);
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    const QList<double> stops = PowerButtonRules::reflectionStops();
    const QList<double> opacities = PowerButtonRules::reflectionOpacities();
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QColor white(Qt::white);
        white.setAlphaF(opacities.value(i));
        gradient.setColorAt(stops[i], white);
    }
    // The layer is a texture of its own over the logo: the light is laid over it, not added.
    painter->fillRect(rect.adjusted(-band.grow, -band.grow, band.grow, band.grow), gradient);
}

void PowerButtonLayer::_paintLogo(QPainter *painter) const
{
    // The picture at the layer's pixel size, scaled once (and kept) rather than on every paint.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage logo =
        OrvikIcon::picture(QStringLiteral(":/OrvikVpn/assets/logo.png"), (size() * dpr).toSize(), QColor(), 0);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    painter->setClipPath(circle);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), logo);
}

// A blurred disc, as a radial falloff: full glow colour to the disc's edge less the blur's half,
// nothing at the end of its reach.
void PowerButtonLayer::_paintGlow(QPainter *painter) const
{
    const double outer = width() / 2;
    const double disc = outer - glowReach() + PowerButtonRules::glowSpread;
    if (outer <= 0 || disc <= 0)
        return;
    QColor full = _color;
    full.setAlphaF(PowerButtonRules::glowOpacity);
    QColor half = full;
    half.setAlphaF(PowerButtonRules::glowOpacity / 2);
    QColor clear = full;
    clear.setAlphaF(0);
    QRadialGradient gradient(QPointF(outer, outer), outer);
    gradient.setColorAt(0, full);
    gradient.setColorAt(qMax(0.0, (disc - PowerButtonRules::glowBlur / 2) / outer), full);
    gradient.setColorAt(disc / outer, half);
    gradient.setColorAt(1, clear);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}
