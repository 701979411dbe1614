#pragma once

// 64-bit arithmetic that stops at the ends of the range instead of overflowing: figures reported
// by servers and by the core can be absurd, and an overflow would turn them negative.

#include <QtGlobal>
#include <QtNumeric>

#include <cmath>
#include <limits>
#include <optional>

namespace saturating {

inline qint64 add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

inline qint64 sub(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (qSubOverflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

// A real number truncated toward zero; none for NaN. 2^63 is exactly representable as a double,
// so anything at or beyond it saturates.
inline std::optional<qint64> truncate(double real)
{
    if (std::isnan(real))
        return std::nullopt;
    if (real >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (real <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(real));
}

} // namespace saturating
