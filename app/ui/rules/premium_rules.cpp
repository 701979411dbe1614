/*
 * Builds the premium page's plan texts, the purchase message with its two Telegram links, and the
 * page's fixed lines. The message from purchaseMessage is meant to be passed to either link
 * method, which encodes it; encoding it beforehand would encode it twice.
 */
#include "premium_rules.h"

#include "core/uri_component.h"

QString PremiumRules::planLength(const DataPlan &plan)
{
    const int m = plan.months();
    // Only exactly 1 takes the singular; 0 reads as months.
    return QString::number(m) + QLatin1Char(' ') + (m == 1 ? qtTrId("month") : qtTrId("months"));
}

QString PremiumRules::planDetails(const DataPlan &plan)
{
    return qtTrId("unlimitedData") + QStringLiteral("  \u00b7  ") + QString::number(plan.devices) + QLatin1Char(' ') +
           qtTrId("device");
}

QString PremiumRules::purchaseMessage(const DataPlan &plan)
{
    const int m = plan.months();
    return QStringLiteral("Hi! I want to buy ORVIK VPN %1 (%2 month%3 / unlimited data / %4 device - %5).")
        .arg(plan.name, QString::number(m), m == 1 ? QString() : QStringLiteral("s"), QString::number(plan.devices),
             plan.price);
}

QString PremiumRules::purchaseDeepLink(const QString &handle, const QString &message)
{
    // A valid handle (letters, digits, underscores) is unchanged by the encoding.
    return QStringLiteral("tg://resolve?domain=") + encodeUriComponent(handle) + QStringLiteral("&text=") +
           encodeUriComponent(message);
}

QString PremiumRules::purchaseWebLink(const QString &webHost, const QString &handle, const QString &message)
{
    // The host is inserted as given, so it must come without scheme or slash.
    return QStringLiteral("https://") + webHost + QLatin1Char('/') + encodeUriComponent(handle) +
           QStringLiteral("?text=") + encodeUriComponent(message);
}

int PremiumRules::entranceDelayMs(int entry)
{
    // Entries count from 0 and follow each other by 70 ms: entry 0 waits 70 ms, entry 3 waits 280
    // ms.
    return 70 * (entry + 1);
}

QList<PremiumRules::Perk> PremiumRules::perks()
{
    return {{QStringLiteral("bolt"), QStringLiteral("High speed")},
            {QStringLiteral("lock"), QStringLiteral("Encrypted")},
            {QStringLiteral("infinity"), QStringLiteral("Unlimited data")},
            {QStringLiteral("block"), QStringLiteral("No ads")}};
}

QString PremiumRules::footerLine()
{
    return QStringLiteral("Secure payment via Telegram \u00b7 Fast activation");
}
