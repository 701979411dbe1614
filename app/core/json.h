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

inline std::string str(const QString &s) { return s.toStdString(); }
inline QString qstr(const std::string &s) { return QString::fromStdString(s); }

// Parses text; nullopt when it is not JSON. Invalid UTF-8 in strings counts as not JSON.
std::optional<Json> parse(const QByteArray &text);
std::optional<Json> parse(const QString &text);

// Compact text. Invalid UTF-8 cannot occur: every string comes from a QString.
QString dump(const Json &value);
// Indented by two spaces.
QString dumpIndented(const Json &value);

// A JSON number as a 64-bit integer, truncated toward zero and clamped to the representable range.
qint64 truncate(const Json &number);

} // namespace json
