/*
 * Encodes a text into a QrMatrix and paints it on whole device pixels. Changes of text, size,
 * pixel ratio or scene end in _update, which works out whether a code fits, signals when that
 * answer flips and asks for a repaint; paint then derives the same side and module size again
 * before it fills rectangles.
 */
#include "qr_code.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

QrCode::QrCode(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Modules are whole pixels: no smoothing of the edges, nearest pixels when the texture is drawn.
    setAntialiasing(false);
    setSmooth(false);
}

void QrCode::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    _matrix = QrMatrix::encode(text);
    // The matrix is already replaced here, as the modules property shares this signal.
    Q_EMIT textChanged();
    _update();
}

void QrCode::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    _update();
}

void QrCode::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        _update();
}

void QrCode::_update()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded down to stay inside the item: 100.5 units at ratio 1.5 are 150.75, so 150 pixels.
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    const bool drawn = !_matrix.isNull() && QrMatrix::modulePixels(side, _matrix.size()) > 0;
    if (drawn != _drawn) {
        _drawn = drawn;
        Q_EMIT drawnChanged();
    }
    update();
}

void QrCode::paint(QPainter *painter)
{
    if (!_drawn)
        return;
    // Laid out in device pixels, so that each module covers the same whole number of them.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    const int n = _matrix.size();
    const int module = QrMatrix::modulePixels(side, n);
    if (module <= 0)
        return;
    const int total = module * (n + 2 * QrMatrix::quietZone);
    // Integer division keeps the corner on a whole pixel: with 150 - 145 = 5 pixels to spare, 2 go
    // left and 3 right.
    const int left = (int(std::floor(width() * ratio)) - total) / 2;
    const int top = (int(std::floor(height() * ratio)) - total) / 2;
    // Back to the painter's item units: 3 pixels at ratio 1.5 are 2.
    const auto logical = [ratio](int pixels) { return pixels / ratio; };

    painter->fillRect(QRectF(logical(left), logical(top), logical(total), logical(total)), Qt::white);
    const int origin = QrMatrix::quietZone * module;
    for (int y = 0; y < n; ++y) {
        // One rectangle per run of dark modules in a row.
        for (int x = 0; x < n;) {
            if (!_matrix.dark(x, y)) {
                ++x;
                continue;
            }
            // Dark modules at x = 2, 3 and 4 stop end at 5, giving one rectangle 3 modules wide.
            int end = x;
            while (end < n && _matrix.dark(end, y))
                ++end;
            painter->fillRect(QRectF(logical(left + origin + x * module), logical(top + origin + y * module),
                                     logical((end - x) * module), logical(module)),
                              Qt::black);
            x = end;
        }
    }
}
