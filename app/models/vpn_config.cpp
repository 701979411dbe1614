/*
 * Builds server entries and converts them to and from JSON records. Optional values are written as
 * null and read back as none, so an unmeasured ping survives a round trip. Reading insists on id
 * and link, and gives the other fields fallbacks when they are absent.
 */
#include "vpn_config.h"

#include "json_fields.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

// Clamps before narrowing, so a stored 3,000,000,000 becomes 2,147,483,647 instead of wrapping to
// a negative number.
int toInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Without addedAt the entry is stamped with the current time; an explicit 0 is kept, because
// presence is tested and not the value.
VpnConfig::VpnConfig(QString id, QString name, QString link, QString protocol, QString address, int port,
                     std::optional<QString> subscriptionId, std::optional<int> ping, std::optional<qint64> addedAt)
    : id(std::move(id)), name(std::move(name)), link(std::move(link)), protocol(std::move(protocol)),
      address(std::move(address)), port(port), subscriptionId(std::move(subscriptionId)), ping(ping),
      addedAt(addedAt ? *addedAt : QDateTime::currentMSecsSinceEpoch())
{
}

Json VpnConfig::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["name"] = json::str(name);
    j["link"] = json::str(link);
    j["protocol"] = json::str(protocol);
    j["address"] = json::str(address);
    j["port"] = port;
    j["subscriptionId"] = fields::orNull(subscriptionId);
    j["ping"] = fields::orNull(ping);
    j["addedAt"] = addedAt;
    return j;
}

VpnConfig VpnConfig::fromJson(const Json &map)
{
    VpnConfig c;
    c.id = fields::requiredString(map, "id");
    c.link = fields::requiredString(map, "link");
    c.name = fields::optString(map, "name").value_or(QStringLiteral("Server"));
    c.protocol = fields::optString(map, "protocol").value_or(QStringLiteral("UNKNOWN"));
    c.address = fields::optString(map, "address").value_or(QString());
    c.port = toInt(fields::optInteger(map, "port").value_or(0));
    c.subscriptionId = fields::optString(map, "subscriptionId");
    // Assigned only when present: a default of 0 would read as a failed probe, not as never
    // measured.
    if (const auto ping = fields::optInteger(map, "ping"))
        c.ping = toInt(*ping);
    c.addedAt = fields::optInteger(map, "addedAt").value_or(0);
    return c;
}
