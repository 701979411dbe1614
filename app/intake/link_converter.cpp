#include "intake/link_converter.h"

#include "intake/hysteria_link_converter.h"
#include "intake/shadowsocks_link_converter.h"
#include "intake/socks_link_converter.h"
#include "intake/trojan_link_converter.h"
#include "intake/vless_link_converter.h"
#include "intake/vmess_link_converter.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {

// Nesting allowed in JSON that comes with a link. Real values nest a few levels; the limit keeps
// the recursive walks over the document (pruning, encoding) far from the stack's end.
constexpr int maxJsonDepth = 64;

[[noreturn]] void invalidUrl()
{
    throw std::invalid_argument("url is invalid");
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A "%" that does not start an escape is taken literally. Without this the URI parser would
// treat every "%" of the link as literal as soon as one of them is stray.
QString escapeStrayPercents(const QString &link)
{
    if (!link.contains(u'%'))
        return link;
    QString out;
    out.reserve(link.size() + 16);
    for (qsizetype i = 0; i < link.size(); ++i) {
        const QChar c = link.at(i);
        if (c == u'%' && !(i + 2 < link.size() && isHex(link.at(i + 1)) && isHex(link.at(i + 2))))
            out += QLatin1String("%25");
        else
            out += c;
    }
    return out;
}

// Form-style decoding of one encoded query piece: "+" is a space, then percent escapes as UTF-8.
QString decodeQueryPart(QString part)
{
    part.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(part.toUtf8());
}

Json splitList(const QString &text)
{
    Json list = Json::array();
    for (const QString &piece : text.split(u','))
        list.push_back(json::str(piece));
    return list;
}

QString firstOf(const QString &text)
{
    return text.split(u',').first();
}

bool isEmpty(const LinkConverter::OptText &value)
{
    return !value || value->isEmpty();
}

LinkConverter::OptText nonEmpty(const LinkConverter::OptText &value)
{
    return isEmpty(value) ? std::nullopt : value;
}

} // namespace

namespace {

// The parts every converter starts from, built once: copying them is much cheaper than building
// them key by key for each of the thousands of links a subscription may hold.
struct BaseParts
{
    Json log, inbound, direct, block, dns, routing, stream;
};

const BaseParts &baseParts()
{
    static const BaseParts parts = [] {
        BaseParts p;
        p.log = Json{{"access", ""}, {"error", ""}, {"loglevel", "error"}, {"dnsLog", false}};
        p.inbound = json::object(6);
        p.inbound["tag"] = "in_proxy";
        p.inbound["port"] = 10807;
        p.inbound["protocol"] = "socks";
        p.inbound["listen"] = "127.0.0.1";
        p.inbound["settings"] = Json{{"auth", "noauth"}, {"udp", true}, {"userLevel", 8}};
        p.inbound["sniffing"] = Json{{"enabled", false}};
        p.direct = json::object(3);
        p.direct["tag"] = "direct";
        p.direct["protocol"] = "freedom";
        p.direct["streamSettings"] = Json{{"sockopt", Json{{"domainStrategy", "UseIP"}}}};
        p.block = Json{{"tag", "blackhole"}, {"protocol", "blackhole"}};
        p.dns = Json{{"servers", Json::array({"8.8.8.8", "8.8.4.4"})}};
        p.routing = json::object(3);
        p.routing["domainStrategy"] = "UseIp";
        p.routing["rules"] = Json::array();
        p.routing["balancers"] = Json::array();

        // Every key has its place from the start, so the order in the document does not depend
        // on the order in which transport and security fill them in.
        p.stream = json::object(16);
        p.stream["network"] = "tcp";
        p.stream["security"] = "";
        for (const char *key : {"tcpSettings", "kcpSettings", "wsSettings", "httpSettings", "tlsSettings",
                                "quicSettings", "realitySettings", "grpcSettings", "xhttpSettings", "dsSettings",
                                "sockopt"})
            p.stream[key] = nullptr;
        return p;
    }();
    return parts;
}

} // namespace

LinkConverter::LinkConverter(QString link)
    : baseInbound(baseParts().inbound), baseLog(baseParts().log), directOutbound(baseParts().direct),
      blockOutbound(baseParts().block), baseDns(baseParts().dns), baseRouting(baseParts().routing),
      _link(std::move(link)), _streamSettings(baseParts().stream)
{
}

LinkConverter::~LinkConverter() = default;

