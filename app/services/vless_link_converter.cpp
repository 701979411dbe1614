/*
 * Turns a VLESS link into the core's outbound JSON. The constructor parses the link and fills the
 * fields, and outbound() then only assembles them, so it can be called once construction is done.
 */
#include "vless_link_converter.h"

VlessLinkConverter::VlessLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    applyQueryStream(QString(), std::nullopt, QString());
    // An empty value is no choice of its own; the core accepts only "none" here.
    _encryption = query("encryption").value_or(QString());
    if (_encryption.isEmpty())
        _encryption = QStringLiteral("none");
    // A link without a flow gives an empty string, which outbound() still writes.
    _flow = query("flow").value_or(QString());
}

Json VlessLinkConverter::outbound()
{
    Json user = json::object(8);
    user["id"] = json::str(_uri.userInfo);
    user["security"] = "auto";
    user["level"] = 8;
    user["encryption"] = json::str(_encryption);
    user["flow"] = json::str(_flow);
    Json server = json::object(8);
    server["address"] = json::str(_address);
    server["port"] = _port;
    server["users"] = Json::array({user});

    Json out = json::object(8);
    out["tag"] = "proxy";
    out["protocol"] = "vless";
    // The protocol nests users inside servers inside "vnext"; a link describes one of each, so
    // both arrays hold one element.
    out["settings"] = Json{{"vnext", Json::array({server})}};
    out["streamSettings"] = _streamSettings;
    out["mux"] = mux();
    return out;
}
