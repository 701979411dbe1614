#pragma once

#include <QDate>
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

    // A byte count in binary units up to TB: "512 B", "1.5 KB", "1024.0 TB". Zero or less is "0 B".
    static QString bytes(qint64 count);
    // A rate: the byte text followed by "/s".
    static QString speed(qint64 bytesPerSecond);
    // Gibibytes with exactly two decimals and no unit: "1.50".
    static QString gb(qint64 bytes);
    // The date's own fields as year-month-day, month and day with two digits; no time-zone change.
    static QString date(QDate date);
};
