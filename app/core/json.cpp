#include "json.h"

#include "saturating.h"

#include <limits>

namespace json {

std::optional<Json> parse(const QByteArray &text)
{
    Json value = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parse(const QString &text)
{
    return parse(text.toUtf8());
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
    return saturating::truncate(number.get<double>()).value_or(0);
}

} // namespace json
