#pragma once

#include "core/app_config.h"
#include "models/vpn_config.h"

// Server entries of the three kinds the home screen tells apart.
namespace samples {

// The built-in free server, on the service's own address.
inline VpnConfig freeServer()
{
    return VpnConfig(QStringLiteral("free"), QStringLiteral("Free Singapore"), AppConfig::builtInFreeLink(),
                     QStringLiteral("VLESS"), AppConfig::ownServerHosts().first(), 443, std::nullopt);
}

// A bought key on one of the service's own servers.
inline VpnConfig keyServer(const QString &name = QStringLiteral("Premium 30 days"))
{
    return VpnConfig(QStringLiteral("key"), name,
                     QStringLiteral("vless://00000000-0000-4000-8000-000000000001@") +
                         AppConfig::ownServerHosts().last() + QStringLiteral(":443"),
                     QStringLiteral("VLESS"), AppConfig::ownServerHosts().last(), 443, std::nullopt);
}

// A server of another provider.
inline VpnConfig otherServer()
{
    return VpnConfig(QStringLiteral("other"), QStringLiteral("Tokyo 1"),
                     QStringLiteral("trojan://secret@203.0.113.7:443"), QStringLiteral("TROJAN"),
                     QStringLiteral("203.0.113.7"), 443, std::nullopt);
}

} // namespace samples
