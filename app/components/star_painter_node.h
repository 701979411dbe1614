#pragma once

#include "core/star_field.h"

#include <QColor>
#include <QImage>
#include <QSGRenderNode>

#include <array>
#include <vector>

class QQuickWindow;

// The star field for Qt Quick's software renderer, which draws no custom geometry: the same frame
// painted with the renderer's own painter, within the field's rectangle. Hardware-accelerated
// windows use the geometry node instead. To keep the per-frame cost low, lines are drawn as
// one-pixel hairlines whose opacity makes up for the width, and each star is a sprite made once
// (its glow and core together, in 4 × 4 sub-pixel positions) and blended at its twinkle opacity.
// Stars whose sizes round to the same tenth of a pixel share their sprites.
class StarPainterNode : public QSGRenderNode
{
public:
    explicit StarPainterNode(QQuickWindow *window);

    void setFrame(StarField::Frame frame, QColor color, double starOpacity, QRectF bounds);

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return _bounds; }
    void render(const RenderState *state) override;

private:
    static constexpr int steps = 4;           // sub-pixel positions per axis
    static constexpr double sizeStep = 0.1;   // sprite sizes, in pixels
    struct Sprites
    {
        std::array<QImage, steps * steps> images;
    };
    const QImage &_sprite(double starSize, int stepX, int stepY);

    QQuickWindow *_window;
    StarField::Frame _frame;
    QColor _color;
    double _starOpacity = 0;
    QRectF _bounds;
    std::vector<Sprites> _sprites; // per size step, made on first use
    QImage _scratch;               // where sprites are painted
};
