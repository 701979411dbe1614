/*
 * Converts a subscription to and from its JSON record and derives quota and expiry figures from
 * the stored values. The quota methods all build on used(), and a total below 1 means there is no
 * quota to measure against. The expiry methods take the current time as an argument and treat a
 * missing expiry as no limit.
 */
#include "subscription.h"

#include "core/saturating.h"
#include "json_fields.h"

#include <QtNumeric>

#include <cmath>
#include <limits>

Json Subscription::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["name"] = json::str(name);
    j["url"] = json::str(url);
    j["upload"] = upload;
    j["download"] = download;
    j["total"] = total;
    j["expire"] = fields::fromDateTime(expire);
    j["updatedAt"] = fields::fromDateTime(updatedAt);
    j["devicesUsed"] = fields::orNull(devicesUsed);
    j["devicesLimit"] = fields::orNull(devicesLimit);
    return j;
}

Subscription Subscription::fromJson(const Json &map)
{
    Subscription s;
    s.id = fields::requiredString(map, "id");
    s.url = fields::requiredString(map, "url");
    s.name = fields::optString(map, "name").value_or(QStringLiteral("Subscription"));
    s.upload = fields::optInteger(map, "upload").value_or(0);
    s.download = fields::optInteger(map, "download").value_or(0);
    s.total = fields::optInteger(map, "total").value_or(0);
    s.expire = fields::optDateTime(map, "expire");
    s.updatedAt = fields::optDateTime(map, "updatedAt");
    s.devicesUsed = fields::optInteger(map, "devicesUsed");
    s.devicesLimit = fields::optInteger(map, "devicesLimit");
    return s;
}

qint64 Subscription::used() const { return saturating::add(upload, download); }

// Strict comparison: at the exact moment of expiry this is still false.
bool Subscription::isExpired(const QDateTime &now) const { return expire && *expire < now; }

bool Subscription::isOutOfData() const { return total >= 1 && used() >= total; }

double Subscription::usedFraction() const
{
    if (total <= 0)
        return 0;
    // Use beyond the quota gives 1, and a negative sum gives 0.
    return std::clamp(double(used()) / double(total), 0.0, 1.0);
}

std::optional<int> Subscription::daysLeft(const QDateTime &now) const
{
    if (!expire)
        return std::nullopt;
    // With 25.5 hours left this is 25, and 25 / 24 rounds up to 2 days; with 59 minutes left it is
    // 0, so 0 days.
    const qint64 hours = now.msecsTo(*expire) / 3'600'000; // whole hours, toward zero
    // Adding 0.0 turns the -0 of a ceiling of a small negative fraction into 0.
    return int(std::ceil(double(hours) / 24.0) + 0.0);
}

qint64 Subscription::remaining() const
{
    if (total < 1)
        return 0;
    qint64 left = 0;
    // As total is at least 1 here, the subtraction can overflow only when used() is negative;
    // total is returned then.
    if (qSubOverflow(total, used(), &left))
        return used() < 0 ? total : 0;
    return std::max<qint64>(0, left);
}
