#include "service/core_document.h"

#include "intake/link_converter.h"

QString CoreDocument::base(const VpnConfig &config, const VpnSettings &settings)
{
    const std::unique_ptr<LinkConverter> converter = LinkConverter::fromLink(config.link);

    Json servers = Json::array();
    for (const QString &server : settings.dnsServers())
        servers.push_back(json::str(server));
    converter->baseDns = Json{{"servers", std::move(servers)}};

    if (settings.sniffing) {
        Json sniffing = Json::object();
        sniffing["enabled"] = true;
        sniffing["destOverride"] = Json::array({"http", "tls", "quic"});
        sniffing["metadataOnly"] = false;
        converter->baseInbound["sniffing"] = std::move(sniffing);
    }
    return converter->documentJson();
}
