#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Lenient base64 as subscription providers and share links use it: the URL-safe alphabet, missing
// padding, and (for whole bodies) white space anywhere. The one base64 reader of the client.
class Base64Util
{
public:
    // A pasted text or a downloaded body: white space is skipped, malformed UTF-8 becomes U+FFFD.
    // nullopt when the text is not base64.
    static std::optional<QString> tryDecode(const QString &text);

    // A value inside a link (credentials, a vmess body): no white space, and the bytes must be
    // UTF-8, because a replaced character there would only fail later, at the server.
    static std::optional<QString> tryDecodeStrict(const QString &text);

private:
    static std::optional<QByteArray> decodeBytes(const QString &text, bool skipSpace);
};
