#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// What the add-server sheet imports from a picture: the texts of its QR codes, one per line, for
// the service's usual import; or the error line when there is nothing to import.
class QrImportRules
{
public:
    QrImportRules() = delete;

    struct Outcome
    {
        // The text to import; empty when error is set.
        QString text;
        QString error;
        bool operator==(const Outcome &) const = default;
    };

    // The codes read from a picture; `opened` is false when the picture could not be read.
    static Outcome fromCodes(bool opened, const QStringList &codes);

    // The clipboard: its text when it holds any, else the QR codes of a copied picture, else the
    // empty-clipboard error.
    static Outcome fromClipboard(const QString &text, const QImage &picture);

    // The picture files the file dialog offers.
    static QStringList pictureFilters();
};
