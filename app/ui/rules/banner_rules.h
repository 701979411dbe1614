#pragma once

#include "models/data_plan.h"
#include "models/subscription.h"
#include "models/vpn_config.h"
#include "ui/view/orvik_palette.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class UsageStore;

// The home screen's plan banner: which one shows (a plan subscription, the free server, a bought
// key on the service's own servers, or the card that invites to add a server) and what each one
// says, with its colours and its quota bar.
class BannerRules
{
public:
    BannerRules() = delete;

    enum class Kind { plan, free, key, add };
    enum class ChipIcon { none, premium, bolt };

    static constexpr QRgb warningRed = 0xFFFF5A5F;
    // The plan banner's quota bar grows to its value over this long, eased out.
    static constexpr int barGrowMs = 900;
    static constexpr int shinePeriodMs = 3600;

    // The gigabyte and date texts, as the formatting helpers write them.
    struct Formats
    {
        std::function<QString(qint64 bytes)> gb;
        std::function<QString(const QDate &date)> date;
    };

    struct Banner
    {
        Kind kind = Kind::add;
        QString chipTitle; // upper case
        QColor chipColor;
        ChipIcon chipIcon = ChipIcon::none;
        QColor titleColor;
        QColor borderColor;
        // Plan banner: the days left after the chip ("Expired" or "<n> days left"); empty for
        // none.
        QString daysText;
        QColor daysColor;
        // Plan and key banners: the big figure (a number or "∞"), the quota text after it and
        // the period text on the right (empty for none).
        QString figure;
        bool figureIsNumber = false; // weight 800; "∞" has weight 500
        QColor figureColor;
        QString quotaText;
        QString periodText;
        bool hasBar = false;
        double barValue = 0; // the share still available
        QColor barColor;
        bool barAnimated = false;
        // Free banner: the line under the chip.
        QString body;
    };

    static Kind choose(const Subscription *activeSubscription, const VpnConfig *selected);

    static Banner planBanner(const Subscription &s, const QDateTime &now, const OrvikPalette &palette,
                             const Formats &formats);
    static Banner keyBanner(const VpnConfig &c, const UsageStore &usage, const QDateTime &now,
                            const OrvikPalette &palette, const Formats &formats);
    // The key banner from its parts: the plan and the period the name gives, the data used in
    // the current period and the period's start (none: not started).
    static Banner keyBannerOf(const std::optional<DataPlan> &plan, std::optional<int> periodDays, qint64 used,
                              const std::optional<QDateTime> &start, const OrvikPalette &palette,
                              const Formats &formats);
    // `language`: the current language code ("my" for Burmese).
    static Banner freeBanner(const QString &language, const OrvikPalette &palette);
    // The free banner's text: 12.5 px with lines 1.4 × its size apart.
    static constexpr double bodyPixelSize = 12.5;
    static constexpr double bodyLineHeight = 1.4;
    // The distance between the free banner's text lines, in px, for a font whose own line
    // spacing at the body's size is `naturalSpacing`. English lines sit 1.4 × the size apart;
    // Burmese stacks its vowels and medials far above and below the line, so its lines are never
    // closer than the font's own spacing, or they would run into each other.
    static double bodyLineStep(const QString &language, double naturalSpacing);

    // The plan banner's days text: none without an expiry; "Expired" once expired, else the days
    // left and "days left", warning red from 3 days left down.
    struct Days
    {
        bool shown = false;
        QString text;
        bool warning = false;
    };
    static Days days(const Subscription &s, const QDateTime &now);

    // The plan banner's quota bar turns warning red when the plan has expired, the quota is used
    // up, or more than 90 % of it is used.
    static bool quotaBarWarning(const Subscription &s, const QDateTime &now);
    static QColor quotaBarColor(const Subscription &s, const QDateTime &now, const OrvikPalette &palette);

    // The key banner's quota in bytes: the first number in the plan's data text, in gigabytes.
    static std::optional<qint64> quotaOf(const QString &planData);

    static QColor gold(bool dark);
    static QColor fill(bool dark);
    static QColor border(bool dark);

    // The light band across the plan banner, at loop position t (0 to 1): seen in the first 45 %
    // of each loop; a gradient from `from` to `to` in the card's alignment coordinates (−1 to 1).
    struct Shine
    {
        bool visible = false;
        QPointF from;
        QPointF to;
        double alpha = 0; // white at this opacity at the band's middle (stop 0.5)
    };
    static Shine shine(double t, bool dark);
    // The band's stops: transparent at 0.38, the band's white at 0.5, transparent at 0.62.
    static constexpr double shineStops[3] = {0.38, 0.5, 0.62};
};
