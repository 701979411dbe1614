/*
 * Builds ids from the wall clock and a counter that starts at 0 in each process.
 */
#include "new_id.h"

#include <QDateTime>

#include <chrono>

QString newId()
{
    static quint64 counter = 0;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The counter's 37th value, 36, is written "10".
    return QString::number(qint64(micros), 36) + QLatin1Char('-') + QString::number(counter++, 36);
}
