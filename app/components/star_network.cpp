/*
 * Turns the star field computed for one moment into triangles for the scene graph, or hands it to
 * a painting node where Qt Quick renders in software. The ticker calls _onFrame, which stores the
 * time to draw and asks for an update; updatePaintNode then computes the frame from that time, the
 * item's size and its opacities and fills the node. The colour, opacity and intensity setters and
 * a resize only ask for an update, so the same moment is drawn again with the new values.
 */
#include "star_network.h"

#include "core/sky_clock.h"
#include "core/star_field.h"
#include "frame_ticker.h"
#include "star_painter_node.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <cmath>
#include <numbers>

namespace {

// Discs are fans with a soft rim half a pixel wide on either side of the edge, lines are strips
// whose opacity peaks on the centre line: both anti-aliased without multisampling.
constexpr int discSegments = 6;
// One centre plus an inner and an outer vertex per segment: 1 + 2 × 6 = 13. Each segment takes one
// triangle of the fan and two of the rim, so 6 × 3 × 3 = 54 indices. disc() has to write exactly
// these numbers.
constexpr int discVertices = 1 + 2 * discSegments;
constexpr int discIndices = 3 * discSegments * 3;
constexpr int lineVertices = 6;
constexpr int lineIndices = 12;
constexpr double rim = 0.5;
constexpr double lineHalfWidth = 1.0; // peak opacity × half width = the 0.8 wide line's coverage

// Fills the arrays of an already allocated geometry front to back. It checks no bounds, so the
// counts given to allocate() must match the calls made here. Indices are 16 bits wide, which
// limits a frame to 65,536 vertices, at 26 for each star and 6 for each line.
class GeometryWriter
{
public:
    GeometryWriter(QSGGeometry *geometry, QColor color)
        : _vertices(geometry->vertexDataAsColoredPoint2D()), _indices(geometry->indexDataAsUShort()), _r(color.redF()),
          _g(color.greenF()), _b(color.blueF())
    {}

    void line(const StarField::Point &a, const StarField::Point &b, double opacity)
    {
        // (nx, ny) is the line's direction turned by a right angle, then scaled to the half width.
        // For coinciding ends it stays (0, 0), which avoids a division by zero and leaves a strip
        // without area.
        double nx = a.y - b.y;
        double ny = b.x - a.x;
        const double length = std::sqrt(nx * nx + ny * ny);
        if (length > 0) {
            nx = nx / length * lineHalfWidth;
            ny = ny / length * lineHalfWidth;
        }
        // Opacity falls from the peak to zero on both sides, so the cross-section adds up to peak
        // × half width. With a line width of 0.8, an opacity of 0.5 gives a peak of 0.4.
        const double peak = opacity * StarField::lineWidth / lineHalfWidth;
        const auto first = _vertex;
        for (const StarField::Point &p : {a, b}) {
            vertex(p.x + nx, p.y + ny, 0);
            vertex(p.x, p.y, peak);
            vertex(p.x - nx, p.y - ny, 0);
        }
        // Two quads: the upper half and the lower half of the strip.
        for (int side = 0; side < 2; ++side) {
            // Vertices 0 to 2 lie at one end and 3 to 5 at the other. Side 0 gives the triangles
            // 0-1-3 and 1-4-3, side 1 gives 1-2-4 and 2-5-4.
            const auto top = quint16(first + side);
            triangle(top, quint16(top + 1), quint16(top + 3));
            triangle(quint16(top + 1), quint16(top + 4), quint16(top + 3));
        }
    }

    void disc(const StarField::Point &c, double radius, double opacity)
    {
        const auto centre = quint16(_vertex);
        vertex(c.x, c.y, opacity);
        // A radius under half a pixel has no solid middle: 0.3 gives inner 0 and outer 0.8, so the
        // opacity fades straight from the centre.
        const double inner = std::max(0.0, radius - rim);
        const double outer = radius + rim;
        for (int k = 0; k < discSegments; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / discSegments;
            const double cx = std::cos(angle);
            const double sy = std::sin(angle);
            vertex(c.x + inner * cx, c.y + inner * sy, opacity);
            vertex(c.x + outer * cx, c.y + outer * sy, 0);
        }
        for (int k = 0; k < discSegments; ++k) {
            const auto in0 = quint16(centre + 1 + 2 * k);
            const auto out0 = quint16(in0 + 1);
            // The modulo closes the ring: segment 5 joins up with the vertices of segment 0.
            const auto in1 = quint16(centre + 1 + 2 * ((k + 1) % discSegments));
            const auto out1 = quint16(in1 + 1);
            triangle(centre, in0, in1);
            triangle(in0, out0, in1);
            triangle(in1, out0, out1);
        }
    }

private:
    void vertex(double x, double y, double opacity)
    {
        // The vertex-colour material takes premultiplied colours.
        const auto a = std::clamp(opacity, 0.0, 1.0);
        _vertices[_vertex++].set(float(x), float(y), uchar(std::lround(_r * a * 255)), uchar(std::lround(_g * a * 255)),
                                 uchar(std::lround(_b * a * 255)), uchar(std::lround(a * 255)));
    }
    void triangle(quint16 a, quint16 b, quint16 c)
    {
        _indices[_index++] = a;
        _indices[_index++] = b;
        _indices[_index++] = c;
    }

