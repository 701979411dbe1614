#include "intake/trojan_link_converter.h"

TrojanLinkConverter::TrojanLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    // A password holding "@", ":" or "%" has to be written %-encoded; the server knows it decoded.
    const OptText password = percentDecoded(_uri.userInfo);
    if (!password)
        refuse(QStringLiteral("The trojan password in this link holds %-escapes that are not UTF-8 text"));
    _password = *password;
    _flow = query("flow").value_or(QString());
    // A bare trojan link still speaks TLS; only the transport is left at its default.
    if (_uri.query.isEmpty())
        applySecurity(std::nullopt, QStringLiteral("randomized"), std::nullopt, std::nullopt, QString(), std::nullopt,
                      QStringLiteral("tls"), std::nullopt, std::nullopt);
    else
        applyQueryStream(QStringLiteral("tls"), QStringLiteral("randomized"), std::nullopt);
}

Json TrojanLinkConverter::outbound()
{
    Json server = json::object(8);
    server["address"] = json::str(_address);
    server["method"] = "chacha20-poly1305";
    server["ota"] = false;
    server["password"] = json::str(_password);
    server["port"] = _port;
    server["level"] = 8;
    server["flow"] = json::str(_flow);
    return _proxyOutbound("trojan", "servers", std::move(server));
}
