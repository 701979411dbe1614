#include "menu_types.h"

#include "core/app_config.h"
#include "l10n/localizer.h"
#include "models/data_plan.h"
#include "platform/url_opener.h"
#include "store/app_settings.h"
#include "ui/rules/menu_rules.h"
#include "ui/rules/premium_rules.h"
#include "ui/rules/share_links.h"

#include <QUrl>
#include <QVariantMap>

namespace {

QUrl linkOf(const QString &text)
{
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

UrlOpenerQml::UrlOpenerQml(UrlOpener &opener, QObject *parent) : QObject(parent), _opener(opener) {}

UrlOpenerQml *UrlOpenerQml::create(QQmlEngine *, QJSEngine *)
{
    return new UrlOpenerQml(UrlOpener::system());
}

bool UrlOpenerQml::open(const QString &url)
{
    const QUrl link = linkOf(url);
    if (!link.isValid())
        return false;
    try {
        return _opener.open(link);
    } catch (...) {
        // A link that fails to open leaves the screen as it was.
        return false;
    }
}

bool UrlOpenerQml::openOrFallBack(const QString &first, const QString &fallback)
{
    return _opener.openOrFallBack(linkOf(first), linkOf(fallback));
}

MenuScreenRules::MenuScreenRules(QObject *parent) : QObject(parent)
{
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &MenuScreenRules::changed);
    connect(&AppSettings::instance(), &AppSettings::changed, this, &MenuScreenRules::changed);
}

QString MenuScreenRules::channelUrl() const
{
    return AppConfig::channelUrl();
}

QString MenuScreenRules::storeUrl() const
{
    return AppConfig::storeUrl();
}

QString MenuScreenRules::shareCopiedKey() const
{
    return MenuRules::shareCopiedKey();
}

QString MenuScreenRules::languageValue() const
{
    return MenuRules::languageValue(AppSettings::instance().locale());
}

QString MenuScreenRules::themeValue() const
{
    return qtTrId(qPrintable(MenuRules::themeKey(AppSettings::instance().themeMode())));
}

QString MenuScreenRules::licensesLabel() const
{
    return MenuRules::licensesLabel(Localizer::instance().language());
}

QString MenuScreenRules::footer() const
{
    return MenuRules::footer(AppConfig::version());
}

QVariantList MenuScreenRules::languageOptions() const
{
    QVariantList list;
    for (const MenuRules::Option &o : MenuRules::languageOptions())
        list.append(QVariantMap{
            {QStringLiteral("value"), o.value}, {QStringLiteral("icon"), o.icon}, {QStringLiteral("label"), o.label}});
    return list;
}

QVariantList MenuScreenRules::themeOptions() const
{
    QVariantList list;
    for (const MenuRules::Option &o : MenuRules::themeOptions())
        list.append(QVariantMap{{QStringLiteral("value"), o.value.toInt()},
                                {QStringLiteral("icon"), o.icon},
                                {QStringLiteral("label"), qtTrId(qPrintable(o.label))}});
    return list;
}

QVariantList MenuScreenRules::shareTargets() const
{
    const QString channel = AppConfig::channelUrl();
    const auto target = [](const char *name, const char *icon, const QString &url) {
        return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("url"), url}};
    };
    return {target("Telegram", "send", ShareLinks::messengerShare(AppConfig::messengerWebHost(), channel)),
            target("Facebook", "facebook", ShareLinks::socialShare(AppConfig::socialWebHost(), channel)),
            target("WhatsApp", "chat", ShareLinks::chatShare(AppConfig::chatWebHost(), channel)),
            target("More", "more", QString())};
}

QString MenuScreenRules::plainShare() const
{
    return ShareLinks::plainShare(AppConfig::channelUrl());
}

QVariantList MenuScreenRules::plans() const
{
    QVariantList list;
    for (const DataPlan &plan : dataPlans()) {
        const QString message = PremiumRules::purchaseMessage(plan);
        list.append(
            QVariantMap{{QStringLiteral("length"), PremiumRules::planLength(plan)},
                        {QStringLiteral("price"), plan.price},
                        {QStringLiteral("details"), PremiumRules::planDetails(plan)},
                        {QStringLiteral("deepLink"), PremiumRules::purchaseDeepLink(AppConfig::salesHandle(), message)},
                        {QStringLiteral("webLink"), PremiumRules::purchaseWebLink(AppConfig::messengerWebHost(),
                                                                                  AppConfig::salesHandle(), message)}});
    }
    return list;
}

int MenuScreenRules::entranceDelay(int entry) const
{
    return PremiumRules::entranceDelayMs(entry);
}

QVariantList MenuScreenRules::perks() const
{
    QVariantList list;
    for (const PremiumRules::Perk &p : PremiumRules::perks())
        list.append(QVariantMap{{QStringLiteral("icon"), p.icon}, {QStringLiteral("text"), p.text}});
    return list;
}

QString MenuScreenRules::premiumFooter() const
{
    return PremiumRules::footerLine();
}
