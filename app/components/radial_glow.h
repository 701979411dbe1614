#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// A soft round glow filling the item: its colour at the centre, fading evenly to nothing at the
// edge. Painted once per colour, small, and stretched; a glow that breathes changes its scale and
// opacity, which costs no painting.
class RadialGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit RadialGlow(QQuickItem *parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    static constexpr int textureSide = 96;
    QColor _color = Qt::white;
};
