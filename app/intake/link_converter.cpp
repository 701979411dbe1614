/*
 * Turns a share link into a complete configuration document for the core. fromLink picks the
 * converter by scheme; converters fill the address, port, remark and stream settings through the
 * shared helpers here, either from a normal URI or from the older form whose body is base64.
 * buildDocument then joins the converter's outbound with the fixed base parts, and documentJson
 * prunes what was left empty and prints the result. Since the helpers read the parsed query,
 * parseUri or readLegacyBody must run before them. Bad links end in an exception: invalid_argument
 * for text that is no usable URL, runtime_error with a readable reason for the rest.
 */
#include "intake/link_converter.h"

#include "intake/hysteria_link_converter.h"
#include "intake/shadowsocks_link_converter.h"
#include "intake/socks_link_converter.h"
#include "intake/trojan_link_converter.h"
#include "intake/vless_link_converter.h"
#include "intake/vmess_link_converter.h"

#include "core/base64_util.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {

// Nesting allowed in JSON that comes with a link. Real values nest a few levels; the limit keeps
// the recursive walks over the document (pruning, encoding) far from the stack's end.
constexpr int maxJsonDepth = 64;

// Marked noreturn so that fromLink can end with this call without returning a value.
[[noreturn]] void invalidUrl()
{
    throw std::invalid_argument("url is invalid");
}

// ASCII only, as percent escapes require; QChar's own digit test would also accept digits of other
// scripts.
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
        // An escape needs two hex digits after the "%", so one cut off at the end of the text is
        // stray too. "50%&b=%41" becomes "50%25&b=%41".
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
    // The order matters: "a+b%2Bc" must give "a b+c". Decoding first would turn the escaped plus
    // into a space as well.
    part.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// Empty pieces are kept: "a,,b" gives three entries, and an empty text gives a list with one empty
// string.
Json splitList(const QString &text)
{
    Json list = Json::array();
    for (const QString &piece : text.split(u','))
        list.push_back(json::str(piece));
    return list;
}

// split returns at least one piece even for an empty text, so first() has something to return.
QString firstOf(const QString &text)
{
    return text.split(u',').first();
}

bool isEmpty(const LinkConverter::OptText &value)
{
    return !value || value->isEmpty();
}

// Folds "given but empty" into "not given", for parameters where both should lead to the same
// default.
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
    // A function-local static is built on first use, once, even when several threads get here
    // together. It stays const, so converters have to copy from it.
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
        // The null placeholders only reserve positions. Those that no transport or security fills
        // are removed by the pruning in documentJson.
        p.stream["network"] = "tcp";
        p.stream["security"] = "";
        for (const char *key :
             {"tcpSettings", "kcpSettings", "wsSettings", "httpSettings", "tlsSettings", "quicSettings",
              "realitySettings", "grpcSettings", "xhttpSettings", "dsSettings", "sockopt"})
            p.stream[key] = nullptr;
        return p;
    }();
    return parts;
}

} // namespace

// Only copies the base parts and keeps the link. Nothing is parsed yet, so a derived constructor
// has to do that before its outbound() makes sense.
LinkConverter::LinkConverter(QString link)
    : baseInbound(baseParts().inbound), baseLog(baseParts().log), directOutbound(baseParts().direct),
      blockOutbound(baseParts().block), baseDns(baseParts().dns), baseRouting(baseParts().routing),
      _link(std::move(link)), _streamSettings(baseParts().stream)
{}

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

