/*
 * Reads typed fields out of a JSON record and throws RecordError on a mismatch. The readers look a
 * key up through find, which folds missing and null into nullptr, then check the JSON type and
 * report through wrongType. Date-times travel as integer milliseconds, so optDateTime builds on
 * optInteger.
 */
#include "json_fields.h"

namespace fields {

const Json *find(const Json &object, const char *key)
{
    if (!object.is_object())
        throw RecordError("record is not a JSON object");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // Points into object, so it is valid only while object lives and keeps this entry.
    return &*it;
}

void wrongType(const char *key, const char *expected)
{
    throw RecordError(std::string("\"") + key + "\" is not " + expected);
}

QString requiredString(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    // A missing or null key fails here as well; an empty string passes.
    if (!v || !v->is_string())
        wrongType(key, "a string");
    return json::qstr(v->get_ref<const std::string &>());
}

std::optional<QString> optString(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        wrongType(key, "a string");
    return json::qstr(v->get_ref<const std::string &>());
}

std::optional<qint64> optInteger(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        return std::nullopt;
    // Fractions count as numbers too, hence the truncation below.
    if (!v->is_number())
        wrongType(key, "a number");
    return json::truncate(*v);
}

std::optional<bool> optBool(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean())
        wrongType(key, "a boolean");
    return v->get<bool>();
}

std::optional<QDateTime> optDateTime(const Json &object, const char *key)
{
    const auto ms = optInteger(object, key);
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms);
}

Json fromDateTime(const std::optional<QDateTime> &value)
{
    // An invalid date-time becomes null, which optDateTime reads back as none.
    if (!value || !value->isValid())
        return nullptr;
    return value->toMSecsSinceEpoch();
}

} // namespace fields
