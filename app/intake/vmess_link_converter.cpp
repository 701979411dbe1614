#include "intake/vmess_link_converter.h"

#include "core/base64_util.h"

#include <QRegularExpression>

#include <stdexcept>
#include <string>

VmessLinkConverter::VmessLinkConverter(const QString &link) : LinkConverter(link)
{
    _networkKey = "net";
    _securityKey = "tls";
    // Some tools put the name after the body, where the other schemes carry it.
    QString encoded = link.mid(int(sizeof("vmess://")) - 1);
    if (const qsizetype hash = encoded.indexOf(u'#'); hash >= 0) {
        _fragmentName = fragmentText(encoded.mid(hash + 1));
        encoded.truncate(hash);
    }
    const OptText body = Base64Util::tryDecodeStrict(encoded);
    std::optional<Json> object = body ? parseJson(body->toUtf8()) : std::nullopt;
    if (object && object->is_object()) {
        _object = std::move(*object);
    } else if (const OptText legacy = legacyBase64Body(); legacy && !legacy->trimmed().startsWith(u'{')) {
        _object = _legacyObject(*legacy);
    } else {
        throw std::invalid_argument("url is invalid");
    }

    // A body without `net` means plain TCP, as other clients read it.
    const OptText network = textField("net").value_or(QStringLiteral("tcp"));
    const OptText type = textField("type");
    const OptText host = textField("host");
    const OptText path = textField("path");
    const OptText tls = textField("tls");
    const OptText alpn = textField("alpn");
    const OptText fingerprint = textField("fp");
    _address = textField("add").value_or(QString());

    // An integer that cannot be a port is refused like an out-of-range port in any other link;
    // text that is no integer at all means the default port.
    const QString portText = textForm("port").value_or(QString()).trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (integer.match(portText).hasMatch()) {
        bool ok = false;
        const qint64 port = portText.toLongLong(&ok);
        if (!ok || port < 0 || port > 65535)
            throw std::invalid_argument("url is invalid");
        if (port == 0)
            refuse(QStringLiteral("The port in this link is 0, which no server can listen on"));
        _port = int(port);
    }

    _id = textForm("id").value_or(QString());
    bool ok = false;
    _alterId = textForm("aid").value_or(QString()).toLongLong(&ok);
    if (!ok)
        _alterId = 0;
    _security = textForm("scy").value_or(QString());
    if (_security.isEmpty())
        _security = QStringLiteral("auto");

    const QString transportHost = applyTransport(type, host, path, type, path, host, path, path, network, std::nullopt);

    OptText serverName = textForm("sni");
    if (!serverName || serverName->isEmpty())
        serverName = transportHost;
    OptText pinned;
    for (const char *key : {"pcs", "pinSHA256", "pinnedPeerCertSha256"}) {
        pinned = textForm(key);
        if (pinned && !pinned->isEmpty())
            break;
    }
    OptText verifyByName = textForm("vcn");
    if (!verifyByName || verifyByName->isEmpty())
        verifyByName = textForm("verifyPeerCertByName");
    applySecurity(alpn, fingerprint && !fingerprint->isEmpty() ? fingerprint : std::nullopt, std::nullopt, std::nullopt,
                  serverName, std::nullopt, tls, pinned, verifyByName);
    requireUserId(_id);
}

Json VmessLinkConverter::_legacyObject(const QString &decoded)
{
    // The same server as the JSON body that other tools write for it.
    const QString form = QStringLiteral("vmess://BASE64(cipher:uuid@host:port)");
    const QString credentials = readLegacyBody(decoded, form);
    const qsizetype colon = credentials.indexOf(u':');
    if (colon < 0)
        refuse(QStringLiteral("This link is in the base64 %1 form, but its text is not of that form").arg(form));
    const LegacyOptions options = legacyOptions(form);
    Json object = json::object(12);
    if (options.name)
        object["ps"] = json::str(*options.name);
    object["add"] = json::str(_address);
    object["port"] = json::str(QString::number(_port));
    object["id"] = json::str(credentials.mid(colon + 1));
    object["aid"] = json::str(query("alterId").value_or(QStringLiteral("0")));
    object["scy"] = json::str(credentials.left(colon));
    object["net"] = json::str(options.network);
    if (options.host)
        object["host"] = json::str(*options.host);
    if (options.path)
        object["path"] = json::str(*options.path);
    if (options.tls)
        object["tls"] = "tls";
    if (options.serverName)
        object["sni"] = json::str(*options.serverName);
    // A name after "#" is the name when there are no remarks, as for the JSON body.
    return object;
}

LinkConverter::OptText VmessLinkConverter::textField(const char *key) const
{
    const auto it = _object.find(key);
    if (it == _object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string("The vmess link's \"") + key + "\" is not text");
    return json::qstr(it->get<std::string>());
}

LinkConverter::OptText VmessLinkConverter::textForm(const char *key) const
{
    const auto it = _object.find(key);
    if (it == _object.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return json::qstr(it->get<std::string>());
    return json::dump(*it);
}

QString VmessLinkConverter::remark() const
{
    const auto it = _object.find("ps");
    if (it != _object.end() && it->is_string())
        return json::qstr(it->get<std::string>());
    if (_fragmentName)
        return *_fragmentName;
    throw std::runtime_error("The vmess link has no name (\"ps\")");
}

Json VmessLinkConverter::outbound()
{
    Json user = json::object(8);
    user["id"] = json::str(_id);
    user["alterId"] = _alterId;
    user["security"] = json::str(_security);
    user["level"] = 8;
    user["encryption"] = "";
    user["flow"] = "";
    return _proxyOutbound("vmess", "vnext", _vnextServer(std::move(user)));
}
