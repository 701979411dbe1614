/*
 * Wraps the JSON library so that malformed text comes back as nullopt instead of an exception.
 * Text given as a QString is converted to UTF-8 and takes the same path as bytes.
 */
#include "json.h"

#include "saturating.h"

#include <limits>

namespace json {

std::optional<Json> parse(const QByteArray &text)
{
    // No callback, and exceptions off: a syntax error yields a discarded value.
    Json value = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parse(const QString &text)
{
    return parse(text.toUtf8());
}

std::optional<Json> parseBounded(const QByteArray &text, int maxDepth)
{
    bool tooDeep = false;
    // Stops building below the limit; the parser itself does not recurse, so the rest of the text
    // is only scanned.
    const Json::parser_callback_t limitDepth = [&tooDeep, maxDepth](int depth, Json::parse_event_t event, Json &) {
        // Depth counts the containers already open, so the outermost one reports 0. A limit of 1
        // accepts [1] and refuses [[1]].
        if (depth >= maxDepth &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Json value = Json::parse(text.constBegin(), text.constEnd(), limitDepth, false);
    // The flag is needed besides the discarded check: a refused inner container is merely left
    // out, and the remaining value would look valid.
    if (tooDeep || value.is_discarded())
        return std::nullopt;
    return value;
}

QString dump(const Json &value)
{
    return qstr(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString dumpIndented(const Json &value)
{
    return qstr(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

qint64 truncate(const Json &number)
{
    if (number.is_number_integer())
        return number.get<qint64>();
    if (number.is_number_unsigned()) {
        const auto u = number.get<quint64>();
        return u > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    // A fraction is cut toward zero, -2.7 to -2; NaN has no integer and gives 0.
    return saturating::truncate(number.get<double>()).value_or(0);
}

} // namespace json
