#include "core/fmt.h"

#include <algorithm>

QString Fmt::duration(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QString::fromLatin1("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
