#pragma once

// Typed reading of record fields. A missing key and a null value read alike; a value of another
// type is a RecordError naming the key.

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

class RecordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace fields {

// The value under key, or nullptr when missing or null.
const Json *find(const Json &object, const char *key);

[[noreturn]] void wrongType(const char *key, const char *expected);

QString requiredString(const Json &object, const char *key);
std::optional<QString> optString(const Json &object, const char *key);
std::optional<qint64> optInteger(const Json &object, const char *key); // numbers, truncated
std::optional<bool> optBool(const Json &object, const char *key);

// A date-time stored as integer milliseconds since the epoch, read as a local date-time.
std::optional<QDateTime> optDateTime(const Json &object, const char *key);
Json fromDateTime(const std::optional<QDateTime> &value);

template <typename T>
Json orNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}
inline Json orNull(const std::optional<QString> &value) { return value ? Json(json::str(*value)) : Json(nullptr); }

} // namespace fields
