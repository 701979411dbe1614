#pragma once

#include <QString>

#include <optional>

// Lenient base64 as subscription providers and share links use it: white space anywhere, the
// URL-safe alphabet, missing padding.
class Base64Util
{
public:
    // The decoded text (malformed UTF-8 becomes U+FFFD), or nullopt when the text is not base64.
    static std::optional<QString> tryDecode(const QString &text);
};
