/*
 * Formats numbers and dates for display without using the locale. Byte counts, rates and gibibytes
 * share one rounding helper, while durations and dates are padded field by field.
 */
#include "core/fmt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Fixed-point with halves rounded away from zero, whatever the C library's printf would do.
QString fixed(double value, int decimals)
{
    // 1.25 with one decimal scales to 12.5, rounds to 13 and shows as "1.3".
    const double scale = std::pow(10.0, decimals);
    // + 0.0 turns a rounded -0 into 0, so a tiny negative value never shows as "-0.00".
    return QString::number(std::round(value * scale) / scale + 0.0, 'f', decimals);
}

} // namespace

QString Fmt::duration(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    // 3725 seconds give 1, 62 % 60 = 2 and 5, so "01:02:05".
    return QString::fromLatin1("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString Fmt::bytes(qint64 count)
{
    static constexpr std::array<const char *, 5> units{"B", "KB", "MB", "GB", "TB"};
    if (count <= 0)
        return QStringLiteral("0 B");
    auto value = static_cast<double>(count);
    std::size_t unit = 0;
    // The unit is settled before rounding: 1536 becomes "1.5 KB", and 1048575 stays in KB as
    // "1024.0 KB". TB is the last unit, however large the value.
    while (value >= 1024.0 && unit < units.size() - 1) {
        value /= 1024.0;
        ++unit;
    }
    return fixed(value, unit == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString Fmt::speed(qint64 bytesPerSecond)
{
    return bytes(bytesPerSecond) + QLatin1String("/s");
}

QString Fmt::gb(qint64 bytes)
{
    return fixed(static_cast<double>(bytes) / 1073741824.0, 2);
}

QString Fmt::date(QDate date)
{
    return QString::fromLatin1("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
