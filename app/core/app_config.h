#pragma once

#include <QString>
#include <QStringList>

// The service's build-time settings and the rules that recognise its own and its free servers.
class AppConfig
{
public:
    static const QStringList &ownServerHosts();
    static const QStringList &ownDomains();
    static const QString &builtInFreeLink();
    static const QString &deviceFreeUserId();
    static const QString &otherPlatformFreeUserId();
    static const QStringList &retiredFreeUserIds();

    static bool isOwnServer(const QString &host);
    static bool isFreeServer(const QString &address, const QString &name, const QString &link);
    static bool isBuiltInFreeServer(const QString &link);
    static bool isDeviceFreeServer(const QString &link);
    static bool isHiddenFreeServer(const QString &link);
    static bool isOtherPlatformFreeServer(const QString &link);
    static bool isRetiredFreeServer(const QString &link);
    static bool isLockedFreeServer(const QString &link, const QString &address, const QString &name);

    // The tagline under the product name: Burmese for "my", English for every other language code.
    static QString taglineFor(const QString &language);

    // Links and handles of the service, chosen by whoever builds the client.
    static const QString &version();
    static const QString &channelUrl();
    static const QString &storeUrl();
    static const QString &salesHandle();
    // Web hosts of the messenger, and of the share endpoints of the social network and the chat
    // messenger.
    static const QString &messengerWebHost();
    static const QString &socialWebHost();
    static const QString &chatWebHost();

private:
    static bool _linkHas(const QString &link, const QString &text);
};
