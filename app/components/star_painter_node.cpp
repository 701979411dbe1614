#include "star_painter_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>
#include <tuple>
#include <utility>

StarPainterNode::StarPainterNode(QQuickWindow *window) : _window(window) {}

void StarPainterNode::setFrame(StarField::Frame frame, QColor color, QRectF bounds)
{
    _frame = std::move(frame);
    _color = color;
    _bounds = bounds;
    markDirty(DirtyMaterial);
}

const QImage &StarPainterNode::_sprite(Sprite &sprite, double radius, qreal scale)
{
    if (sprite.radius == radius && sprite.image.devicePixelRatio() == scale)
        return sprite.image;
    // One pixel of margin around the disc keeps its anti-aliased edge inside the image.
    const int side = int(std::ceil((2 * radius + 2) * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), radius * scale, radius * scale);
    p.end();
    image.setDevicePixelRatio(scale);
    sprite = {radius, image};
    return sprite.image;
}

void StarPainterNode::render(const RenderState *state)
{
    auto *painter = static_cast<QPainter *>(
        _window->rendererInterface()->getResource(_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    painter->save();
    // The clip has to be set before the transform, in window coordinates.
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing);

    QColor color = _color;
    painter->setBrush(Qt::NoBrush);
    for (const StarField::Line &line : _frame.lines) {
        color.setAlphaF(float(line.opacity));
        painter->setPen(QPen(color, StarField::lineWidth));
        const auto &a = _frame.dots[std::size_t(line.from)].center;
        const auto &b = _frame.dots[std::size_t(line.to)].center;
        painter->drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    // Discs from sprites made once per star: far cheaper than filling tiny ellipses every frame.
    const qreal scale = _window->effectiveDevicePixelRatio();
    if (_spriteColor != _color) {
        _glows.clear();
        _cores.clear();
        _spriteColor = _color;
    }
    _glows.resize(_frame.dots.size());
    _cores.resize(_frame.dots.size());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal opacity = inheritedOpacity();
    for (std::size_t k = 0; k < _frame.dots.size(); ++k) {
        const StarField::Dot &dot = _frame.dots[k];
        for (const auto &[sprite, radius, alpha] : {std::tuple(&_glows[k], dot.glowRadius, dot.glowOpacity),
                                                    std::tuple(&_cores[k], dot.coreRadius, dot.coreOpacity)}) {
            const QImage &image = _sprite(*sprite, radius, scale);
            const QSizeF size = QSizeF(image.size()) / scale;
            painter->setOpacity(opacity * alpha);
            painter->drawImage(QRectF(QPointF(dot.center.x - size.width() / 2, dot.center.y - size.height() / 2), size),
                               image);
        }
    }
    painter->restore();
}
