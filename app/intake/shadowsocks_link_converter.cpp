#include "intake/shadowsocks_link_converter.h"

#include "core/base64_util.h"

#include <QSet>

namespace {

// The methods the core knows. It reads the classic ones in any letter case, the 2022 ones only as
// written here.
bool isKnownMethod(const QString &method)
{
    static const QSet<QString> classic{
        QStringLiteral("aes-128-gcm"),
        QStringLiteral("aes-256-gcm"),
        QStringLiteral("chacha20-poly1305"),
        QStringLiteral("chacha20-ietf-poly1305"),
        QStringLiteral("xchacha20-poly1305"),
        QStringLiteral("xchacha20-ietf-poly1305"),
        QStringLiteral("aead_aes_128_gcm"),
        QStringLiteral("aead_aes_256_gcm"),
        QStringLiteral("aead_chacha20_poly1305"),
        QStringLiteral("aead_xchacha20_poly1305"),
        QStringLiteral("none"),
        QStringLiteral("plain"),
    };
    static const QSet<QString> blake3{
        QStringLiteral("2022-blake3-aes-128-gcm"),
        QStringLiteral("2022-blake3-aes-256-gcm"),
        QStringLiteral("2022-blake3-chacha20-poly1305"),
    };
    return classic.contains(method.toLower()) || blake3.contains(method);
}

} // namespace

ShadowsocksLinkConverter::ShadowsocksLinkConverter(const QString &link) : LinkConverter(link)
{
    std::optional<QString> legacyCredentials;
    if (const OptText legacy = legacyBase64Body())
        legacyCredentials = readLegacyBody(*legacy, QStringLiteral("ss://BASE64(method:password@host:port)"));
    else
        parseUri();
    // A plugin is a program of its own between client and server; the core runs none, and the
    // server expects what the plugin would have sent.
    if (const OptText plugin = query("plugin"); plugin && !plugin->trimmed().isEmpty())
        refuse(QStringLiteral("The Shadowsocks plugin \"%1\" (plugin) is not supported by the core")
                   .arg(plugin->section(u';', 0, 0).trimmed()));
    // ShadowTLS wraps the connection in a TLS handshake of its own, which the core does not make.
    if (const OptText shadowTls = query("shadow-tls"); shadowTls && !shadowTls->trimmed().isEmpty())
        refuse(QStringLiteral("The Shadowsocks link asks for ShadowTLS (shadow-tls), which the core does not support"));
    if (legacyCredentials) {
        if (!legacyCredentials->contains(u':'))
            refuse(QStringLiteral("This link is in the base64 ss://BASE64(method:password@host:port) form, but its "
                                  "text is not of that form"));
        _setCredentials(*legacyCredentials);
    } else if (!_uri.userInfo.isEmpty()) {
        _readCredentials();
    }
    if (!_uri.query.isEmpty())
        applyQueryStream(QString(), std::nullopt, std::nullopt);
}

void ShadowsocksLinkConverter::_readCredentials()
{
    // Base64 first, so every link of that form reads as it always did; then the plain form. A ":"
    // cannot be base64, so at most one of the two gives a method and a password.
    const OptText plain = percentDecoded(_uri.userInfo);
    const OptText decoded = Base64Util::tryDecodeStrict(plain.value_or(_uri.userInfo));
    QString credentials;
    if (decoded && decoded->contains(u':')) {
        credentials = *decoded;
    } else if (plain && plain->contains(u':')) {
        credentials = *plain;
    } else if (!plain && _uri.userInfo.contains(u':')) {
        refuse(QStringLiteral("The Shadowsocks password in this link holds %-escapes that are not UTF-8 text"));
    } else {
        // Undecodable credentials leave method "none"; a decoded text without ":" is the method.
        if (decoded)
            _method = *decoded;
        return;
    }
    _setCredentials(credentials);
}

void ShadowsocksLinkConverter::_setCredentials(const QString &credentials)
{
    const qsizetype colon = credentials.indexOf(u':');
    _method = credentials.left(colon);
    _password = credentials.mid(colon + 1);
    if (!isKnownMethod(_method))
        refuse(QStringLiteral("The Shadowsocks method \"%1\" in this link is not supported by the core").arg(_method));
}

Json ShadowsocksLinkConverter::outbound()
{
    Json server = json::object(8);
    server["address"] = json::str(_address);
    server["method"] = json::str(_method);
    server["ota"] = false;
    server["password"] = json::str(_password);
    server["port"] = _port;
    server["level"] = 8;
    return _proxyOutbound("shadowsocks", "servers", std::move(server));
}
