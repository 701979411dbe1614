#include "circle_image.h"

#include <QPainter>
#include <QPainterPath>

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
    painter->drawImage(QRectF(0, 0, width(), height()), _image);
}
