#include "intake/vmess_link_converter.h"

#include "core/base64_util.h"

#include <QRegularExpression>

#include <stdexcept>
#include <string>

VmessLinkConverter::VmessLinkConverter(const QString &link) : LinkConverter(link)
{
    // Some tools put the name after the body, where the other schemes carry it.
    QString encoded = link.mid(int(sizeof("vmess://")) - 1);
    if (const qsizetype hash = encoded.indexOf(u'#'); hash >= 0) {
        _fragmentName = fragmentText(encoded.mid(hash + 1));
        encoded.truncate(hash);
    }
    const OptText body = Base64Util::tryDecodeStrict(encoded);
    std::optional<Json> object = body ? parseJson(body->toUtf8()) : std::nullopt;
    if (!object || !object->is_object())
        throw std::invalid_argument("url is invalid");
    _object = std::move(*object);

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