// Fills _uri and, from it, the address, port and remark. The text may differ from _link, as when
// the hysteria converter passes one with its port list reduced.
void LinkConverter::parseUri(const QString &text)
{
    const QUrl url(escapeStrayPercents(text), QUrl::TolerantMode);
    if (!url.isValid())
        invalidUrl();
    _uri.host = url.host();
    // port() is -1 when the link names none; _uri.port then stays unset, and only _port gets the
    // default 443.
    if (url.port() >= 0)
        _uri.port = url.port();

    // The user-info as written: the parser would normalise its escapes, so take it from the text.
    const qsizetype start = text.indexOf(QLatin1String("://"));
    if (start >= 0) {
        // The authority ends at the first "/", "?" or "#", so an "@" in the path, query or name is
        // not taken for the end of the user-info.
        qsizetype end = start + 3;
        while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' && text.at(end) != u'#')
            ++end;
        const QString authority = text.mid(start + 3, end - start - 3);
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0)
            _uri.userInfo = authority.left(at);
    }

    _uri.fragment = url.fragment(QUrl::FullyEncoded);
    // Split while still encoded, so that an escaped "&" or "=" stays inside its value: "a=1%262"
    // gives a = "1&2".
    const QString rawQuery = url.query(QUrl::FullyEncoded);
    for (const QString &piece : rawQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        // A piece without "=" is stored with an empty value, so query() reports it as present. The
        // first of several equal keys wins: "a=1&a=2" gives "1".
        const QString key = decodeQueryPart(eq < 0 ? piece : piece.left(eq));
        if (!_uri.query.contains(key))
            _uri.query.insert(key, eq < 0 ? QString() : decodeQueryPart(piece.mid(eq + 1)));
    }

    // No server listens on port 0; the core would only fail at connect.
    if (_uri.port == 0)
        refuse(QStringLiteral("The port in this link is 0, which no server can listen on"));

    _address = _uri.host;
    _port = _uri.port.value_or(443);
    _remark = fragmentText(_uri.fragment);
}

// Recognises links whose whole body is base64 of "credentials@host:port". No value means the link
// is not of that form, and the caller can read it as a normal URI.
std::optional<QString> LinkConverter::legacyBase64Body() const
{
    const qsizetype start = _link.indexOf(QLatin1String("://"));
    if (start < 0)
        return std::nullopt;
    // Does not stop at "/", which is a character of the base64 alphabet.
    qsizetype end = start + 3;
    while (end < _link.size() && _link.at(end) != u'?' && _link.at(end) != u'#')
        ++end;
    QString body = _link.mid(start + 3, end - start - 3);
    if (body.endsWith(u'/'))
        body.chop(1);
    // "@" does not occur in base64, so a body that holds one is a normal URI.
    if (body.isEmpty() || body.contains(u'@'))
        return std::nullopt;
    const OptText unescaped = percentDecoded(body); // padding is often written as %3D
    // If the unescaped body is not valid UTF-8, the body is tried as written.
    const OptText decoded = Base64Util::tryDecodeStrict(unescaped.value_or(body));
    if (!decoded || !decoded->contains(u'@'))
        return std::nullopt;
    return decoded;
}

