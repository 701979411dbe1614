#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Finds the QR codes in a picture (a screenshot, a photo of another screen, a picture from a
// chat) and gives their texts. Time and memory stay bounded whatever the picture's size: a large
// picture is scaled down to at most maxPixels before the search.
class QrReader
{
public:
    QrReader() = delete;

    // Enough for a 4K screenshot at full size; a code must be larger than a few pixels per
    // module after scaling to be found.
    static constexpr qint64 maxPixels = 3840LL * 2160;

    // The texts of every QR code found, in the order found, each text once. Empty when the
    // picture holds none (or is null).
    static QStringList read(const QImage &image);

    // A picture file: opened is false when the file is missing, is no picture or is too large to
    // open; texts as read() gives them.
    struct FileResult
    {
        bool opened = false;
        QStringList texts;
    };
    static FileResult readFile(const QString &path);

    // A greyscale copy with at most maxPixels pixels, transparency over white (codes drawn on a
    // transparent background read as on paper).
    static QImage prepared(const QImage &image);
};