    QSGGeometry::ColoredPoint2D *_vertices;
    quint16 *_indices;
    double _r, _g, _b;
    int _vertex = 0;
    int _index = 0;
};

} // namespace

StarNetwork::StarNetwork(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    _ticker = new FrameTicker([this](int) { _onFrame(); }, this);
    // Back on screen: the sky is drawn where the clock has got to at once.
    connect(_ticker, &FrameTicker::tickingChanged, this, [this] {
        if (_ticker->ticking())
            _onFrame();
    });
}

void StarNetwork::setColor(const QColor &color)
{
    if (_color == color)
        return;
    _color = color;
    update();
    Q_EMIT colorChanged();
}

void StarNetwork::setStarOpacity(qreal opacity)
{
    if (qFuzzyCompare(_starOpacity, opacity))
        return;
    _starOpacity = opacity;
    update();
    Q_EMIT starOpacityChanged();
}

void StarNetwork::setLineOpacity(qreal opacity)
{
    if (qFuzzyCompare(_lineOpacity, opacity))
        return;
    _lineOpacity = opacity;
    update();
    Q_EMIT lineOpacityChanged();
}

void StarNetwork::setIntensity(qreal intensity)
{
    if (qFuzzyCompare(_intensity, intensity))
        return;
    _intensity = intensity;
    update();
    Q_EMIT intensityChanged();
}

void StarNetwork::setFixedTime(qreal seconds)
{
    if (_fixedTime == seconds)
        return;
    _fixedTime = seconds;
    // The ticker is switched first, then the new time is taken over by hand, since a stopped
    // ticker brings no further frame. Going back to a negative time picks up the clock here at
    // once.
    _updateTicker();
    _onFrame();
    Q_EMIT fixedTimeChanged();
}

void StarNetwork::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        _updateTicker();
}

void StarNetwork::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Star positions are relative to the item, so a move needs no new frame; only the size goes
    // into the star field.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void StarNetwork::_updateTicker()
{
    // The sky moves only while someone can see it; a fixed time needs no frames.
    _ticker->setRunning(window() && isVisible() && _fixedTime < 0);
}

void StarNetwork::_onFrame()
{
    const double t = _fixedTime >= 0 ? _fixedTime : SkyClock::seconds();
    if (t == _time)
        return;
    _time = t;
    update();
}

// Qt Quick calls this with the GUI thread blocked, or on that thread itself, so the item's fields
// are read without a lock.
QSGNode *StarNetwork::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    StarField::Frame frame = StarField::frame(width(), height(), _time, _intensity, _starOpacity, _lineOpacity);
    // Lines refer to stars by index, so no stars means no lines either. When null is returned,
    // deleting the old node is left to this method.
    if (frame.dots.empty()) {
        delete oldNode;
        return nullptr;
    }

    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // oldNode is what this method returned last, so each cast relies on the node having come
        // from the same branch.
        auto *painted = static_cast<StarPainterNode *>(oldNode);
        if (!painted)
            painted = new StarPainterNode(window());
        painted->setFrame(std::move(frame), _color, _starOpacity, boundingRect());
        return painted;
    }

    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry =
            new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        // New positions every frame: keep this geometry out of the batches of what lies above.
        geometry->setVertexDataPattern(QSGGeometry::StreamPattern);
        geometry->setIndexDataPattern(QSGGeometry::StreamPattern);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto *material = new QSGVertexColorMaterial;
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }

    const auto lines = int(frame.lines.size());
    const auto dots = int(frame.dots.size());
    QSGGeometry *geometry = node->geometry();
    // Sized to the exact count: 100 stars and 150 lines make 150 × 6 + 200 × 13 = 3,500 vertices
    // and 150 × 12 + 200 × 54 = 12,600 indices. The writer is made afterwards because allocate()
    // may replace the arrays whose pointers it keeps.
    geometry->allocate(lines * lineVertices + dots * 2 * discVertices, lines * lineIndices + dots * 2 * discIndices);
    GeometryWriter writer(geometry, _color);
    // Lines first, then the stars over them, each star's glow under its core.
    for (const StarField::Line &line : frame.lines)
        writer.line(frame.dots[std::size_t(line.from)].center, frame.dots[std::size_t(line.to)].center, line.opacity);
    for (const StarField::Dot &dot : frame.dots) {
        writer.disc(dot.center, dot.glowRadius, dot.glowOpacity);
        writer.disc(dot.center, dot.coreRadius, dot.coreOpacity);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
