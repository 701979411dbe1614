/*
 * Reads and writes the system clipboard through Qt, fetching the clipboard object afresh on each
 * call and writing nothing when there is none.
 */
#include "clipboard_types.h"

#include <QClipboard>
#include <QGuiApplication>

Clipboard::Clipboard(QObject *parent) : QObject(parent) {}

QString Clipboard::text() const
{
    // None before the application exists: nothing to read.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

void Clipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

bool Clipboard::copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    // Read back rather than assumed: the result is true only if the clipboard now returns exactly
    // this text.
    return clipboard->text(QClipboard::Clipboard) == text;
}
