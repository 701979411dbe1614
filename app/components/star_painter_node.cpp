#include "star_painter_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <utility>

StarPainterNode::StarPainterNode(QQuickWindow *window) : _window(window) {}

void StarPainterNode::setFrame(StarField::Frame frame, QColor color, QRectF bounds)
{
    _frame = std::move(frame);
    _color = color;
    _bounds = bounds;
    markDirty(DirtyMaterial);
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
    painter->setPen(Qt::NoPen);
    for (const StarField::Dot &dot : _frame.dots) {
        const QPointF centre(dot.center.x, dot.center.y);
        color.setAlphaF(float(dot.glowOpacity));
        painter->setBrush(color);
        painter->drawEllipse(centre, dot.glowRadius, dot.glowRadius);
        color.setAlphaF(float(dot.coreOpacity));
        painter->setBrush(color);
        painter->drawEllipse(centre, dot.coreRadius, dot.coreRadius);
    }
    painter->restore();
}
