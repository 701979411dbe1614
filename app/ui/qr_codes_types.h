#pragma once

// QR codes for the screens: reading the codes of a copied picture or a picture file into text
// for the add-server sheet's import, and the size a code is shown at.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

// What an import from a picture found: the text to import, or the error line.
struct QrImport
{
    Q_GADGET
    QML_VALUE_TYPE(qrImport)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString error MEMBER error)

public:
    QString text;
    QString error;

    bool operator==(const QrImport &) const = default;
};

class QrCodes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList pictureFilters READ pictureFilters CONSTANT)
    // The largest side of a shown code with its white card, in logical pixels: a long link (about
    // a hundred modules) still gets two or more pixels per module, enough for a phone's camera.
    Q_PROPERTY(int codeSide READ codeSide CONSTANT)

public:
    explicit QrCodes(QObject *parent = nullptr);

    QStringList pictureFilters() const;
    static constexpr int shownSide = 320;
    int codeSide() const { return shownSide; }

    // Whether the clipboard holds a picture.
    Q_INVOKABLE bool clipboardHasPicture() const;
    // Each gives the text to import, or the error line.
    // The clipboard's text, else the codes of a copied picture.
    Q_INVOKABLE QrImport fromClipboard() const;
    // The codes of the copied picture only.
    Q_INVOKABLE QrImport fromClipboardPicture() const;
    // The codes of a picture file (a file URL as a file dialog gives it).
    Q_INVOKABLE QrImport fromFile(const QUrl &file) const;
};
