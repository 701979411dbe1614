#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqml.h>

class FrameTicker;

// The drifting, twinkling star field with lines to each star's nearest neighbours. Drawn as one
// scene-graph geometry updated every frame, so nothing above it is repainted; it takes no input.
class StarNetwork : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal starOpacity READ starOpacity WRITE setStarOpacity NOTIFY starOpacityChanged)
    Q_PROPERTY(qreal lineOpacity READ lineOpacity WRITE setLineOpacity NOTIFY lineOpacityChanged)
    Q_PROPERTY(qreal intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    // A fixed time in seconds to draw instead of the shared sky clock (pictures, tests); negative
    // follows the clock.
    Q_PROPERTY(qreal fixedTime READ fixedTime WRITE setFixedTime NOTIFY fixedTimeChanged)

public:
    explicit StarNetwork(QQuickItem *parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor &color);
    qreal starOpacity() const { return _starOpacity; }
    void setStarOpacity(qreal opacity);
    qreal lineOpacity() const { return _lineOpacity; }
    void setLineOpacity(qreal opacity);
    qreal intensity() const { return _intensity; }
    void setIntensity(qreal intensity);
    qreal fixedTime() const { return _fixedTime; }
    void setFixedTime(qreal seconds);

Q_SIGNALS:
    void colorChanged();
    void starOpacityChanged();
    void lineOpacityChanged();
    void intensityChanged();
    void fixedTimeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void _updateTicker();
    void _onFrame();

    QColor _color = QColor(0xFF, 0xFF, 0xFF);
    qreal _starOpacity = 0.32;
    qreal _lineOpacity = 0.08;
    qreal _intensity = 1.0;
    qreal _fixedTime = -1;
    double _time = 0; // the time the next frame draws
    FrameTicker *_ticker = nullptr;
};
