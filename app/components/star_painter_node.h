#pragma once

#include "core/star_field.h"

#include <QColor>
#include <QSGRenderNode>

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
    QQuickWindow *_window;
    StarField::Frame _frame;
    QColor _color;
    QRectF _bounds;
};
