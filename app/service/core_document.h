#pragma once

#include "models/vpn_config.h"
#include "models/vpn_settings.h"

#include <QString>

// The base configuration document the core is started with for an entry: the entry's outbound,
// the user's DNS servers and, when asked for, sniffing on the local inbounds.
class CoreDocument
{
public:
    // Throws when the link does not convert: std::invalid_argument "url is invalid", else
    // std::runtime_error with the reason.
    static QString base(const VpnConfig &config, const VpnSettings &settings);
};
