#include "radial_glow.h"

#include <QPainter>
#include <QRadialGradient>

RadialGlow::RadialGlow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The falloff has no detail: a small picture stretched over the item looks the same as a full
    // one, for a fraction of the memory.
    setTextureSize(QSize(textureSide, textureSide));
}

void RadialGlow::setColor(const QColor &color)
{
    if (_color == color)
        return;
    _color = color;
    update();
    Q_EMIT colorChanged();
}

void RadialGlow::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    QColor edge = _color;
    edge.setAlpha(0);
    QRadialGradient falloff(box.center(), std::min(box.width(), box.height()) / 2);
    falloff.setColorAt(0, _color);
    falloff.setColorAt(1, edge);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(falloff);
    painter->drawEllipse(box);
}
