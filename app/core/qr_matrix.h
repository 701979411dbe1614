#pragma once

#include <QByteArray>
#include <QString>

// A text as a QR code: the square of modules, dark or light, without the quiet zone around it.
class QrMatrix
{
public:
    // The light border that scanners need around the code, in modules.
    static constexpr int quietZone = 4;

    // Medium error correction, which survives a little glare on a photographed screen; a text too
    // long for that falls back to low correction. Null when even that cannot hold it.
    static QrMatrix encode(const QString &text);

    bool isNull() const { return _size == 0; }
    // Modules per side.
    int size() const { return _size; }
    bool dark(int x, int y) const { return _modules.at(y * _size + x) != 0; }

    // The whole number of pixels per module that fits the code and its quiet zone into `side`
    // pixels; 0 when not even one pixel per module fits.
    static int modulePixels(int side, int modules);

private:
    int _size = 0;
    QByteArray _modules;
};
