#include "intake/vless_link_converter.h"

VlessLinkConverter::VlessLinkConverter(const QString &link) : LinkConverter(link)
{
    if (const OptText legacy = legacyBase64Body()) {
        _readLegacy(*legacy);
    } else {
        parseUri();
        applyQueryStream(QString(), std::nullopt, QString());
        // An empty value is no choice of its own; the core accepts only "none" here.
        _encryption = query("encryption").value_or(QString());
        if (_encryption.isEmpty())
            _encryption = QStringLiteral("none");
        _flow = query("flow").value_or(QString());
    }
    requireUserId(_uri.userInfo);
}

void VlessLinkConverter::_readLegacy(const QString &decoded)
{
    const QString form = QStringLiteral("vless://BASE64(encryption:uuid@host:port)");
    const QString credentials = readLegacyBody(decoded, form);
    const qsizetype colon = credentials.indexOf(u':');
    if (colon < 0)
        refuse(QStringLiteral("This link is in the base64 %1 form, but its text is not of that form").arg(form));
    const QString encryption = credentials.left(colon).trimmed().toLower();
    if (!encryption.isEmpty() && encryption != QLatin1String("auto") && encryption != QLatin1String("none"))
        refuse(QStringLiteral("This link in the base64 %1 form asks for encryption \"%2\", which the core does not "
                              "support")
                   .arg(form, credentials.left(colon)));
    _uri.userInfo = credentials.mid(colon + 1);
    _encryption = QStringLiteral("none");

    const LegacyOptions options = legacyOptions(form);
    const QString transportHost =
        applyTransport(std::nullopt, options.host, std::nullopt, std::nullopt, options.path, std::nullopt, std::nullopt,
                       std::nullopt, options.network, std::nullopt);
    applySecurity(std::nullopt, std::nullopt, QString(), QString(), options.serverName.value_or(transportHost),
                  QString(), options.tls ? QStringLiteral("tls") : QString(), std::nullopt, std::nullopt);
    if (options.name)
        _remark = *options.name;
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
