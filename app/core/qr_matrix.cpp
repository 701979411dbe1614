#include "core/qr_matrix.h"

#include <qrencode.h>

#include <memory>

QrMatrix QrMatrix::encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QrMatrix matrix;
    // A text with a NUL would end early below; no link holds one.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return matrix;
    for (const QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_L}) {
        // Version 0: the smallest code that holds the text, with runs of digits and capitals in
        // their denser modes and the rest as bytes.
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString(bytes.constData(), 0, level, QR_MODE_8, 1), &QRcode_free);
        if (!code)
            continue;
        matrix._size = code->width;
        matrix._modules.resize(qsizetype(code->width) * code->width);
        // Bit 0 of each byte is the module's colour; the other bits describe its role.
        for (qsizetype i = 0; i < matrix._modules.size(); ++i)
            matrix._modules[i] = char(code->data[i] & 1);
        return matrix;
    }
    return matrix;
}

int QrMatrix::modulePixels(int side, int modules)
{
    if (modules <= 0 || side <= 0)
        return 0;
    return side / (modules + 2 * quietZone);
}
