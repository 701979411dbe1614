#include "intake/socks_link_converter.h"

#include <stdexcept>

SocksLinkConverter::SocksLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    if (_uri.userInfo.isEmpty())
        return;
    const OptText decoded = decodeBase64Text(_uri.userInfo, false);
    if (!decoded)
        throw std::runtime_error("The SOCKS credentials in this link are not valid base64 text");
    const qsizetype colon = decoded->indexOf(u':');
    if (colon < 0)
        throw std::runtime_error("The SOCKS credentials in this link have no \":\" between user name and password");
    _username = decoded->left(colon);
    _password = decoded->mid(colon + 1);
}

Json SocksLinkConverter::outbound()
{
    Json user = json::object(8);
    user["level"] = 8;
    user["user"] = text(_username);
    user["pass"] = text(_password);
    Json server = json::object(8);
    server["address"] = json::str(_address);
    server["level"] = 8;
    server["method"] = "chacha20-poly1305";
    server["ota"] = false;
    server["password"] = "";
    server["port"] = _port;
    server["users"] = Json::array({user});

    Json out = json::object(8);
    out["protocol"] = "socks";
    out["settings"] = Json{{"servers", Json::array({server})}};
    out["streamSettings"] = _streamSettings;
    out["tag"] = "proxy";
    out["mux"] = Json{{"concurrency", 8}, {"enabled", false}};
    return out;
}
