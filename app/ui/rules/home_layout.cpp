/*
 * Computes the home screen's sizes from the window's width and height, with no state of its own.
 * of() chooses the wide or the narrow set by width and fills in the values both layouts share. The
 * remaining functions answer single questions, and the wide columns build on each other: the right
 * one starts where the left one and the gap end.
 */
#include "ui/rules/home_layout.h"

#include <algorithm>

HomeLayout HomeLayout::of(double width, double height, bool freeSelected)
{
    HomeLayout l;
    l.wide = isWide(width);
    if (l.wide) {
        l.sidePadding = widePaddingSide;
        l.powerDiameter = widePowerDiameter(height);
        l.cardGap = wideCardGap(height);
    } else {
        l.sidePadding = narrowSidePadding(width);
        l.powerDiameter = narrowPowerDiameter(width, height, freeSelected);
        l.cardGap = narrowCardGap(height);
    }
    return l;
}

double HomeLayout::narrowSidePadding(double width)
{
    // 600 wide gives 40 on each side; 500 would give -10, so the minimum of 10 applies.
    return std::max((width - narrowPaddedMax) / 2, narrowMinSidePadding);
}

double HomeLayout::narrowPowerDiameter(double width, double height, bool freeSelected)
{
    // The free notice under the connect button needs 10 more.
    const double room = height - (freeSelected ? 510 : 500);
    // The floor comes last, so it wins even where the room is smaller than 150. A 400 × 750 window
    // without the free notice gives min(281.2, 250) = 250.
    return std::max(std::min(std::min(width - 20, 420.0) * 0.74, room), 150.0);
}

double HomeLayout::narrowFittedDiameter(double width, double height, bool freeSelected, double others)
{
    // Solves height = others + two minimum gaps + 1.1 × S for S: 700 high with others at 420 gives
    // 256 / 1.1, about 232.7.
    const double fits = (height - others - 2 * narrowMinFlexGap) / narrowPowerSquare;
    return std::max(std::min(narrowPowerDiameter(width, height, freeSelected), fits), 150.0);
}

double HomeLayout::narrowCardGap(double height)
{
    return std::clamp(0.012 * height, 10.0, 24.0);
}

double HomeLayout::narrowFlexGap(double height, double fixed)
{
    return std::max((height - fixed) / 2, narrowMinFlexGap);
}

double HomeLayout::widePowerDiameter(double height)
{
    return std::clamp(height - 250, 220.0, 440.0);
}

double HomeLayout::wideCardGap(double height)
{
    return std::clamp(0.05 * height, 16.0, 56.0);
}

HomeLayout::Span HomeLayout::wideContent(double width)
{
    const double inner = std::max(std::min(width, wideContentMax) - 2 * widePaddingSide, 0.0);
    // 1400 wide gives 1080 - 64 = 1016, starting at x = 192.
    return {(width - inner) / 2, inner};
}

HomeLayout::Span HomeLayout::wideLeftColumn(double width)
{
    const Span content = wideContent(width);
    const double flexible = std::max(content.width - wideColumnGap, 0.0);
    // The multiplication comes first and in double; 5 / 9 on its own would be an integer division
    // and give 0.
    return {content.x, flexible * wideLeftFlex / (wideLeftFlex + wideRightFlex)};
}

HomeLayout::Span HomeLayout::wideRightColumn(double width)
{
    const Span content = wideContent(width);
    const Span left = wideLeftColumn(width);
    const double x = left.x + left.width + wideColumnGap;
    return {x, std::max(content.x + content.width - x, 0.0)};
}

HomeLayout::Span HomeLayout::messageLane(double width)
{
    return isWide(width) ? wideRightColumn(width) : Span{};
}

const QList<HomeLayout::Item> &HomeLayout::narrowItems()
{
    static const QList<Item> items{
        {QStringLiteral("topBar"), 0, true},       {QStringLiteral("banner"), 80, true},
        {QStringLiteral("gap"), -1, false},        {QStringLiteral("powerButton"), 140, false},
        {QStringLiteral("status"), 200, true},     {QStringLiteral("connectPill"), 260, true},
        {QStringLiteral("freeNotice"), -1, false}, {QStringLiteral("gap"), -1, false},
        {QStringLiteral("statsCard"), 320, true},  {QStringLiteral("cardGap"), -1, false},
        {QStringLiteral("serverCard"), 380, true},
    };
    return items;
}

int HomeLayout::entranceDelay(const QString &name)
{
    // The name "gap" occurs twice, but both entries have -1, so stopping at the first match is
    // enough.
    for (const Item &item : narrowItems())
        if (item.name == name)
            return item.delayMs;
    return -1;
}
