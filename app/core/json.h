#pragma once

// The domain's JSON type. The core's configuration document, the stored records and the proxy
// backup have a fixed key order, so everything here uses an insertion-ordered object;
// Qt's QJsonObject (which sorts keys) appears only at the edges.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using Json = nlohmann::ordered_json;

namespace json {

inline std::string str(const QString &s)
{
    return s.toStdString();
}
inline QString qstr(const std::string &s)
{
    return QString::fromStdString(s);
}

// An empty object with room for `members` members. An ordered object that grows copies all its
// members deeply (their keys are const, so they are never moved): objects built key by key
// reserve their room first.
inline Json object(std::size_t members)
{
    Json o = Json::object();
    o.get_ref<Json::object_t &>().reserve(members);
    return o;
}

// Parses text; nullopt when it is not JSON. Invalid UTF-8 in strings counts as not JSON.
std::optional<Json> parse(const QByteArray &text);
std::optional<Json> parse(const QString &text);
// As parse, for text from outside: nesting deeper than `maxDepth` counts as not JSON, so that
// absurd nesting cannot exhaust the stack when the value is later copied, printed or destroyed.
constexpr int defaultMaxDepth = 64;
std::optional<Json> parseBounded(const QByteArray &text, int maxDepth = defaultMaxDepth);

// Compact text. Invalid UTF-8 cannot occur: every string comes from a QString.
QString dump(const Json &value);
// Indented by two spaces.
QString dumpIndented(const Json &value);

// A JSON number as a 64-bit integer, truncated toward zero and clamped to the representable range.
qint64 truncate(const Json &number);

} // namespace json
