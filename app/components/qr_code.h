#pragma once

#include "core/qr_matrix.h"

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// A text drawn as a QR code, dark modules on white with the quiet zone, as large as the item
// allows with a whole number of screen pixels per module so that every module is sharp.
class QrCode : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // False when the text is empty or too long for a QR code, or the item too small for it.
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)
    // Modules per side, without the quiet zone; 0 when the text cannot be a code.
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)

public:
    explicit QrCode(QQuickItem *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    bool drawn() const { return _drawn; }
    int modules() const { return _matrix.size(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void drawnChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void _update();

    QString _text;
    QrMatrix _matrix;
    bool _drawn = false;
};
