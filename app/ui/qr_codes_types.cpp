/*
 * Turns clipboard content or a picture file into text to import or an error line. The methods
 * fetch the input, QrImportRules chooses between text and error, and the outcome is converted to
 * the value type QML reads. Nothing is kept between calls, so each sees the clipboard as it is at
 * that moment.
 */
#include "qr_codes_types.h"

#include "intake/qr_reader.h"
#include "ui/rules/qr_import_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

QrImport typed(const QrImportRules::Outcome &outcome)
{
    // Both fields are strings filled by position, so a swap would still compile.
    return {outcome.text, outcome.error};
}

QImage clipboardPicture()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    // A null image stands for no picture, which callers test with isNull.
    return data && data->hasImage() ? clipboard->image(QClipboard::Clipboard) : QImage();
}

} // namespace

QrCodes::QrCodes(QObject *parent) : QObject(parent) {}

QStringList QrCodes::pictureFilters() const
{
    return QrImportRules::pictureFilters();
}

bool QrCodes::clipboardHasPicture() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    // Looks only at the kind of data and does not fetch the image.
    return data && data->hasImage();
}

QrImport QrCodes::fromClipboard() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
    // The picture is fetched only when there is no text to take.
    const QrImportRules::Outcome fromText = QrImportRules::fromClipboard(text, QImage());
    return typed(fromText.text.isEmpty() ? QrImportRules::fromClipboard(text, clipboardPicture()) : fromText);
}

QrImport QrCodes::fromClipboardPicture() const
{
    const QImage picture = clipboardPicture();
    // The flag lets the rules tell a missing picture from one in which no code was read.
    return typed(QrImportRules::fromCodes(!picture.isNull(), QrReader::read(picture)));
}

QrImport QrCodes::fromFile(const QUrl &file) const
{
    const QrReader::FileResult result = QrReader::readFile(file.isLocalFile() ? file.toLocalFile() : file.toString());
    return typed(QrImportRules::fromCodes(result.opened, result.texts));
}
