#include "intake/qr_reader.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

// The library's results give their text as UTF-8 with this set.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

QSize fitted(QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= QrReader::maxPixels)
        return size;
    const double factor = std::sqrt(double(QrReader::maxPixels) / double(pixels));
    return QSize(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
}

QStringList search(const QImage &grey, ZXing::Binarizer binarizer)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true).setTryRotate(true).setBinarizer(binarizer);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    QStringList texts;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const QString text = QString::fromStdString(result.text());
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    return texts;
}

} // namespace

QImage QrReader::prepared(const QImage &image)
{
    QImage scaled = image;
    const QSize size = fitted(image.size());
    if (size != image.size())
        scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = flat;
    }
    return scaled.convertToFormat(QImage::Format_Grayscale8);
}

QStringList QrReader::read(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage grey = prepared(image);
    // The local threshold copes with uneven light; one threshold for the whole picture keeps the
    // soft edges of a blurred code apart better.
    QStringList texts = search(grey, ZXing::Binarizer::LocalAverage);
    if (texts.isEmpty())
        texts = search(grey, ZXing::Binarizer::GlobalHistogram);
    if (texts.isEmpty()) {
        // Light modules on a dark ground, as some dark screens draw them.
        grey.invertPixels();
        texts = search(grey, ZXing::Binarizer::LocalAverage);
    }
    return texts;
}

QrReader::FileResult QrReader::readFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Formats that can decode straight to a smaller size (JPEG) never hold the full picture;
    // for the others Qt's allocation limit refuses a picture too large to open.
    const QSize size = reader.size();
    if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) && fitted(size) != size)
        reader.setScaledSize(fitted(size));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return {true, read(image)};
}
