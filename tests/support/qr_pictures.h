#pragma once

// QR pictures for the tests, made by the `qrencode` command (independent of the client's own
// encoder) and changed with Qt as a photo or a screenshot would change them.

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QTransform>

#include <algorithm>

namespace qr_pictures {

// `text` as a QR code, `scale` pixels per module and `margin` modules of quiet zone, black on
// white, with the error correction `level` (L, M, Q or H). Null when the command is missing or
// fails.
inline QImage encoded(const QString &text, int scale = 6, int margin = 4, const QString &level = QStringLiteral("L"))
{
    QProcess qrencode;
    qrencode.start(QStringLiteral("qrencode"),
                   {QStringLiteral("-t"), QStringLiteral("PNG"), QStringLiteral("-o"), QStringLiteral("-"),
                    QStringLiteral("-s"), QString::number(scale), QStringLiteral("-m"), QString::number(margin),
                    QStringLiteral("-l"), level, QStringLiteral("--"), text});
    if (!qrencode.waitForFinished(10000) || qrencode.exitStatus() != QProcess::NormalExit || qrencode.exitCode() != 0)
        return {};
    return QImage::fromData(qrencode.readAllStandardOutput(), "PNG");
}

// A light grey canvas of `size` with each picture drawn at its place.
inline QImage composed(QSize size, const QList<std::pair<QImage, QPoint>> &pictures,
                       QColor ground = QColor(235, 235, 230))
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(ground);
    QPainter painter(&canvas);
    for (const auto &[picture, at] : pictures)
        painter.drawImage(at, picture);
    painter.end();
    return canvas;
}

// A large greyscale canvas (a quarter of the memory of a colour one) with one picture at `at`.
inline QImage onGrey(QSize size, const QImage &picture, QPoint at)
{
    QImage canvas(size, QImage::Format_Grayscale8);
    canvas.fill(230);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height() && at.y() + y < size.height(); ++y) {
        const int width = std::min(grey.width(), size.width() - at.x());
        std::copy_n(grey.constScanLine(y), width, canvas.scanLine(at.y() + y) + at.x());
    }
    return canvas;
}

// Turned by `degrees` about its centre, on white, smoothly as a camera would see it.
inline QImage rotated(const QImage &picture, qreal degrees)
{
    QImage turned = picture.convertToFormat(QImage::Format_ARGB32)
                        .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    return composed(turned.size(), {{turned, QPoint(0, 0)}}, Qt::white);
}

// Out of focus: shrunk and blown up again smoothly, which spreads each module's edge over about
// `factor` pixels.
inline QImage blurred(const QImage &picture, int factor)
{
    const QSize small = picture.size() / factor;
    return picture.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace qr_pictures
