#include "intake/link_parser.h"

#include "core/base64_util.h"
#include "core/new_id.h"
#include "intake/link_converter.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <exception>

// A scheme, "://", and everything up to white space, a double quote or an angle bracket, so a
// link ends where chat text or markup around it begins. Control characters (NUL above all, which
// some providers put between links) cannot be part of a link either and end it the same way.
// Alternatives are tried in this order.
const QRegularExpression LinkParser::_linkRegex(
    QStringLiteral(R"((vless|vmess|trojan|ss|socks|hysteria2|hy2|hysteria|hy)://[^\s"<>\x00-\x1f\x7f]+)"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

QStringList LinkParser::extractLinks(const QString &text)
{
    QString body = text.trimmed();
    if (body.isEmpty())
        return {};
    if (!_linkRegex.match(body).hasMatch()) {
        // A provider body is often the whole link list in base64.
        if (auto decoded = Base64Util::tryDecode(body); decoded && _linkRegex.match(*decoded).hasMatch())
            body = std::move(*decoded);
    }

    // A link never holds a line break, so matching the whole text finds exactly the links of
    // its lines, without splitting it into (possibly millions of) line copies first.
    QStringList links;
    QSet<QString> seen;
    auto it = _linkRegex.globalMatch(body);
    while (it.hasNext()) {
        QString link = it.next().captured(0).trimmed();
        if (!seen.contains(link)) {
            seen.insert(link);
            links.append(std::move(link));
        }
    }
    return links;
}

QList<VpnConfig> LinkParser::parseAll(const QString &text, const std::optional<QString> &subscriptionId,
                                      qsizetype limit)
{
    QList<VpnConfig> configs;
    if (limit <= 0)
        return configs;
    const QStringList links = extractLinks(text);
    configs.reserve(std::min(links.size(), limit));
    for (const QString &link : links) {
        if (auto config = parse(link, subscriptionId)) {
            configs.append(std::move(*config));
            if (configs.size() >= limit)
                break;
        }
    }
    return configs;
}

std::optional<VpnConfig> LinkParser::parse(const QString &link, const std::optional<QString> &subscriptionId)
{
    try {
        return _convert(link, subscriptionId);
    } catch (...) {
        // Strangers write these links; one that does not convert is simply not imported.
        return std::nullopt;
    }
}

std::optional<QString> LinkParser::refusalReason(const QString &link)
{
    try {
        _convert(link, std::nullopt);
        return std::nullopt;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("url is invalid");
    }
}

VpnConfig LinkParser::_convert(const QString &link, const std::optional<QString> &subscriptionId)
{
    const QString trimmed = link.trimmed();
    const auto converter = LinkConverter::fromLink(trimmed);
    // Building the whole document is what proves the link converts. Pruning and rendering it
    // cannot fail, and the text would be thrown away, so neither is done here.
    converter->buildDocument();
    const QString address = converter->address();
    const int port = converter->port();
    QString name = converter->remark().trimmed();
    if (name.isEmpty())
        name = address.isEmpty() ? QStringLiteral("Server") : address + QLatin1Char(':') + QString::number(port);
    return VpnConfig(newId(), name, trimmed, protocolLabel(trimmed), address, port, subscriptionId, std::nullopt,
                     QDateTime::currentMSecsSinceEpoch());
}

QString LinkParser::protocolLabel(const QString &link)
{
    const qsizetype end = link.indexOf(QLatin1String("://"));
    const QString scheme = (end < 0 ? link : link.left(end)).toLower();
    if (scheme == QLatin1String("vless"))
        return QStringLiteral("VLESS");
    if (scheme == QLatin1String("vmess"))
        return QStringLiteral("VMESS");
    if (scheme == QLatin1String("trojan"))
        return QStringLiteral("TROJAN");
    if (scheme == QLatin1String("ss"))
        return QStringLiteral("SS");
    if (scheme == QLatin1String("socks"))
        return QStringLiteral("SOCKS");
    if (scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy2"))
        return QStringLiteral("HY2");
    if (scheme == QLatin1String("hysteria") || scheme == QLatin1String("hy"))
        return QStringLiteral("HYSTERIA");
    return QStringLiteral("UNKNOWN");
}

bool LinkParser::isSubscriptionUrl(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return (t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://"))) &&
           !t.contains(QLatin1Char('\n'));
}
