#pragma once

#include "models/vpn_config.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// Finds share links in text that users paste or providers serve and turns them into server
// entries. Nothing here throws: a link that does not convert is dropped.
class LinkParser
{
public:
    // The distinct links in `text`, in order of first appearance. Text without any link is tried
    // as a base64-encoded link list.
    static QStringList extractLinks(const QString &text);

    // One entry per link of `text` that converts, each carrying `subscriptionId`. Stops after
    // `limit` entries, so a caller that keeps only the first few does not convert the rest.
    static QList<VpnConfig> parseAll(const QString &text, const std::optional<QString> &subscriptionId = std::nullopt,
                                     qsizetype limit = std::numeric_limits<qsizetype>::max());

    // A new entry for one link, or nullopt when the link does not convert completely.
    static std::optional<VpnConfig> parse(const QString &link, const std::optional<QString> &subscriptionId);

    // Why `link` is not imported: the converter's text (for example that the core does not support
    // one of its options), or nullopt when it converts. For a caller that found links in a text
    // but could import none of them.
    static std::optional<QString> refusalReason(const QString &link);

    // "VLESS", "VMESS", "TROJAN", "SS", "SOCKS", "HY2", "HYSTERIA" or "UNKNOWN".
    static QString protocolLabel(const QString &link);

    // One http(s) URL on a single line, as opposed to link text.
    static bool isSubscriptionUrl(const QString &text);

private:
    // parse without the catch: throws what the converter throws.
    static VpnConfig _convert(const QString &link, const std::optional<QString> &subscriptionId);

    static const QRegularExpression _linkRegex;
};
