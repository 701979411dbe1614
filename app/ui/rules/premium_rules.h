#pragma once

#include "models/data_plan.h"

#include <QList>
#include <QString>

// The premium screen's texts and the purchase links. A purchase happens in a messenger chat with
// the sales account: the client opens that chat with a ready-made message.
class PremiumRules
{
public:
    PremiumRules() = delete;

    // "1 month", "2 months": the plan's whole months in the current language.
    static QString planLength(const DataPlan &plan);
    // "Unlimited data  ·  1 device": the singular device word for every count.
    static QString planDetails(const DataPlan &plan);

    // In English whatever the language: "Hi! I want to buy ORVIK VPN Premium (1 month /
    // unlimited data / 1 device - 4,000 Ks)."
    static QString purchaseMessage(const DataPlan &plan);
    // The messenger's own link to a chat with `handle` and the message typed in.
    static QString purchaseDeepLink(const QString &handle, const QString &message);
    // The same chat on the messenger's web host, for when the messenger is not installed.
    static QString purchaseWebLink(const QString &webHost, const QString &handle, const QString &message);

    // The appearance delay of the page's n-th entry (0 first): 70 ms, then 70 ms more each.
    static int entranceDelayMs(int entry);

    struct Perk
    {
        QString icon;
        QString text;
        bool operator==(const Perk &) const = default;
    };
    // Fixed, in English in every language.
    static QList<Perk> perks();
    static QString footerLine();
};
