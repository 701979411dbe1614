/*
 * Builds share links by joining a host, a fixed path and encoded parameters; the plain variant is
 * for reading and stays unencoded.
 */
#include "share_links.h"

#include "core/uri_component.h"

namespace {

QString https(const QString &host, const QString &pathAndQuery)
{
    // The host must come without a scheme, and pathAndQuery must start with a slash and be encoded
    // already.
    return QStringLiteral("https://") + host + pathAndQuery;
}

} // namespace

QString ShareLinks::shareText()
{
    return QStringLiteral("Check out ORVIK VPN \u2013 fast & secure VPN!");
}

QString ShareLinks::messengerShare(const QString &host, const QString &channelUrl)
{
    return https(host, QStringLiteral("/share/url?url=") + encodeUriComponent(channelUrl) + QStringLiteral("&text=") +
                           encodeUriComponent(shareText()));
}

QString ShareLinks::socialShare(const QString &host, const QString &channelUrl)
{
    return https(host, QStringLiteral("/sharer/sharer.php?u=") + encodeUriComponent(channelUrl));
}

QString ShareLinks::chatShare(const QString &host, const QString &channelUrl)
{
    // Text and link are joined before encoding because this endpoint gets them as one parameter.
    return https(host, QStringLiteral("/send?text=") + encodeUriComponent(shareText() + QLatin1Char(' ') + channelUrl));
}

QString ShareLinks::plainShare(const QString &channelUrl)
{
    return shareText() + QLatin1Char('\n') + channelUrl;
}
