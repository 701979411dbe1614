#include "intake/vless_link_converter.h"

VlessLinkConverter::VlessLinkConverter(const QString &link) : LinkConverter(link)
{
    parseUri();
    applyQueryStream(QString(), std::nullopt, QString());
    // An empty value is no choice of its own; the core accepts only "none" here.
    _encryption = query("encryption").value_or(QString());
    if (_encryption.isEmpty())
        _encryption = QStringLiteral("none");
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
    return _proxyOutbound("vless", "vnext", _vnextServer(std::move(user)));
}
