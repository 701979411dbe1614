#include "intake/hysteria_link_converter.h"

namespace {

std::optional<Json> jsonObject(const LinkConverter::OptText &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    std::optional<Json> value = LinkConverter::parseJson(text->toUtf8());
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

Json nonEmptyText(const LinkConverter::OptText &text)
{
    return text && !text->isEmpty() ? Json(json::str(*text)) : Json();
}

} // namespace

HysteriaLinkConverter::HysteriaLinkConverter(const QString &link, const QString &scheme) : LinkConverter(link)
{
    _version = scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy2") ? 2 : 1;
    parseUri();
    _auth = _uri.userInfo;
    bool ok = false;
    const qint64 timeout = firstQuery("udpIdleTimeout", "udp_idle_timeout").value_or(QString()).toLongLong(&ok);
    if (ok)
        _udpIdleTimeout = timeout;
    _masquerade = jsonObject(query("masquerade"));
    _finalmask = jsonObject(query("fm"));

    // Its own stream settings: hysteria has no transport choice and always runs over TLS.
    Json tls = json::object(8);
    tls["serverName"] = nonEmptyText(query("sni"));
    tls["fingerprint"] = nonEmptyText(query("fp"));
    tls["pinnedPeerCertSha256"] = nonEmptyText(firstQuery("pcs", "pinSHA256"));
    tls["verifyPeerCertByName"] = nonEmptyText(query("vcn"));
    Json settings = json::object(8);
    settings["version"] = _version;
    settings["auth"] = json::str(_auth);
    settings["udpIdleTimeout"] = _udpIdleTimeout ? Json(*_udpIdleTimeout) : Json();
    settings["masquerade"] = _masquerade.value_or(Json());
    const OptText security = query("security");
    _streamSettings = json::object(16);
    _streamSettings["network"] = "hysteria";
    _streamSettings["security"] = json::str(security && !security->isEmpty() ? *security : QStringLiteral("tls"));
    _streamSettings["tlsSettings"] = std::move(tls);
    _streamSettings["hysteriaSettings"] = std::move(settings);
    _streamSettings["finalmask"] = _finalmask.value_or(Json());
}

Json HysteriaLinkConverter::outbound()
{
    Json settings = json::object(8);
    settings["address"] = json::str(_address);
    settings["port"] = _port;
    settings["version"] = _version;

    Json out = json::object(8);
    out["tag"] = "proxy";
    out["protocol"] = "hysteria";
    out["settings"] = std::move(settings);
    out["streamSettings"] = _streamSettings;
    out["mux"] = Json{{"enabled", false}};
    return out;
}
