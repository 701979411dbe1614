/*
 * Gives the menu and premium pages their links, labels and option lists, and opens links for them.
 * LinkOpener parses text into an address and hands it to the platform's opener. MenuScreenRules
 * builds most answers afresh from the configuration, the settings and the rules, but remembers the
 * language and theme values last shown, so that it can tell whether a settings change matters to
 * the rows.
 */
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

namespace {

// Strict mode makes a malformed address invalid instead of letting Qt repair it, so open() can
// refuse it.
QUrl linkOf(const QString &text)
{
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

LinkOpener::LinkOpener(UrlOpener &opener, QObject *parent) : QObject(parent), _opener(opener) {}

LinkOpener *LinkOpener::create(QQmlEngine *, QJSEngine *)
{
    // The object has no parent: the QML engine takes ownership of what a singleton's factory
    // returns.
    return new LinkOpener(UrlOpener::system());
}

bool LinkOpener::open(const QString &url)
{
    const QUrl link = linkOf(url);
    // An empty text also gives an invalid QUrl, so it returns false without reaching the opener.
    if (!link.isValid())
        return false;
    try {
        return _opener.open(link);
    } catch (...) {
        // A link that fails to open leaves the screen as it was.
        return false;
    }
}

bool LinkOpener::openOrFallBack(const QString &first, const QString &fallback)
{
    return _opener.openOrFallBack(linkOf(first), linkOf(fallback));
}

// Both values are filled before the signals are connected, so the first settings change is
// compared with real values and not with empty ones.
MenuScreenRules::MenuScreenRules(QObject *parent)
    : QObject(parent), _languageValue(languageValue()), _themeValue(themeValue())
{
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &MenuScreenRules::_languageChanged);
    connect(&AppSettings::instance(), &AppSettings::changed, this, &MenuScreenRules::_settingsChanged);
}

// The settings notify for any change: the rows notify only when what they show changed.
void MenuScreenRules::_settingsChanged()
{
    // When only the theme changes, the language value compares equal and just themeValueChanged is
    // sent. The new value is stored before the signal, so a handler that changes a setting again
    // is compared with the current one.
    if (const QString value = languageValue(); value != _languageValue) {
        _languageValue = value;
        Q_EMIT languageValueChanged();
    }
    if (const QString value = themeValue(); value != _themeValue) {
        _themeValue = value;
        Q_EMIT themeValueChanged();
    }
}

void MenuScreenRules::_languageChanged()
{
    // The theme's name is translated, so it can change with the language while the mode stays the
    // same. Storing it here keeps the next settings change from announcing it again.
    _themeValue = themeValue();
    Q_EMIT themeValueChanged();
    Q_EMIT languageChanged();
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
    // The rules return a translation key, not a text; qtTrId looks it up in the language installed
    // at the time of the call.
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

QList<ChoiceOption> MenuScreenRules::languageOptions() const
{
    QList<ChoiceOption> list;
    // These labels are shown as the rules give them, while the theme labels below go through
    // translation.
    for (const MenuRules::Option &o : MenuRules::languageOptions())
        list.append({o.value, o.icon, o.label});
    return list;
}

QList<ChoiceOption> MenuScreenRules::themeOptions() const
{
    QList<ChoiceOption> list;
    // The value becomes a number here; one that does not parse as a number would turn into 0.
    for (const MenuRules::Option &o : MenuRules::themeOptions())
        list.append({o.value.toInt(), o.icon, qtTrId(qPrintable(o.label))});
    return list;
}

QList<ShareTarget> MenuScreenRules::shareTargets() const
{
    const QString channel = AppConfig::channelUrl();
    // The first three targets share the same channel address. The last has an empty link, which
    // open() would refuse, so it needs handling of its own.
    return {
        {QStringLiteral("Telegram"), QStringLiteral("send"),
         ShareLinks::messengerShare(AppConfig::messengerWebHost(), channel)},
        {QStringLiteral("Facebook"), QStringLiteral("facebook"),
         ShareLinks::socialShare(AppConfig::socialWebHost(), channel)},
        {QStringLiteral("WhatsApp"), QStringLiteral("chat"), ShareLinks::chatShare(AppConfig::chatWebHost(), channel)},
        {QStringLiteral("More"), QStringLiteral("more"), QString()}};
}

QString MenuScreenRules::plainShare() const
{
    return ShareLinks::plainShare(AppConfig::channelUrl());
}

QList<PlanOffer> MenuScreenRules::plans() const
{
    QList<PlanOffer> list;
    for (const DataPlan &plan : dataPlans()) {
        // The message is built once per plan, so the deep link and the web link carry the same
        // text.
        const QString message = PremiumRules::purchaseMessage(plan);
        list.append({PremiumRules::planLength(plan), plan.price, PremiumRules::planDetails(plan),
                     PremiumRules::purchaseDeepLink(AppConfig::salesHandle(), message),
                     PremiumRules::purchaseWebLink(AppConfig::messengerWebHost(), AppConfig::salesHandle(), message)});
    }
    return list;
}

int MenuScreenRules::entranceDelay(int entry) const
{
    return PremiumRules::entranceDelayMs(entry);
}

QList<PremiumPerk> MenuScreenRules::perks() const
{
    QList<PremiumPerk> list;
    for (const PremiumRules::Perk &p : PremiumRules::perks())
        list.append({p.icon, p.text});
    return list;
}

QString MenuScreenRules::premiumFooter() const
{
    return PremiumRules::footerLine();
}
