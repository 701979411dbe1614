#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Turns one share link into the core's proxy outbound and the base configuration document, and
// reads the server's address, port and display name from the same link. One subclass per scheme
// family; all the reading happens while the converter is made (fromLink), the getters only read.
class LinkConverter
{
public:
    using OptText = std::optional<QString>;

    virtual ~LinkConverter();

    // The populated converter for the link's scheme. Throws std::invalid_argument("url is invalid")
    // for links that cannot be read at all; a few failures particular to one scheme (std::runtime_error)
    // carry their own text.
    static std::unique_ptr<LinkConverter> fromLink(const QString &link);

    QString address() const { return _address; }
    int port() const { return _port; }
    virtual QString remark() const { return _remark; }

    // The proxy outbound: new objects on every call, around the current stream settings.
    virtual Json outbound() = 0;

    // Fills `network` and the transport's settings; returns the transport host, the default
    // server name for TLS.
    QString applyTransport(const OptText &headerType, const OptText &host, const OptText &key, const OptText &mode,
                           const OptText &path, const OptText &quicSecurity, const OptText &seed,
                           const OptText &serviceName, const OptText &network, const OptText &extra);
    // Fills `security`, `tlsSettings` and `realitySettings`.
    void applySecurity(const OptText &alpn, const OptText &fingerprint, const OptText &publicKey,
                       const OptText &shortId, const OptText &serverName, const OptText &spiderX,
                       const OptText &security, const OptText &pinnedPeerCertSha256,
                       const OptText &verifyPeerCertByName);

    // The base document, fresh on every call; empty values still in place.
    Json buildDocument();
    // The base document without empty values, indented by two spaces.
    QString documentJson();

    const Json &streamSettings() const { return _streamSettings; }

    // Drops nulls, and objects and lists that end up empty, keeping the order of what remains.
    // Returns null when nothing is left.
    static Json pruneEmpty(const Json &value);
    // Prunes `value` itself; true when nothing of it is left.
    static bool _pruneInPlace(Json &value);

    // JSON text that arrives inside a link (or a document built from one). Refuses text nested
    // deeper than any real configuration, because such values are later walked recursively.
    static std::optional<Json> parseJson(const QByteArray &text);

    // The parts of the base document; the connection service adjusts `baseDns` and the
    // inbound's sniffing before rendering.
    Json baseInbound;
    Json baseLog;
    Json directOutbound;
    Json blockOutbound;
    Json baseDns;
    Json baseRouting;

protected:
    explicit LinkConverter(QString link);

    // The parts of a URI link that the converters use.
    struct Uri
    {
        QString host;
        std::optional<int> port;
        QString userInfo;              // exactly as written, percent escapes kept
        QString fragment;              // percent-encoded
        QHash<QString, QString> query; // the first value of each key
    };

    // Reads the link (or `text`, a rewritten form of it) as a URI and takes the address, port and
    // remark from it.
    void parseUri() { parseUri(_link); }
    void parseUri(const QString &text);

    // The older form that some tools write: everything between "://" and the query or the name is
    // the base64 of "<credentials>@host:port". The decoded text, or nullopt when the link is not of
    // that form (its body holds an "@", or does not decode to text that holds one).
    std::optional<QString> legacyBase64Body() const;
    // Takes the server and `credentials` (returned) from a decoded legacy body, and the query and
    // name from the link as written; `form` names the form in a refusal.
    QString readLegacyBody(const QString &decoded, const QString &form);
    // The query of the link as written, each value percent-decoded with "+" as a space.
    QHash<QString, QString> rawQuery() const;
    // The transport and security that the query of a legacy vmess or vless link asks for (obfs,
    // obfsParam, path, tls, peer, remarks); refuses what has no safe counterpart in the core.
    struct LegacyOptions
    {
        QString network = QStringLiteral("tcp");
        OptText host;
        OptText path;
        bool tls = false;
        OptText serverName;
        OptText name;
    };
    LegacyOptions legacyOptions(const QString &form) const;

    // A user id the core accepts: a UUID (32 hex digits, with or without its four dashes), or a
    // text of 1 to 30 bytes that the core maps to one. Refuses the link otherwise.
    static void requireUserId(const QString &id);
    // A query parameter, percent-decoded with "+" read as a space; nullopt when missing.
    OptText query(const char *key) const;
    OptText firstQuery(const char *key, const char *fallback) const;
    // Transport then security from the query parameters, with the scheme's defaults.
    void applyQueryStream(const QString &defaultSecurity, const OptText &defaultFingerprint,
                          const OptText &defaultRealityValue);

    static Json text(const OptText &value) { return value ? Json(json::str(*value)) : Json(); }
    static Json mux() { return Json{{"enabled", false}, {"concurrency", 8}}; }
    // The outbound shape that vless, vmess, trojan and shadowsocks share: tag, protocol, settings
    // with one server under `listKey`, the stream settings and mux.
    Json _proxyOutbound(const char *protocol, const char *listKey, Json server) const;
    // A vnext server entry with one user.
    Json _vnextServer(Json user) const;

    // Credentials as links write them: every %-escape decoded (a "%" that starts none stays as it
    // is), and the result must be UTF-8. nullopt when it is not.
    static OptText percentDecoded(const QString &text);
    // A link's name: "+" read as a space, then %-escapes as UTF-8 (malformed ones become U+FFFD).
    static QString fragmentText(QString fragment);
    // Refuses the link with a text meant for the user (std::runtime_error).
    [[noreturn]] static void refuse(const QString &reason);

    QString _link;
    // The names of the link's keys for the transport and the security, for refusals.
    const char *_networkKey = "type";
    const char *_securityKey = "security";
    Uri _uri;
    QString _address;
    int _port = 443;
    QString _remark;
    Json _streamSettings;
};
