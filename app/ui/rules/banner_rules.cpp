/*
 * Picks the home screen's banner and works out its content as a plain Banner value, without
 * drawing anything. choose() settles the kind; planBanner(), keyBanner() and freeBanner() then
 * fill in the fields that kind uses and leave the rest at their defaults. keyBanner() only gathers
 * the inputs from the key's name and the usage store, and keyBannerOf() does the arithmetic on
 * them. Time, palette and formatting come in as arguments, so no call depends on an earlier one.
 */
#include "ui/rules/banner_rules.h"

#include "service/plan_rules.h"
#include "service/server_traits.h"
#include "store/usage_store.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// quotaOf() multiplies by this and keyBannerOf() divides by it, so a name that says 50 is shown as
// 50 again. Both must use the same unit.
constexpr double bytesPerGb = 1024.0 * 1024.0 * 1024.0;
// A key whose name gives no period is counted over a period longer than any key lasts.
constexpr int keyWithoutPeriodDays = 36500;

QString infinity()
{
    return QStringLiteral(u"∞");
}

QString quotaText(const QString &gigabytes)
{
    return QStringLiteral("/ ") + gigabytes + QStringLiteral(" GB");
}

QString endsOn(const QString &date)
{
    return qtTrId("endsOn") + QStringLiteral("  ") + date;
}

} // namespace

BannerRules::Kind BannerRules::choose(const Subscription *activeSubscription, const VpnConfig *selected)
{
    // An active subscription wins over whatever server is selected.
    if (activeSubscription)
        return Kind::plan;
    const ServerTraits traits = ServerTraits::of(selected);
    // Tested before own, so a server with both traits gets the free banner.
    if (traits.free)
        return Kind::free;
    if (traits.own)
        return Kind::key;
    return Kind::add;
}

BannerRules::Banner BannerRules::planBanner(const Subscription &s, const QDateTime &now, const OrvikPalette &palette,
                                            const Formats &formats)
{
    Banner b;
    b.kind = Kind::plan;
    // Zero and negative totals both mean no quota.
    const bool unlimited = s.total < 1;
    b.chipTitle = PlanRules::planFor(s) ? QStringLiteral("PREMIUM") : s.name.toUpper();
    b.chipColor = unlimited ? gold(palette.isDark) : palette.accent;
    b.chipIcon = unlimited ? ChipIcon::premium : ChipIcon::bolt;
    b.titleColor = unlimited ? gold(palette.isDark) : palette.text;
    b.borderColor = border(palette.isDark);

    const Days d = days(s, now);
    if (d.shown) {
        b.daysText = d.text;
        // The colour follows the same flag for an expired plan and for one about to expire.
        b.daysColor = d.warning ? QColor::fromRgba(warningRed) : palette.subText;
    }

    b.figure = unlimited ? infinity() : formats.gb(s.remaining());
    b.figureIsNumber = !unlimited;
    b.figureColor = palette.text;
    b.quotaText = unlimited ? qtTrId("unlimited") : quotaText(formats.gb(s.total));
    b.periodText = s.expire ? endsOn(formats.date(s.expire->date())) : qtTrId("startsOnFirstUse");

    b.hasBar = !unlimited;
    // quotaBarColor() is asked only when there is a real total; with a total of 0, used() >= total
    // would hold even for an unused plan and turn the bar red.
    if (b.hasBar) {
        b.barValue = 1 - s.usedFraction();
        b.barColor = quotaBarColor(s, now, palette);
        b.barAnimated = true;
    }
    return b;
}

BannerRules::Banner BannerRules::keyBanner(const VpnConfig &c, const UsageStore &usage, const QDateTime &now,
                                           const OrvikPalette &palette, const Formats &formats)
{
    const std::optional<int> periodDays = PlanRules::daysFromName(c.name);
    const qint64 used = usage.usedBytes(c.id, periodDays.value_or(keyWithoutPeriodDays), now);
    const std::optional<QDateTime> start =
        periodDays ? usage.startOf(c.id, *periodDays, now) : std::optional<QDateTime>();
    return keyBannerOf(PlanRules::planFromName(c.name), periodDays, used, start, palette, formats);
}

