/*
 * Yields either text to import or an error line, never both; the clipboard's picture branch ends
 * in the same handling of codes as any other picture.
 */
#include "ui/rules/qr_import_rules.h"

#include "intake/qr_reader.h"
#include "ui/rules/add_server_rules.h"

QrImportRules::Outcome QrImportRules::fromCodes(bool opened, const QStringList &codes)
{
    // Tested before the list, since an unreadable picture has no codes either and would get the
    // wrong error.
    if (!opened)
        return {{}, qtTrId("qrPictureUnreadable")};
    if (codes.isEmpty())
        return {{}, qtTrId("qrNoCode")};
    // The service finds every link in a text of several lines, as in a pasted list.
    return {codes.join(QLatin1Char('\n')), {}};
}

QrImportRules::Outcome QrImportRules::fromClipboard(const QString &text, const QImage &picture)
{
    const QString empty = AddServerRules::clipboardError(text);
    if (empty.isEmpty())
        return {text, {}};
    if (picture.isNull())
        return {{}, empty};
    // A non-null image is already decoded, hence `true`.
    return fromCodes(true, QrReader::read(picture));
}

QStringList QrImportRules::pictureFilters()
{
    return {qtTrId("qrPictureFiles") + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif)")};
}
