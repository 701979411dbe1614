#include "intake/socks_link_converter.h"

#include "core/base64_util.h"

SocksLinkConverter::SocksLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    if (_uri.userInfo.isEmpty())
        return;
    // Base64 of "user:pass" (its "=" padding may come %-encoded), else "user:pass" as written,
    // each part %-encoded. A ":" cannot be base64, so at most one of the two applies.
    const OptText plain = percentDecoded(_uri.userInfo);
    const OptText decoded = Base64Util::tryDecodeStrict(plain.value_or(_uri.userInfo));
    if (decoded && decoded->contains(u':')) {
        const qsizetype colon = decoded->indexOf(u':');
        _username = decoded->left(colon);
        _password = decoded->mid(colon + 1);
        return;
    }
    // The first ":" as written separates the parts, so a "%3A" before it stays in the user name;
    // a pair encoded as a whole ("user%3Apass") is split at its first decoded ":".
    qsizetype colon = _uri.userInfo.indexOf(u':');
    if (colon >= 0) {
        _username = percentDecoded(_uri.userInfo.left(colon));
        _password = percentDecoded(_uri.userInfo.mid(colon + 1));
    } else if (plain && plain->contains(u':')) {
        colon = plain->indexOf(u':');
        _username = plain->left(colon);
        _password = plain->mid(colon + 1);
    } else {
        refuse(QStringLiteral("The SOCKS credentials in this link are neither user:pass nor its base64 form"));
    }
    if (!_username || !_password)
        refuse(QStringLiteral("The SOCKS user name or password in this link holds %-escapes that are not UTF-8 text"));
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
