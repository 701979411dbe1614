#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The DNS presets, in their fixed order.
struct DnsPreset
{
    QString name;
    QStringList servers;
};
const std::vector<DnsPreset> &dnsPresets();

// The connection settings.
struct VpnSettings
{
    bool proxyOnly = false;
    bool bypassLan = true;
    bool sniffing = true;
    bool autoUpdateSubs = true;
    QString dnsPreset = QStringLiteral("cloudflare");
    QString customDns;
    QString pingUrl = defaultPingUrl();
    QStringList blockedApps;

    static QString defaultPingUrl();

    Json toJson() const;
    // Reads what it can: a value of the wrong type takes its default and is named in `problems`.
    static VpnSettings fromJson(const Json &map, QStringList *problems = nullptr);

    QStringList dnsServers() const;

    bool operator==(const VpnSettings &) const = default;
};
