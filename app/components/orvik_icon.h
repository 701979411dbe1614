#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqml.h>

// An icon of the kit's set by name ("add" is assets/icons/add.svg), tinted in one colour, or any
// picture by source (the Singapore flag), covering the item without distortion and optionally
// clipped to rounded corners. The picture is
// made once per size, colour and scale and shared by every item that shows the same.
class OrvikIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY sourceChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Unset keeps the picture's own colours; any colour set, transparent too, replaces them.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Whether the picture could be read.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit OrvikIcon(QQuickItem *parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString &name);
    QUrl source() const { return _source; }
    void setSource(const QUrl &source);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    bool loaded() const { return _loaded; }

    // The resource path of a picture's URL (qrc:/x and :/x both give :/x), or a local file.
    static QString pathOf(const QUrl &source);
    // The picture at this pixel size, tinted and clipped; null when the file cannot be read.
    static QImage picture(const QString &path, QSize pixels, const QColor &tint, qreal radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();
    void radiusChanged();
    void loadedChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString _path() const;
    void _checkLoaded();

    QString _name;
    QUrl _source;
    QColor _color;
    qreal _radius = 0;
    bool _loaded = false;
};
