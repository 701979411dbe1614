#pragma once

#include "core/wordmark_shine.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

class FrameTicker;

// The product name as a logo: "ORVIK" heavy and " VPN" light on one baseline, a light sweeping
// across it every 2.6 s, and optionally a faded mirror image under it. The text outline and the
// reflection are made once per size and colour; a frame repaints only while the light moves.
class OrvikWordmark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool reflection READ reflection WRITE setReflection NOTIFY reflectionChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY colorsChanged)
    // The reflection's opacity at the mirror line (0.22 on dark, 0.16 on light).
    Q_PROPERTY(qreal reflectionOpacity READ reflectionOpacity WRITE setReflectionOpacity NOTIFY colorsChanged)
    // Whether the light sweeps; when it does not, progress stays where it was set.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // Where in the 2.6 s cycle the light is, 0 to 1.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit OrvikWordmark(QQuickItem *parent = nullptr);

    qreal size() const { return _size; }
    void setSize(qreal size);
    bool reflection() const { return _reflection; }
    void setReflection(bool on);
    QColor baseColor() const { return _base; }
    void setBaseColor(const QColor &color);
    QColor endColor() const { return _end; }
    void setEndColor(const QColor &color);
    QColor highlightColor() const { return _highlight; }
    void setHighlightColor(const QColor &color);
    qreal reflectionOpacity() const { return _reflectionOpacity; }
    void setReflectionOpacity(qreal opacity);
    bool running() const { return _running; }
    void setRunning(bool running);
    qreal progress() const { return _progress; }
    void setProgress(qreal progress);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sizeChanged();
    void reflectionChanged();
    void colorsChanged();
    void runningChanged();
    void progressChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void _layout();
    void _colorsChanged();
    void _updateTicker();
    void _makeReflection(qreal scale);

    qreal _size = 23;
    bool _reflection = false;
    QColor _base = QColor(0xD6, 0xD6, 0xDC);
    QColor _end = QColor(0x9A, 0x9A, 0xA3);
    QColor _highlight = QColor(0xFF, 0xFF, 0xFF);
    qreal _reflectionOpacity = 0.22;
    bool _running = true;
    qreal _progress = 0;
    std::vector<WordmarkShine::Stop> _stops; // what the last repaint drew

    QPainterPath _text; // both runs, in item coordinates
    qreal _textWidth = 0;
    QImage _mask;            // the text in white, at the scale it is drawn at
    QImage _reflectionImage; // made at the scale it is drawn at
    FrameTicker *_ticker = nullptr;
};