std::unique_ptr<LinkConverter> LinkConverter::fromLink(const QString &link)
{
    const qsizetype separator = link.indexOf(QLatin1String("://"));
    const QString scheme = (separator < 0 ? link : link.left(separator)).toLower();
    const auto requirePrefix = [&link](const char *prefix) {
        if (!link.startsWith(QLatin1String(prefix)))
            invalidUrl();
    };
    if (scheme == QLatin1String("vless")) {
        requirePrefix("vless://");
        return std::make_unique<VlessLinkConverter>(link);
    }
    if (scheme == QLatin1String("vmess")) {
        requirePrefix("vmess://");
        return std::make_unique<VmessLinkConverter>(link);
    }
    if (scheme == QLatin1String("trojan")) {
        requirePrefix("trojan://");
        return std::make_unique<TrojanLinkConverter>(link);
    }
    if (scheme == QLatin1String("ss")) {
        requirePrefix("ss://");
        return std::make_unique<ShadowsocksLinkConverter>(link);
    }
    if (scheme == QLatin1String("socks")) {
        requirePrefix("socks://");
        return std::make_unique<SocksLinkConverter>(link);
    }
    if (scheme == QLatin1String("hysteria") || scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy") ||
        scheme == QLatin1String("hy2"))
        return std::make_unique<HysteriaLinkConverter>(link, scheme);
    invalidUrl();
}

void LinkConverter::parseUri(const QString &text)
{
    const QUrl url(escapeStrayPercents(text), QUrl::TolerantMode);
    if (!url.isValid())
        invalidUrl();
    _uri.host = url.host();
    if (url.port() >= 0)
        _uri.port = url.port();

    // The user-info as written: the parser would normalise its escapes, so take it from the text.
    const qsizetype start = text.indexOf(QLatin1String("://"));
    if (start >= 0) {
        qsizetype end = start + 3;
        while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' && text.at(end) != u'#')
            ++end;
        const QString authority = text.mid(start + 3, end - start - 3);
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0)
            _uri.userInfo = authority.left(at);
    }

    _uri.fragment = url.fragment(QUrl::FullyEncoded);
    const QString rawQuery = url.query(QUrl::FullyEncoded);
    for (const QString &piece : rawQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        const QString key = decodeQueryPart(eq < 0 ? piece : piece.left(eq));
        if (!_uri.query.contains(key))
            _uri.query.insert(key, eq < 0 ? QString() : decodeQueryPart(piece.mid(eq + 1)));
    }

    _address = _uri.host;
    _port = _uri.port.value_or(443);
    _remark = fragmentText(_uri.fragment);
}

QString LinkConverter::fragmentText(QString fragment)
{
    fragment.replace(u'+', QLatin1String("%20"));
    return QUrl::fromPercentEncoding(fragment.toUtf8());
}