BannerRules::Banner BannerRules::keyBannerOf(const std::optional<DataPlan> &plan, std::optional<int> periodDays,
                                             qint64 used, const std::optional<QDateTime> &start,
                                             const OrvikPalette &palette, const Formats &formats)
{
    Banner b;
    b.kind = Kind::key;
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // A plan whose data text holds no digit is an unlimited one. No plan at all is a third case:
    // it shows ∞ as well, but keeps the accent colour and the bolt icon.
    const bool unlimited = plan && !plan->data.contains(digit);
    const std::optional<qint64> quotaFound = plan ? quotaOf(plan->data) : std::nullopt;
    // Kept apart from the value, because a quota of 0 is a real quota and not a missing one.
    const bool hasQuota = quotaFound.has_value();
    const qint64 quota = quotaFound.value_or(0);

    double fraction = 0;
    qint64 remaining = 0;
    if (hasQuota) {
        // Usage can run past the quota; the figure then stays at 0 instead of going negative.
        remaining = std::max<qint64>(quota - used, 0);
        // A quota of nothing is used up from the start.
        fraction = quota > 0 ? std::clamp(double(used) / double(quota), 0.0, 1.0) : 1.0;
    }
    // Strictly above: with 10 GB, 9 GB used is not yet low, while 9.5 GB is, leaving 0.5 GB and a
    // bar value of 0.05.
    const bool low = hasQuota && fraction > 0.9;

    // The end is the start plus whole 24-hour days: 30 days from 1 March at noon give 31 March.
    // The product is taken in 64 bits, since a 32-bit one would overflow from 24856 days.
    if (periodDays)
        b.periodText = start ? endsOn(formats.date(start->addSecs(qint64(*periodDays) * 24 * 3600).date()))
                             : qtTrId("startsOnFirstUse");

    b.chipColor = unlimited ? gold(palette.isDark) : palette.accent;
    b.chipIcon = unlimited ? ChipIcon::premium : ChipIcon::bolt;
    b.chipTitle = plan ? QStringLiteral("PREMIUM") : QStringLiteral("ORVIK VPN");
    b.titleColor = unlimited ? gold(palette.isDark) : palette.text;
    b.borderColor = border(palette.isDark);

    // Depends on hasQuota and not on unlimited, so a key without a plan gets ∞ too.
    b.figure = hasQuota ? formats.gb(remaining) : infinity();
    b.figureIsNumber = hasQuota;
    b.figureColor = low ? QColor::fromRgba(warningRed) : palette.text;
    b.quotaText = hasQuota ? quotaText(QString::number(double(quota) / bytesPerGb, 'f', 0)) : qtTrId("unlimited");

    b.hasBar = hasQuota;
    if (b.hasBar) {
        b.barValue = 1 - fraction;
        b.barColor = low ? QColor::fromRgba(warningRed) : palette.money;
    }
    return b;
}

BannerRules::Banner BannerRules::freeBanner(const QString &language, const OrvikPalette &palette)
{
    Banner b;
    b.kind = Kind::free;
    b.chipTitle = qtTrId("freeBadge").toUpper();
    b.chipColor = palette.accent;
    b.titleColor = palette.text;
    // This local hides the border() function inside this method; the free banner has a gold
    // outline in place of the shared one.
    QColor border = gold(palette.isDark);
    border.setAlphaF(0.40f);
    b.borderColor = border;
    // The banner's own text, not one of the translated keys.
    b.body = language == QLatin1String("my")
                 ? QStringLiteral(u"ချိတ်ဆက်မှုတစ်ကြိမ်လျှင် ၃၀ မိနစ်။ အချိန်ကုန်လျှင် အလိုအလျောက် ပြတ်ပါမည်။ "
                                  u"ဒေတာအကန့်အသတ်မရှိ အသုံးပြုရန် Premium သို့ အဆင့်မြှင့်ပါ။")
                 : QStringLiteral("30 minutes per connection. It disconnects automatically when the time ends. "
                                  "Upgrade to Premium for unlimited data.");
    return b;
}

BannerRules::Days BannerRules::days(const Subscription &s, const QDateTime &now)
{
    const std::optional<int> left = s.daysLeft(now);
    if (!left)
        return {};
    // Checked before the count is written, so an expired plan never shows a number of days.
    if (s.isExpired(now))
        return {true, qtTrId("expired"), true};
    return {true, QString::number(*left) + QLatin1Char(' ') + qtTrId("daysLeft"), *left <= 3};
}

bool BannerRules::quotaBarWarning(const Subscription &s, const QDateTime &now)
{
    // Expects a total of at least 1, which planBanner() ensures.
    return s.isExpired(now) || s.used() >= s.total || s.usedFraction() > 0.9;
}

QColor BannerRules::quotaBarColor(const Subscription &s, const QDateTime &now, const OrvikPalette &palette)
{
    return quotaBarWarning(s, now) ? QColor::fromRgba(warningRed) : palette.money;
}

std::optional<qint64> BannerRules::quotaOf(const QString &planData)
{
    static const QRegularExpression number(QStringLiteral("[\\d.]+"));
    const QRegularExpressionMatch match = number.match(planData);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double gigabytes = match.captured().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return qint64(gigabytes * bytesPerGb);
}

QColor BannerRules::gold(bool dark)
{
    return QColor::fromRgba(dark ? 0xFFFFD66B : 0xFFE0A100);
}

QColor BannerRules::fill(bool dark)
{
    QColor c = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF2F8CFF);
    c.setAlphaF(dark ? 0.045f : 0.07f);
    return c;
}

QColor BannerRules::border(bool dark)
{
    QColor c = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF2F8CFF);
    c.setAlphaF(dark ? 0.10f : 0.20f);
    return c;
}

BannerRules::Shine BannerRules::shine(double t, bool dark)
{
    // Stretches the first 45 % of the loop to 0 to 1; from there on the default Shine, which is
    // not visible, is returned.
    const double v = std::min(t / 0.45, 1.0);
    if (v >= 1)
        return {};
    // Moves the band's centre from -1.6 to 1.6, so it enters and leaves beyond the card's edges at
    // -1 and 1. At t = 0.225, v is 0.5 and the centre is at 0.
    const double x = 3.2 * v - 1.6;
    return {true, QPointF(x - 0.5, -1), QPointF(x + 0.5, 1), dark ? 0.10 : 0.55};
}

double BannerRules::bodyLineStep(const QString &language, double naturalSpacing)
{
    // 1.4 × 12.5 gives 17.5 px. A Burmese font with a natural spacing of 24 gets 24, one with 15
    // still gets 17.5.
    const double step = bodyLineHeight * bodyPixelSize;
    return language == QLatin1String("my") ? std::max(step, naturalSpacing) : step;
}
