#pragma once

#include <QString>

// The one cap on what comes in as text: a subscription's decoded body and a text handed to the
// import (clipboard, paste, typed). Larger text is refused with one message.
class ImportLimit
{
public:
    ImportLimit() = delete;

    static constexpr qint64 bytes = 16 * 1024 * 1024;
    static QString tooLargeText() { return QStringLiteral("Too large to import: the limit is 16 MiB"); }
};
