#include "base64_util.h"

#include <QByteArray>

std::optional<QString> Base64Util::tryDecode(const QString &text)
{
    QByteArray encoded;
    encoded.reserve(text.size() + 3);
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // Anything outside Latin-1 cannot be base64; keep it as a byte the decoder rejects.
        const char16_t u = c.unicode();
        char b = u > 0x7f ? '\x80' : char(u);
        if (b == '-')
            b = '+';
        else if (b == '_')
            b = '/';
        encoded.append(b);
    }
    if (encoded.isEmpty())
        return std::nullopt;
    switch (encoded.size() % 4) {
    case 1:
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
    return QString::fromUtf8(*decoded);
}
