#pragma once

#include <QString>

// What the share sheet sends: the fixed share text with the channel link, put into the web share
// endpoints of a messenger, a social network and a chat messenger. Every piece of text in a link
// is encoded as a URI component, so the text can never change the link's structure.
class ShareLinks
{
public:
    ShareLinks() = delete;

    // "Check out ORVIK VPN – fast & secure VPN!", with an en dash.
    static QString shareText();

    // https://<host>/share/url?url=<channel>&text=<share text>
    static QString messengerShare(const QString &host, const QString &channelUrl);
    // https://<host>/sharer/sharer.php?u=<channel>
    static QString socialShare(const QString &host, const QString &channelUrl);
    // https://<host>/send?text=<share text and channel, a space between>
    static QString chatShare(const QString &host, const QString &channelUrl);
    // What the system share function or the clipboard gets: the share text, a line feed, the link.
    static QString plainShare(const QString &channelUrl);
};