LinkConverter::OptText LinkConverter::percentDecoded(const QString &text)
{
    if (!text.contains(u'%'))
        return text;
    const QByteArray bytes = QByteArray::fromPercentEncoding(escapeStrayPercents(text).toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

void LinkConverter::refuse(const QString &reason)
{
    throw std::runtime_error(reason.toStdString());
}

LinkConverter::OptText LinkConverter::query(const char *key) const
{
    const auto it = _uri.query.constFind(QLatin1String(key));
    if (it == _uri.query.constEnd())
        return std::nullopt;
    return *it;
}

LinkConverter::OptText LinkConverter::firstQuery(const char *key, const char *fallback) const
{
    const OptText first = query(key);
    return isEmpty(first) ? query(fallback) : first;
}

void LinkConverter::applyQueryStream(const QString &defaultSecurity, const OptText &defaultFingerprint,
                                     const OptText &defaultRealityValue)
{
    const QString transportHost = applyTransport(
        query("headerType"), query("host"), query("key"), query("mode"), query("path"), query("quicSecurity"),
        query("seed"), query("serviceName"), query("type").value_or(QStringLiteral("tcp")), query("extra"));
    const auto orDefault = [](const OptText &value, const OptText &fallback) { return value ? value : fallback; };
    applySecurity(query("alpn"), orDefault(query("fp"), defaultFingerprint),
                  orDefault(query("pbk"), defaultRealityValue), orDefault(query("sid"), defaultRealityValue),
                  query("sni").value_or(transportHost), orDefault(query("spx"), defaultRealityValue),
                  query("security").value_or(defaultSecurity), firstQuery("pcs", "pinSHA256"), query("vcn"));
}

QString LinkConverter::applyTransport(const OptText &headerType, const OptText &host, const OptText &key,
                                      const OptText &mode, const OptText &path, const OptText &quicSecurity,
                                      const OptText &seed, const OptText &serviceName, const OptText &network,
                                      const OptText &extra)
{
    Json &stream = _streamSettings;
    stream["network"] = text(network);
    const QString net = network.value_or(QString());

    if (net == QLatin1String("tcp")) {
        Json header = Json{{"type", "none"}};
        if (headerType == QLatin1String("http")) {
            header["type"] = "http";
            if (host == QString() && path == QString()) {
                stream["tcpSettings"] = Json{{"header", header}};
                return {};
            }
            Json headers = json::object(8);
            headers["Host"] = host ? splitList(*host) : Json("");
            headers["User-Agent"] = Json::array(
                {"Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/53.0.2785.143 "
                 "Safari/537.36",
                 "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0_2 like Mac OS X) AppleWebKit/601.1 (KHTML, like Gecko) "
                 "CriOS/53.0.2785.109 Mobile/14A456 Safari/601.1.46"});
            headers["Accept-Encoding"] = Json::array({"gzip, deflate"});
            headers["Connection"] = Json::array({"keep-alive"});
            headers["Pragma"] = "no-cache";
            Json request = json::object(8);
            request["path"] = path ? splitList(*path) : Json::array({"/"});
            request["headers"] = std::move(headers);
            request["version"] = "1.1";
            request["method"] = "GET";
            header["request"] = std::move(request);
            stream["tcpSettings"] = Json{{"header", header}};
            return host ? firstOf(*host) : QString();
        }
        stream["tcpSettings"] = Json{{"header", header}};
        return host.value_or(QString());
    }
    if (net == QLatin1String("kcp")) {
        Json kcp = json::object(8);
        kcp["mtu"] = 1350;
        kcp["tti"] = 50;
        kcp["uplinkCapacity"] = 12;
        kcp["downlinkCapacity"] = 100;
        kcp["congestion"] = false;
        kcp["readBufferSize"] = 1;
        kcp["writeBufferSize"] = 1;
        kcp["header"] = Json{{"type", json::str(headerType.value_or(QStringLiteral("none")))}};
        kcp["seed"] = text(nonEmpty(seed));
        stream["kcpSettings"] = std::move(kcp);
        return {};
    }
    if (net == QLatin1String("ws")) {
        Json ws = json::object(8);
        ws["path"] = json::str(path.value_or(QStringLiteral("/")));
        ws["headers"] = Json{{"Host", json::str(host.value_or(QString()))}};
        stream["wsSettings"] = std::move(ws);
        return host.value_or(QString());
    }
    if (net == QLatin1String("h2") || net == QLatin1String("http")) {
        stream["network"] = "h2";
        Json http = json::object(8);
        http["host"] = host ? splitList(*host) : Json("");
        http["path"] = json::str(path.value_or(QStringLiteral("/")));
        stream["httpSettings"] = std::move(http);
        return host ? firstOf(*host) : QString();
    }
    if (net == QLatin1String("quic")) {
        Json quic = json::object(8);
        quic["security"] = json::str(quicSecurity.value_or(QStringLiteral("none")));
        quic["key"] = json::str(key.value_or(QString()));
        quic["header"] = Json{{"type", json::str(headerType.value_or(QStringLiteral("none")))}};
        stream["quicSettings"] = std::move(quic);
        return {};
    }
    if (net == QLatin1String("grpc")) {
        Json grpc = json::object(8);
        grpc["serviceName"] = json::str(serviceName.value_or(QString()));
        grpc["multiMode"] = mode == QLatin1String("multi");
        stream["grpcSettings"] = std::move(grpc);
        return host.value_or(QString());
    }
    if (net == QLatin1String("xhttp") || net == QLatin1String("splithttp")) {
        stream["network"] = "xhttp";
        Json xhttp = json::object(8);
        xhttp["path"] = json::str(nonEmpty(path).value_or(QStringLiteral("/")));
        xhttp["host"] = json::str(host.value_or(QString()));
        xhttp["mode"] = json::str(nonEmpty(mode).value_or(QStringLiteral("auto")));
        std::optional<Json> extraValue;
        if (!isEmpty(extra))
            extraValue = parseJson(extra->toUtf8());
        xhttp["extra"] = extraValue ? *extraValue : Json();
        stream["xhttpSettings"] = std::move(xhttp);
        return host.value_or(QString());
    }
    if (net == QLatin1String("httpupgrade")) {
        // Without its path and host the server answers no upgrade, so they must reach the core.
        Json upgrade = json::object(2);
        upgrade["path"] = json::str(nonEmpty(path).value_or(QStringLiteral("/")));
        upgrade["host"] = json::str(host.value_or(QString()));
        stream["httpupgradeSettings"] = std::move(upgrade);
        return host.value_or(QString());
    }
    return {};
}

void LinkConverter::applySecurity(const OptText &alpn, const OptText &fingerprint, const OptText &publicKey,
                                  const OptText &shortId, const OptText &serverName, const OptText &spiderX,
                                  const OptText &security, const OptText &pinnedPeerCertSha256,
                                  const OptText &verifyPeerCertByName)
{
    Json &stream = _streamSettings;
    stream["security"] = text(security);
    if (security == QLatin1String("tls")) {
        stream["realitySettings"] = nullptr;
        Json tls = json::object(8);
        tls["serverName"] = text(serverName);
        tls["alpn"] = isEmpty(alpn) ? Json() : splitList(*alpn);
        tls["fingerprint"] = text(fingerprint);
        tls["pinnedPeerCertSha256"] = text(nonEmpty(pinnedPeerCertSha256));
        tls["verifyPeerCertByName"] = text(nonEmpty(verifyPeerCertByName));
        stream["tlsSettings"] = std::move(tls);
    } else if (security == QLatin1String("reality")) {
        stream["tlsSettings"] = nullptr;
        Json reality = json::object(8);
        reality["serverName"] = text(serverName);
        reality["fingerprint"] = text(fingerprint);
        reality["show"] = false;
        reality["publicKey"] = text(publicKey);
        reality["shortId"] = text(shortId);
        reality["spiderX"] = text(spiderX);
        stream["realitySettings"] = std::move(reality);
    }
}

Json LinkConverter::buildDocument()
{
    Json document = json::object(8);
    document["log"] = baseLog;
    document["inbounds"] = Json::array({baseInbound});
    document["outbounds"] = Json::array({outbound(), directOutbound, blockOutbound});
    document["dns"] = baseDns;
    document["routing"] = baseRouting;
    return document;
}

Json LinkConverter::_proxyOutbound(const char *protocol, const char *listKey, Json server) const
{
    Json list = Json::array();
    list.push_back(std::move(server));
    Json settings = json::object(1);
    settings[listKey] = std::move(list);
    Json out = json::object(5);
    out["tag"] = "proxy";
    out["protocol"] = protocol;
    out["settings"] = std::move(settings);
    out["streamSettings"] = _streamSettings;
    out["mux"] = mux();
    return out;
}

Json LinkConverter::_vnextServer(Json user) const
{
    Json users = Json::array();
    users.push_back(std::move(user));
    Json server = json::object(3);
    server["address"] = json::str(_address);
    server["port"] = _port;
    server["users"] = std::move(users);
    return server;
}

QString LinkConverter::documentJson()
{
    // buildDocument already is a fresh copy, so it is pruned in place.
    Json document = buildDocument();
    if (_pruneInPlace(document))
        return json::dumpIndented(Json());
    return json::dumpIndented(document);
}

Json LinkConverter::pruneEmpty(const Json &value)
{
    Json copy = value;
    if (_pruneInPlace(copy))
        return Json();
    return copy;
}

bool LinkConverter::_pruneInPlace(Json &value)
{
    // Erasing in place keeps the order of what stays and copies nothing: pruning once built a new
    // object at every level, which made it the bulk of importing a large subscription.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (_pruneInPlace(it.value()))
                it = value.erase(it);
            else
                ++it;
        }
        return value.empty();
    }
    if (value.is_array()) {
        Json::array_t &items = value.get_ref<Json::array_t &>();
        items.erase(std::remove_if(items.begin(), items.end(), [](Json &item) { return _pruneInPlace(item); }),
                    items.end());
        return items.empty();
    }
    return value.is_null();
}

std::optional<Json> LinkConverter::parseJson(const QByteArray &text)
{
    return json::parseBounded(text, maxJsonDepth);
}
