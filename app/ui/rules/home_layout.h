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
    static double narrowCardGap(double height);
    static double widePowerDiameter(double height);
    static double wideCardGap(double height);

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
