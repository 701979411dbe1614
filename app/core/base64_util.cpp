/*
 * Decodes base64 in the standard or the URL alphabet, padded or not, and returns nothing when the
 * text does not decode. Both string methods go through decodeBytes: tryDecode skips spaces and
 * turns broken UTF-8 into replacement characters, while tryDecodeStrict refuses both.
 */
#include "base64_util.h"

#include <QStringDecoder>

std::optional<QByteArray> Base64Util::decodeBytes(const QString &text, bool skipSpace)
{
    QByteArray encoded;
    encoded.reserve(text.size() + 3);
    for (const QChar c : text) {
        if (skipSpace && c.isSpace())
            continue;
        // Anything outside ASCII cannot be base64; keep it as a byte the decoder rejects.
        const char16_t u = c.unicode();
        char b = u > 0x7f ? '\x80' : char(u);
        if (b == '-')
            b = '+';
        else if (b == '_')
            b = '/';
        encoded.append(b);
    }
    // Text that is empty, or only spaces where these are skipped, counts as a failure and not as
    // zero bytes.
    if (encoded.isEmpty())
        return std::nullopt;
    // Puts back padding that was left off: "YQ" becomes "YQ==" and gives "a", "YWI" becomes "YWI="
    // and gives "ab".
    switch (encoded.size() % 4) {
    case 1:
        // No whole byte fits in one leftover character; Qt would silently drop it.
        return std::nullopt;
    case 2:
        encoded.append("==");
        break;
    case 3:
        encoded.append('=');
        break;
    default:
        break;
    }
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

std::optional<QString> Base64Util::tryDecode(const QString &text)
{
    const std::optional<QByteArray> bytes = decodeBytes(text, true);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QString> Base64Util::tryDecodeStrict(const QString &text)
{
    const std::optional<QByteArray> bytes = decodeBytes(text, false);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}
