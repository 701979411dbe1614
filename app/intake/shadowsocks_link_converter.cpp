#include "intake/shadowsocks_link_converter.h"

ShadowsocksLinkConverter::ShadowsocksLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    if (!_uri.userInfo.isEmpty()) {
        // Undecodable credentials leave method "none"; the link still imports.
        if (const OptText decoded = decodeBase64Text(_uri.userInfo, true)) {
            const qsizetype colon = decoded->indexOf(u':');
            if (colon < 0) {
                _method = *decoded;
            } else {
                _method = decoded->left(colon);
                _password = decoded->mid(colon + 1);
            }
        }
    }
    if (!_uri.query.isEmpty())
        applyQueryStream(QString(), std::nullopt, std::nullopt);
}

Json ShadowsocksLinkConverter::outbound()
{
    Json server = json::object(8);
    server["address"] = json::str(_address);
    server["method"] = json::str(_method);
    server["ota"] = false;
    server["password"] = json::str(_password);
    server["port"] = _port;
    server["level"] = 8;
    return _proxyOutbound("shadowsocks", "servers", std::move(server));
}
