/*
 * Stores the connection settings as JSON, reads them back leniently and resolves the DNS choice to
 * a server list. Reading starts from a default-constructed object and overwrites only the fields
 * whose values have the right type, so a damaged record still yields usable settings. The DNS
 * choice is kept as a name and looked up in the preset table on each call to dnsServers().
 */
#include "vpn_settings.h"

#include "build_config.h"

#include <QRegularExpression>

// The first entry is also the fallback of dnsServers(), so the table must not be empty and its
// order matters.
const std::vector<DnsPreset> &dnsPresets()
{
    static const std::vector<DnsPreset> presets{
        {QStringLiteral("cloudflare"), {QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")}},
        {QStringLiteral("google"), {QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")}},
        {QStringLiteral("adguard"), {QStringLiteral("94.140.14.14"), QStringLiteral("94.140.15.15")}},
        {QStringLiteral("quad9"), {QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")}},
    };
    return presets;
}

QString VpnSettings::defaultPingUrl() { return BuildConfig::defaultPingUrl; }

Json VpnSettings::toJson() const
{
    // Built as an array up front so that an empty list is written as [] and not as null.
    Json apps = Json::array();
    for (const QString &app : blockedApps)
        apps.push_back(json::str(app));
    Json j = Json::object();
    j["proxyOnly"] = proxyOnly;
    j["bypassLan"] = bypassLan;
    j["sniffing"] = sniffing;
    j["autoUpdateSubs"] = autoUpdateSubs;
    j["dnsPreset"] = json::str(dnsPreset);
    j["customDns"] = json::str(customDns);
    j["pingUrl"] = json::str(pingUrl);
    j["blockedApps"] = std::move(apps);
    return j;
}

namespace {

// Unlike fields::find, a map that is not an object gives nullptr here instead of throwing;
// fromJson then returns plain defaults and names no problem.
const Json *present(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// A missing or null value leaves the field at its default and is not a problem; only a value of
// another type is named, and only when the caller passed a list.
void readBool(const Json &map, const char *key, bool &field, QStringList *problems)
{
    if (const Json *v = present(map, key)) {
        if (v->is_boolean())
            field = v->get<bool>();
        else if (problems)
            problems->append(QString::fromLatin1(key));
    }
}

void readString(const Json &map, const char *key, QString &field, QStringList *problems)
{
    if (const Json *v = present(map, key)) {
        if (v->is_string())
            field = json::qstr(v->get_ref<const std::string &>());
        else if (problems)
            problems->append(QString::fromLatin1(key));
    }
}

} // namespace

VpnSettings VpnSettings::fromJson(const Json &map, QStringList *problems)
{
    VpnSettings s;
    readBool(map, "proxyOnly", s.proxyOnly, problems);
    readBool(map, "bypassLan", s.bypassLan, problems);
    readBool(map, "sniffing", s.sniffing, problems);
    readBool(map, "autoUpdateSubs", s.autoUpdateSubs, problems);
    readString(map, "dnsPreset", s.dnsPreset, problems);
    readString(map, "customDns", s.customDns, problems);
    readString(map, "pingUrl", s.pingUrl, problems);
    if (const Json *v = present(map, "blockedApps")) {
        if (v->is_array()) {
            // Each element in its text form: strings as they are, anything else as JSON.
            for (const Json &e : *v)
                s.blockedApps.append(e.is_string() ? json::qstr(e.get_ref<const std::string &>()) : json::dump(e));
        } else if (problems) {
            problems->append(QStringLiteral("blockedApps"));
        }
    }
    return s;
}

QStringList VpnSettings::dnsServers() const
{
    if (dnsPreset == QLatin1String("custom")) {
        static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
        QStringList servers;
        for (const QString &piece : customDns.split(separators)) {
            const QString server = piece.trimmed();
            if (!server.isEmpty())
                servers.append(server);
        }
        // A custom entry without any server falls through. No preset is named "custom", so the
        // first preset's servers are returned, as they are for an unknown name.
        if (!servers.isEmpty())
            return servers;
    }
    for (const DnsPreset &preset : dnsPresets())
        if (preset.name == dnsPreset)
            return preset.servers;
    return dnsPresets().front().servers;
}
