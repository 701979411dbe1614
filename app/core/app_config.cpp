/*
 * Hands out the values fixed in BuildConfig and classifies servers by comparing their link,
 * address or name with them. A link is recognised by a user id appearing anywhere in it, an
 * address by host or domain. The broader tests are built from the narrower ones: hidden is
 * other-platform or retired, built-in is device or hidden, and isFreeServer adds a rule on address
 * and name.
 */
#include "app_config.h"

#include "build_config.h"

const QStringList &AppConfig::ownServerHosts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList hosts{BuildConfig::ownServerIp, BuildConfig::ownServerHost};
    return hosts;
}

const QStringList &AppConfig::ownDomains()
{
    static const QStringList domains{BuildConfig::ownDomain};
    return domains;
}

const QString &AppConfig::builtInFreeLink() { return BuildConfig::builtInFreeLink; }
const QString &AppConfig::deviceFreeUserId() { return BuildConfig::deviceFreeUserId; }
const QString &AppConfig::otherPlatformFreeUserId() { return BuildConfig::otherPlatformFreeUserId; }
const QStringList &AppConfig::retiredFreeUserIds() { return BuildConfig::retiredFreeUserIds; }

const QString &AppConfig::version()
{
    return BuildConfig::version;
}
const QString &AppConfig::channelUrl()
{
    return BuildConfig::channelUrl;
}
const QString &AppConfig::storeUrl()
{
    return BuildConfig::storeUrl;
}
const QString &AppConfig::salesHandle()
{
    return BuildConfig::salesHandle;
}
const QString &AppConfig::messengerWebHost()
{
    return BuildConfig::messengerWebHost;
}
const QString &AppConfig::socialWebHost()
{
    return BuildConfig::socialWebHost;
}
const QString &AppConfig::chatWebHost()
{
    return BuildConfig::chatWebHost;
}

bool AppConfig::isOwnServer(const QString &host)
{
    const QString h = host.trimmed().toLower();
    for (const QString &own : ownServerHosts())
        if (h == own.toLower())
            return true;
    for (const QString &domain : ownDomains()) {
        const QString d = domain.toLower();
        // The dot is part of the suffix: for the domain d.test, the host a.d.test matches and
        // xd.test does not.
        if (h == d || h.endsWith(QLatin1Char('.') + d))
            return true;
    }
    return false;
}

// Case-blind without a lower-cased copy: the server list asks this for every entry on every rebuild.
bool AppConfig::_linkHas(const QString &link, const QString &text) { return link.contains(text, Qt::CaseInsensitive); }

bool AppConfig::isDeviceFreeServer(const QString &link) { return _linkHas(link, deviceFreeUserId()); }

bool AppConfig::isOtherPlatformFreeServer(const QString &link) { return _linkHas(link, otherPlatformFreeUserId()); }

bool AppConfig::isRetiredFreeServer(const QString &link)
{
    // Every string contains the empty one, so a blank id would otherwise match all links.
    for (const QString &id : retiredFreeUserIds())
        if (!id.isEmpty() && _linkHas(link, id))
            return true;
    return false;
}

bool AppConfig::isHiddenFreeServer(const QString &link)
{
    return isOtherPlatformFreeServer(link) || isRetiredFreeServer(link);
}

bool AppConfig::isBuiltInFreeServer(const QString &link) { return isDeviceFreeServer(link) || isHiddenFreeServer(link); }

bool AppConfig::isFreeServer(const QString &address, const QString &name, const QString &link)
{
    if (!link.isEmpty() && isBuiltInFreeServer(link))
        return true;
    // An own address alone is not enough. The letters may stand anywhere in the name, in either
    // case: "Free 2" and "freedom" both pass.
    return isOwnServer(address) && name.toLower().contains(QLatin1String("free"));
}

// Takes the link first, where isFreeServer takes it last; all three are strings, so the compiler
// does not notice a swap.
bool AppConfig::isLockedFreeServer(const QString &link, const QString &address, const QString &name)
{
    return isBuiltInFreeServer(link) || isFreeServer(address, name, link);
}

QString AppConfig::taglineFor(const QString &language)
{
    // Compared exactly, so a code with a region such as "my-MM" gets the English line.
    if (language == QLatin1String("my"))
        return QStringLiteral("လုံခြုံ • မြန်ဆန် • တည်ငြိမ်");
    return QStringLiteral("Secure • Fast • Stable");
}
