#include "star_painter_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cmath>
#include <utility>

StarPainterNode::StarPainterNode(QQuickWindow *window) : _window(window) {}

void StarPainterNode::setFrame(StarField::Frame frame, QColor color, double starOpacity, QRectF bounds)
{
    if (color != _color || starOpacity != _starOpacity)
        _sprites.clear();
    _frame = std::move(frame);
    _color = color;
    _starOpacity = starOpacity;
    _bounds = bounds;
    markDirty(DirtyMaterial);
}

const QImage &StarPainterNode::_sprite(double starSize, int stepX, int stepY)
{
    const auto bucket = std::size_t(std::max(1L, std::lround(starSize / sizeStep)));
    if (_sprites.size() <= bucket)
        _sprites.resize(bucket + 1);
    QImage &image = _sprites[bucket].images[std::size_t(stepY * steps + stepX)];
    if (!image.isNull())
        return image;
    // The star at full twinkle: glow, then core over it. A pixel of margin keeps the soft edge in.
    const double size = double(bucket) * sizeStep;
    const double glow = StarField::glowScale * size;
    const int half = int(std::ceil(glow)) + 1;
    // Painted on one scratch image and copied out: an image keeps the paint engine it was painted
    // with for as long as it lives, many times the few hundred bytes of a sprite.
    const int side = 2 * half;
    if (_scratch.width() < side || _scratch.height() < side)
        _scratch = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    _scratch.fill(Qt::transparent);
    {
        QPainter p(&_scratch);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centre(half + double(stepX) / steps, half + double(stepY) / steps);
        QColor color = _color;
        color.setAlphaF(float(StarField::glowOpacity));
        p.setBrush(color);
        p.drawEllipse(centre, glow, glow);
        color.setAlphaF(float(_starOpacity));
        p.setBrush(color);
        p.drawEllipse(centre, size, size);
    }
    image = _scratch.copy(0, 0, side, side);
    return image;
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
    const QTransform transform = matrix()->toTransform();
    painter->setTransform(transform);
    const qreal opacity = inheritedOpacity();
    painter->setRenderHint(QPainter::Antialiasing);

    // Where a frame repaints only part of the window (another item's animation), only the lines and
    // stars that reach into that part are drawn.
    const QRectF shown = painter->hasClipping() ? painter->clipBoundingRect().adjusted(-1, -1, 1, 1) : _bounds;
    QColor color = _color;
    for (const StarField::Line &line : _frame.lines) {
        const auto &a = _frame.dots[std::size_t(line.from)].center;
        const auto &b = _frame.dots[std::size_t(line.to)].center;
        if (!shown.intersects(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized().adjusted(-1, -1, 1, 1)))
            continue;
        color.setAlphaF(float(std::min(1.0, opacity * line.opacity * StarField::lineWidth)));
        painter->setPen(QPen(color, 0)); // a cosmetic one-pixel line
        painter->drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }

    // Sprites are placed on whole pixels of the painter's device; the sub-pixel rest picks the
    // sprite drawn at that offset. Only a plain translation allows that; anything else scales them.
    const bool translated = transform.type() <= QTransform::TxTranslate;
    if (translated)
        painter->resetTransform();
    else
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t k = 0; k < _frame.dots.size(); ++k) {
        const StarField::Dot &dot = _frame.dots[k];
        const double reach = dot.glowRadius + 2;
        if (!shown.intersects(QRectF(dot.center.x - reach, dot.center.y - reach, 2 * reach, 2 * reach)))
            continue;
        const QPointF at =
            translated ? transform.map(QPointF(dot.center.x, dot.center.y)) : QPointF(dot.center.x, dot.center.y);
        const double fx = std::floor(at.x() * steps) / steps;
        const double fy = std::floor(at.y() * steps) / steps;
        const int stepX = int(std::lround((fx - std::floor(fx)) * steps)) % steps;
        const int stepY = int(std::lround((fy - std::floor(fy)) * steps)) % steps;
        const QImage &image = _sprite(StarField::stars()[k].size, stepX, stepY);
        const int half = image.width() / 2;
        painter->setOpacity(opacity * dot.twinkle);
        if (translated)
            painter->drawImage(QPoint(int(std::floor(fx)) - half, int(std::floor(fy)) - half), image);
        else
            painter->drawImage(QPointF(std::floor(fx) - half, std::floor(fy) - half), image);
    }
    painter->restore();
}
