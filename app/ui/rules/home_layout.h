#pragma once

#include <QList>
#include <QString>

// The home screen's two layouts and their sizes, from the width W and height H inside the
// window's safe area. From 880 wide the screen shows two columns; below that one centred column.
class HomeLayout
{
public:
    static constexpr double wideFrom = 880;

    // Narrow: side padding max((W − 520) / 2, 10), so the column is min(W − 20, 520) wide.
    static constexpr double narrowPaddedMax = 520;
    static constexpr double narrowMinSidePadding = 10;
    // Items rise this far into place as they fade in (the power button only fades).
    static constexpr double entranceRisePx = 18;
    static constexpr double freeNoticeHeight = 18;

    // Wide: content at most 1080 wide, two columns (flex 5 and 4) 32 apart.
    static constexpr double wideContentMax = 1080;
    static constexpr double widePaddingSide = 32;
    static constexpr double widePaddingTop = 14;
    static constexpr double widePaddingBottom = 20;
    static constexpr int wideLeftFlex = 5;
    static constexpr int wideRightFlex = 4;
    static constexpr double wideColumnGap = 32;
    static constexpr double wideStatusToPill = 16;
    static constexpr double widePillToNotice = 12;
    // The top bar is as high as its tallest control, the 39 px premium badge and menu button (the
    // wordmark with its reflection is 23 × 1.38 ≈ 32 high).
    static constexpr double topBarHeight = 39;
    // Message bars keep this far from the window's bottom edge.
    static constexpr double messageBarBottom = 10;

    bool wide = false;
    // Narrow: padding left and right of the column; wide: 32.
    double sidePadding = 0;
    // The power button's diameter S.
    double powerDiameter = 0;
    // Narrow: between the statistics card and the server card; wide: between the right column's
    // cards.
    double cardGap = 0;

    static HomeLayout of(double width, double height, bool freeSelected);

    static bool isWide(double width) { return width >= wideFrom; }
    static double narrowSidePadding(double width);
    // max(min(min(W − 20, 420) × 0.74, H − 500), 150); H − 510 with a free server selected.
    static double narrowPowerDiameter(double width, double height, bool freeSelected);
    // The diameter the narrow column shows: S as above, made smaller where the other items are
    // taller than the 500 (510) the formula leaves them, so that the column fits the window with
    // both flexible gaps at their minimum instead of scrolling; never below 150. `others`: the
    // height of everything in the column but the button and the two flexible gaps; the button
    // takes a square of `narrowPowerSquare` × S.
    static constexpr double narrowPowerSquare = 1.1;
    static double narrowFittedDiameter(double width, double height, bool freeSelected, double others);
    static double narrowCardGap(double height);
    // The narrow column's own padding above the top bar and below the server card.
    static constexpr double narrowTopPadding = 6;
    static constexpr double narrowBottomPadding = 14;
    // Each of the two flexible gaps takes half the height the items leave free (`fixed`: the
    // items and paddings), but never less than this, so that a short window scrolls instead of
    // pressing the cards against the power button.
    static constexpr double narrowMinFlexGap = 12;
    static double narrowFlexGap(double height, double fixed);
    static double widePowerDiameter(double height);
    static double wideCardGap(double height);

    // The wide layout's columns across a window W wide: the content is min(W, 1080) less the
    // padding on both sides, centred; the left column takes 5/9 of it less the gap, the right
    // column the rest. x is from the window's left edge.
    struct Span
    {
        double x = 0;
        double width = 0;
        bool operator==(const Span &) const = default;
    };
    static Span wideContent(double width);
    static Span wideLeftColumn(double width);
    static Span wideRightColumn(double width);
    // Where message bars run across the window: in the wide layout under the right column, whose
    // cards leave its bottom free, so that a bar never covers the power button or the connect
    // pill in the left one; in the narrow layout the standard full width (an empty span).
    static Span messageLane(double width);

    // The narrow layout's items, top to bottom, with their entrance delays (none: -1).
    struct Item
    {
        QString name;
        int delayMs = -1;
        bool rises = true;
        bool operator==(const Item &) const = default;
    };
    static const QList<Item> &narrowItems();
    // The entrance delay of a named narrow item; -1 for an item without an entrance.
    static int entranceDelay(const QString &name);

    bool operator==(const HomeLayout &) const = default;
};