// Fills _uri, address, port and remark as parseUri does and returns the credentials for the caller
// to split. `decoded` must hold an "@", which legacyBase64Body guarantees.
QString LinkConverter::readLegacyBody(const QString &decoded, const QString &form)
{
    // refuse throws, so the code after a failed check does not run.
    const auto notOfForm = [&form] {
        refuse(QStringLiteral("This link is in the base64 %1 form, but its text is not of that form").arg(form));
    };
    // The last "@" separates, so a password may contain one: "m:p@ss@host:8388" gives credentials
    // "m:p@ss" and server "host:8388".
    const qsizetype at = decoded.lastIndexOf(u'@');
    const QString credentials = decoded.left(at);
    const QString server = decoded.mid(at + 1);
    qsizetype colon = server.lastIndexOf(u':');
    // Covers both a missing colon (-1) and an empty host (0).
    if (colon <= 0)
        notOfForm();
    QString host = server.left(colon);
    const QString portText = server.mid(colon + 1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // Five digits reach 99999, so the range needs a check of its own; the length limit keeps toInt
    // from overflowing.
    if (!digits.match(portText).hasMatch() || portText.toInt() > 65535)
        notOfForm();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // This URL exists only to have the host checked and normalised by the same class that parseUri
    // relies on.
    QUrl url;
    url.setScheme(QStringLiteral("x"));
    url.setHost(host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        notOfForm();
    _uri.host = url.host();
    _uri.port = portText.toInt();
    if (_uri.port == 0)
        refuse(QStringLiteral("The port in this link is 0, which no server can listen on"));
    _uri.query = rawQuery();
    const qsizetype hash = _link.indexOf(u'#');
    // Stray percents are escaped here because fragmentText decodes the text; parseUri did that for
    // the whole link.
    _uri.fragment = hash < 0 ? QString() : escapeStrayPercents(_link.mid(hash + 1));
    _address = _uri.host;
    _port = *_uri.port;
    _remark = fragmentText(_uri.fragment);
    return credentials;
}

// Reads the query from the link text for links whose base64 body does not go through the URI
// parser. Keys and values follow the same rules as in parseUri.
QHash<QString, QString> LinkConverter::rawQuery() const
{
    QHash<QString, QString> query;
    const qsizetype hash = _link.indexOf(u'#');
    const QString beforeName = hash < 0 ? _link : _link.left(hash);
    const qsizetype mark = beforeName.indexOf(u'?');
    if (mark < 0)
        return query;
    const QString raw = escapeStrayPercents(beforeName.mid(mark + 1));
    for (const QString &piece : raw.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        const QString key = decodeQueryPart(eq < 0 ? piece : piece.left(eq));
        if (!query.contains(key))
            query.insert(key, eq < 0 ? QString() : decodeQueryPart(piece.mid(eq + 1)));
    }
    return query;
}

// Reads the extra parameters of the base64 form through query(), so readLegacyBody has to run
// first. An option that cannot be carried over is refused, because dropping it would leave an
// outbound that does not match the server.
LinkConverter::LegacyOptions LinkConverter::legacyOptions(const QString &form) const
{
    LegacyOptions options;
    const QString obfs = query("obfs").value_or(QString()).trimmed().toLower();
    if (obfs == QLatin1String("websocket") || obfs == QLatin1String("ws")) {
        options.network = QStringLiteral("ws");
        options.path = query("path");
        // The host header, as text or as a JSON object {"Host": ...}.
        options.host = query("obfsParam");
        // Text that starts with "{" must parse and hold a string "Host": {"Host": "a.com"} gives
        // "a.com". Other text is used as the host unchanged.
        if (options.host && options.host->trimmed().startsWith(u'{')) {
            const std::optional<Json> headers = parseJson(options.host->toUtf8());
            // The default iterator is only a filler: the condition below tests `headers` first and
            // so does not compare it when there is no object.
            const auto hostIt = headers && headers->is_object() ? headers->find("Host") : Json::const_iterator();
            if (!headers || !headers->is_object() || hostIt == headers->end() || !hostIt->is_string())
                refuse(QStringLiteral("This link in the base64 %1 form gives an obfsParam that is neither a host "
                                      "nor {\"Host\": ...}")
                           .arg(form));
            options.host = json::qstr(hostIt->get<std::string>());
        }
    } else if (!obfs.isEmpty() && obfs != QLatin1String("none")) {
        refuse(QStringLiteral("This link in the base64 %1 form asks for obfs \"%2\", which the client cannot pass "
                              "on to the core")
                   .arg(form, query("obfs").value_or(QString())));
    }
    // Missing, empty and "0" all mean that XTLS is off.
    if (const OptText xtls = query("xtls"); xtls && !xtls->isEmpty() && *xtls != QLatin1String("0"))
        refuse(QStringLiteral("This link in the base64 %1 form asks for XTLS (xtls), which the core no longer "
                              "supports")
                   .arg(form));
    const QString tls = query("tls").value_or(QString()).trimmed().toLower();
    options.tls = tls == QLatin1String("1") || tls == QLatin1String("true") || tls == QLatin1String("tls");
    options.serverName = nonEmpty(query("peer"));
    options.name = nonEmpty(query("remarks"));
    return options;
}

void LinkConverter::requireUserId(const QString &id)
{
    if (id.isEmpty())
        refuse(QStringLiteral("This link gives no user id (id), which the core needs to connect"));
    // The hyphens are optional, so 32 plain hex digits pass as well.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{12}$"));
    // Counted in UTF-8 bytes, not characters: a name of 16 Cyrillic letters is 32 bytes long and
    // is refused. Up to 30 bytes any non-empty text passes, and above that only the UUID shape
    // does.
    const qsizetype bytes = id.toUtf8().size();
    // 31 to 36 bytes is the length of a UUID only: the core reads such an id as one.
    if (bytes > 30 && !uuid.match(id).hasMatch())
        refuse(QStringLiteral("The user id (id) in this link is neither a UUID nor a name of at most 30 bytes, so "
                              "the core cannot use it"));
}

QString LinkConverter::fragmentText(QString fragment)
{
    // Done before decoding, so that an escaped plus ("%2B") stays a plus in the name.
    fragment.replace(u'+', QLatin1String("%20"));
    return QUrl::fromPercentEncoding(fragment.toUtf8());
}

// No value means that the escapes do not form UTF-8, as with "%FF". Callers can then refuse the
// link or fall back, where QUrl's decoder would silently put in replacement characters.
LinkConverter::OptText LinkConverter::percentDecoded(const QString &text)
{
    if (!text.contains(u'%'))
        return text;
    const QByteArray bytes = QByteArray::fromPercentEncoding(escapeStrayPercents(text).toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when its result is assigned to the string, so hasError has to be asked
    // after this line.
    QString result = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

// Throws and does not return; callers rely on this and go on below it as if the check had passed.
void LinkConverter::refuse(const QString &reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Keeps "missing" (no value) apart from "given but empty" (an empty string); several defaults
// apply only to the first.
LinkConverter::OptText LinkConverter::query(const char *key) const
{
    const auto it = _uri.query.constFind(QLatin1String(key));
    if (it == _uri.query.constEnd())
        return std::nullopt;
    return *it;
}

// The fallback is used when the first key is missing or empty, unlike value_or, which covers only
// a missing one.
LinkConverter::OptText LinkConverter::firstQuery(const char *key, const char *fallback) const
{
    const OptText first = query(key);
    return isEmpty(first) ? query(fallback) : first;
}

void LinkConverter::applyQueryStream(const QString &defaultSecurity, const OptText &defaultFingerprint,
                                     const OptText &defaultRealityValue)
{
    // Some tools name the WebSocket path "wspath".
    const OptText path = query("path") ? query("path") : query("wspath");
    // The transport goes first because the host it returns is the default server name for the
    // security settings.
    const QString transportHost = applyTransport(query("headerType"), query("host"), query("key"), query("mode"), path,
                                                 query("quicSecurity"), query("seed"), query("serviceName"),
                                                 query("type").value_or(QStringLiteral("tcp")), query("extra"));
    // Only a missing parameter gets the default: "fp=" stays empty and does not take the default
    // fingerprint.
    const auto orDefault = [](const OptText &value, const OptText &fallback) { return value ? value : fallback; };
    applySecurity(query("alpn"), orDefault(query("fp"), defaultFingerprint),
                  orDefault(query("pbk"), defaultRealityValue), orDefault(query("sid"), defaultRealityValue),
                  query("sni").value_or(transportHost), orDefault(query("spx"), defaultRealityValue),
                  query("security").value_or(defaultSecurity), firstQuery("pcs", "pinSHA256"), query("vcn"));
}

// Writes the settings object of the chosen transport and returns the host that can serve as TLS
// server name, or an empty text when the transport offers none (kcp, quic). With several hosts the
// first is returned: "a.com,b.com" gives "a.com".
QString LinkConverter::applyTransport(const OptText &headerType, const OptText &host, const OptText &key,
                                      const OptText &mode, const OptText &path, const OptText &quicSecurity,
                                      const OptText &seed, const OptText &serviceName, const OptText &network,
                                      const OptText &extra)
{
    Json &stream = _streamSettings;
    // The core reads the name in any letter case and knows a few other names for the same
    // transports; an empty name is its default, tcp. Any other name it refuses at start.
    QString net = network.value_or(QString()).trimmed().toLower();
    if (net.isEmpty() || net == QLatin1String("raw"))
        net = QStringLiteral("tcp");
    else if (net == QLatin1String("mkcp"))
        net = QStringLiteral("kcp");
    else if (net == QLatin1String("websocket"))
        net = QStringLiteral("ws");
    // Each name in this set has a branch below. A name added only here would put a network without
    // settings into the document.
    static const QSet<QString> known{QStringLiteral("tcp"),        QStringLiteral("kcp"),   QStringLiteral("ws"),
                                     QStringLiteral("h2"),         QStringLiteral("http"),  QStringLiteral("quic"),
                                     QStringLiteral("grpc"),       QStringLiteral("xhttp"), QStringLiteral("splithttp"),
                                     QStringLiteral("httpupgrade")};
    if (!known.contains(net))
        refuse(QStringLiteral("The transport \"%1\" (%2) in this link is not supported by the core")
                   .arg(network.value_or(QString()), QLatin1String(_networkKey)));
    stream["network"] = json::str(net);

    if (net == QLatin1String("tcp")) {
        Json header = Json{{"type", "none"}};
        if (headerType == QLatin1String("http")) {
            header["type"] = "http";
            // True only when both parameters are given and empty, since a missing optional does
            // not equal an empty string. With both missing, the full request is built, with path
            // "/" and an empty Host.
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
        // Without the http header the host is not written to the stream, but it is still returned
        // as the default server name.
        stream["tcpSettings"] = Json{{"header", header}};
        return host.value_or(QString());
    }
    if (net == QLatin1String("kcp")) {
        // The sizes and capacities are fixed here; only the header type and the seed come from the
        // link.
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
        // "/" replaces only a missing path, and an empty one stays empty. The xhttp and
        // httpupgrade branches give "/" for both.
        ws["path"] = json::str(path.value_or(QStringLiteral("/")));
        ws["headers"] = Json{{"Host", json::str(host.value_or(QString()))}};
        stream["wsSettings"] = std::move(ws);
        return host.value_or(QString());
    }
    if (net == QLatin1String("h2") || net == QLatin1String("http")) {
        // Overwrites the name stored above, so that "http" and "h2" both reach the core as "h2".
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
        // Only the exact text "multi" turns this on; a missing mode compares as false.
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
        // An extra value that does not parse is dropped without refusing the link: it becomes null
        // here and is pruned later.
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
    // As the core reads it: in any letter case, and nothing but these.
    const OptText chosen = security ? OptText(security->trimmed().toLower()) : std::nullopt;
    // A missing or empty security is accepted like "none". The message quotes the value as written
    // in the link, not the lower-cased one.
    if (chosen && !chosen->isEmpty() && *chosen != QLatin1String("none") && *chosen != QLatin1String("tls") &&
        *chosen != QLatin1String("reality"))
        refuse(QStringLiteral("The security \"%1\" (%2) in this link is not supported by the core")
                   .arg(*security, QLatin1String(_securityKey)));
    stream["security"] = text(chosen);
    // An optional without a value compares unequal, so with no security, or with "none", neither
    // settings object is written.
    if (chosen == QLatin1String("tls")) {
        // Clears the other kind, so that at most one of the two objects is filled after a call,
        // even a repeated one.
        stream["realitySettings"] = nullptr;
        Json tls = json::object(8);
        tls["serverName"] = text(serverName);
        tls["alpn"] = isEmpty(alpn) ? Json() : splitList(*alpn);
        tls["fingerprint"] = text(fingerprint);
        tls["pinnedPeerCertSha256"] = text(nonEmpty(pinnedPeerCertSha256));
        tls["verifyPeerCertByName"] = text(nonEmpty(verifyPeerCertByName));
        stream["tlsSettings"] = std::move(tls);
    } else if (chosen == QLatin1String("reality")) {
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

// outbound() is the part each converter supplies. It stands first because the core sends traffic
// that matches no routing rule to the first outbound; direct and blocked traffic follow under
// their own tags.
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

// Wraps one server in the list the protocol expects: with listKey "servers" the settings become
// {"servers": [server]}. The stream settings are copied, so outbound() can be called again.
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

// The server entry for protocols that list users under each server; here the list holds exactly
// one user.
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
    // True means that nothing was left, and the output is then a JSON null.
    if (_pruneInPlace(document))
        return json::dumpIndented(Json());
    return json::dumpIndented(document);
}

// Works on a copy, so the caller's value stays as it was; a value that is empty throughout comes
// back as null.
Json LinkConverter::pruneEmpty(const Json &value)
{
    Json copy = value;
    if (_pruneInPlace(copy))
        return Json();
    return copy;
}

// Returns true when the value is empty after its children were pruned, and the caller then removes
// it. Children go first, so emptiness travels upwards: {"a": {"b": null}, "c": ""} loses b, then
// a, and ends as {"c": ""}.
bool LinkConverter::_pruneInPlace(Json &value)
{
    // Erasing in place keeps the order of what stays and copies nothing: pruning once built a new
    // object at every level, which made it the bulk of importing a large subscription.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            // erase returns the next element, so the iterator advances only when the entry stays.
            if (_pruneInPlace(it.value()))
                it = value.erase(it);
            else
                ++it;
        }
        return value.empty();
    }
    if (value.is_array()) {
        // The underlying vector is used directly, so the removal moves each kept element at most
        // once and does not shift the tail for every erased one.
        Json::array_t &items = value.get_ref<Json::array_t &>();
        items.erase(std::remove_if(items.begin(), items.end(), [](Json &item) { return _pruneInPlace(item); }),
                    items.end());
        return items.empty();
    }
    // Only null counts as empty among plain values: "", 0 and false carry meaning for the core and
    // stay.
    return value.is_null();
}

// The depth limit applies to JSON taken from links, whose nesting would otherwise set how deep
// _pruneInPlace recurses.
std::optional<Json> LinkConverter::parseJson(const QByteArray &text)
{
    return json::parseBounded(text, maxJsonDepth);
}
