/*
 * Loads a picture when its source is set and paints it stretched to the item, inside the ellipse
 * that fits the item's box. Painting keeps a copy scaled to device pixels and remakes it when that
 * size changes.
 */
#include "circle_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

CircleImage::CircleImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CircleImage::setSource(const QString &source)
{
    if (source == _source)
        return;
    _source = source;
    _image = QImage(source);
    // Without this, a new picture painted at the same size would still show the old scaled copy.
    _scaled = {};
    update();
    Q_EMIT sourceChanged();
}

void CircleImage::paint(QPainter *painter)
{
    if (_image.isNull())
        return;
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    // Averaged down to the item's pixels: a large picture sampled at a small size looks ragged.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * dpr).toSize();
    if (_scaled.size() != pixels)
        _scaled = pixels.isEmpty() ? QImage() : _image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter->drawImage(QRectF(0, 0, width(), height()), _scaled);
}
