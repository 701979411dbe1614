#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// A picture clipped to the circle of the item's size (the about page's logo). Qt 6.4 has no
// masking effect in the base modules, so the clip is painted.
class CircleImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A resource path such as ":/OrvikVpn/assets/logo.png".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit CircleImage(QQuickItem *parent = nullptr);

    QString source() const { return _source; }
    void setSource(const QString &source);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QString _source;
    QImage _image;
    // The picture at the size last painted.
    QImage _scaled;
};
