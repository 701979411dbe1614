#include "intake/hysteria_link_converter.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A missing, empty or malformed value and JSON that is not an object all give no value, so a bad
// optional parameter is ignored and the link is still accepted.
std::optional<Json> jsonObject(const LinkConverter::OptText &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    std::optional<Json> value = LinkConverter::parseJson(text->toUtf8());
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

// Null stands for "not given": the pruning in documentJson removes such keys from the document.
Json nonEmptyText(const LinkConverter::OptText &text)
{
    return text && !text->isEmpty() ? Json(json::str(*text)) : Json();
}

// Ports and ranges as hysteria servers announce them for port hopping: "443,7000-8000".
bool isPortList(const QString &text)
{
    // Checks the shape only. At most five digits per number means the conversions below cannot
    // overflow.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,5}(-[0-9]{1,5})?(,[0-9]{1,5}(-[0-9]{1,5})?)*$"));
    if (!pattern.match(text).hasMatch())
        return false;
    for (const QString &piece : text.split(u',')) {
        // A single port splits into one piece, so low and high are the same. "7000-8000" passes,
        // "8000-7000" fails on order and "70000" fails on range.
        const QStringList bounds = piece.split(u'-');
        const int low = bounds.first().toInt();
        const int high = bounds.last().toInt();
        if (high > 65535 || low > high)
            return false;
    }
    return true;
}

} // namespace

QString HysteriaLinkConverter::withFirstPort(const QString &link)
{
    const qsizetype separator = link.indexOf(QLatin1String("://"));
    if (separator < 0)
        return link;
    const qsizetype start = separator + 3;
    qsizetype end = start;
    while (end < link.size() && link.at(end) != u'/' && link.at(end) != u'?' && link.at(end) != u'#')
        ++end;
    // The last "@" before the end of the authority closes the user-info, so a colon inside the
    // auth is not mistaken for the port separator.
    const qsizetype at = link.lastIndexOf(u'@', end - 1);
    const qsizetype hostStart = at >= start ? at + 1 : start;
    qsizetype colon = -1;
    // An IPv6 address holds colons of its own, so the port colon counts only directly after the
    // closing bracket.
    if (hostStart < end && link.at(hostStart) == u'[') {
        const qsizetype close = link.indexOf(u']', hostStart);
        if (close >= 0 && close + 1 < end && link.at(close + 1) == u':')
            colon = close + 1;
    } else {
        colon = link.lastIndexOf(u':', end - 1);
        if (colon < hostStart)
            colon = -1;
    }
    if (colon < 0)
        return link;
    const QString ports = link.mid(colon + 1, end - colon - 1);
    // A plain port and a malformed list are both left as they are; parseUri then accepts or
    // rejects the link.
    if (!(ports.contains(u',') || ports.contains(u'-')) || !isPortList(ports))
        return link;
    static const QRegularExpression firstNumber(QStringLiteral("^[0-9]+"));
    return link.left(colon + 1) + firstNumber.match(ports).captured(0) + link.mid(end);
}

HysteriaLinkConverter::HysteriaLinkConverter(const QString &link, const QString &scheme) : LinkConverter(link)
{
    // The core refuses any other version when it starts; better said at import than at connect.
    if (scheme == QLatin1String("hysteria") || scheme == QLatin1String("hy"))
        refuse(QStringLiteral("Hysteria 1 links (hysteria://, hy://) are not supported: the core connects only to "
                              "Hysteria 2 servers"));
    // No port hopping: a hopping server listens on the first port of its list as on every other.
    parseUri(withFirstPort(link));
    // An "@" or ":" in the auth may be escaped in the link, while the server compares the plain
    // text.
    const OptText auth = percentDecoded(_uri.userInfo);
    if (!auth)
        refuse(QStringLiteral("The hysteria2 auth in this link holds %-escapes that are not UTF-8 text"));
    _auth = *auth;
    bool ok = false;
    // A missing or non-numeric value leaves `ok` false, and the timeout stays unset instead of
    // becoming 0.
    const qint64 timeout = firstQuery("udpIdleTimeout", "udp_idle_timeout").value_or(QString()).toLongLong(&ok);
    if (ok)
        _udpIdleTimeout = timeout;
    _masquerade = jsonObject(query("masquerade"));
    _finalmask = jsonObject(query("fm"));
    _applyObfuscation();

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

void HysteriaLinkConverter::_applyObfuscation()
{
    const OptText obfs = query("obfs");
    if (!obfs || obfs->isEmpty())
        return;
    if (obfs->compare(QLatin1String("salamander"), Qt::CaseInsensitive) != 0)
        refuse(QStringLiteral("The hysteria2 obfuscation \"%1\" (obfs) is not supported: the core knows only "
                              "salamander")
                   .arg(*obfs));
    const OptText password = query("obfs-password");
    if (!password || password->isEmpty())
        refuse(QStringLiteral("The hysteria2 link asks for salamander obfuscation (obfs) but gives no obfs-password"));

    // The core's salamander is a UDP mask of the final mask; an fm value may already hold it.
    Json mask = _finalmask.value_or(Json::object());
    // A reference into `mask`: a missing "udp" key is created as null here and becomes a list
    // below. It must not be used after `mask` is moved at the end.
    Json &udp = mask["udp"];
    if (udp.is_null())
        udp = Json::array();
    if (!udp.is_array())
        refuse(QStringLiteral("The hysteria2 link's fm value holds a udp entry that is not a list, so its "
                              "salamander obfuscation (obfs) cannot be added"));
    // A salamander entry already in the fm value wins: the obfs-password is still required, but no
    // second entry is added.
    const bool present = std::any_of(udp.begin(), udp.end(), [](const Json &entry) {
        return entry.is_object() && entry.value("type", Json()) == "salamander";
    });
    if (!present) {
        Json salamander = json::object(2);
        salamander["type"] = "salamander";
        salamander["settings"] = Json{{"password", json::str(*password)}};
        udp.push_back(std::move(salamander));
    }
    _finalmask = std::move(mask);
}

// Does not use _proxyOutbound: address and port stand directly in the settings here, not in a
// server list, and the auth travels in the stream settings.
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
