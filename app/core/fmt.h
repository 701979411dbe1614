#pragma once

#include <QString>
#include <QtGlobal>

// Display rules for numbers the screens show.
class Fmt
{
public:
    Fmt() = delete;

    // Whole seconds as hours:minutes:seconds, each at least two digits; hours are not limited.
    // A negative value (a clock set back) shows as zero.
    static QString duration(qint64 seconds);
};
