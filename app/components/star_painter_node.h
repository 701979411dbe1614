#pragma once

#include "core/star_field.h"

#include <QColor>
#include <QImage>
#include <QSGRenderNode>

#include <vector>

class QQuickWindow;

// The star field for Qt Quick's software renderer, which draws no custom geometry: the same frame
// painted with the renderer's own painter, within the field's rectangle. Hardware-accelerated
// windows use the geometry node instead.
class StarPainterNode : public QSGRenderNode
{
public:
    explicit StarPainterNode(QQuickWindow *window);

    void setFrame(StarField::Frame frame, QColor color, QRectF bounds);

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return _bounds; }
    void render(const RenderState *state) override;

private:
    struct Sprite
    {
        double radius = -1;
        QImage image; // the disc at full opacity; each frame only changes how opaque it is drawn
    };
    const QImage &_sprite(Sprite &sprite, double radius, qreal scale);

    QQuickWindow *_window;
    std::vector<Sprite> _glows, _cores;
    QColor _spriteColor;
    StarField::Frame _frame;
    QColor _color;
    QRectF _bounds;
};
