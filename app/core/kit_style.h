#pragma once

#include <QColor>
#include <QList>

#include <array>

// The numbers of the shared components that are not palette roles: the two soft shadows of a glass
// surface, the toast's shadow, outline and avatar colours, the press feedback, and the theme
// colours of the star field and the wordmark.
class KitStyle
{
public:
    struct Shadow
    {
        QColor color;
        double dx = 0, dy = 0;
        double blur = 0;   // blur radius as designers give it; see blurSigma
        double spread = 0; // grows (or, negative, shrinks) the shape before blurring
        bool operator==(const Shadow &) const = default;
    };

    struct StarPainter
    {
        QColor color;
        double starOpacity = 0;
        double lineOpacity = 0;
    };

    struct WordmarkColors
    {
        QColor base, end, highlight;
        double reflectionOpacity = 0;
    };

    static constexpr QRgb lightShadowTint = 0xFF2F6FBF;
    // Pressed content shrinks over this time; the dimming of a disabled control takes longer.
    static constexpr int pressMs = 140;
    static constexpr int dimMs = 200;
    static constexpr double dimmedOpacity = 0.55;
    static constexpr int shadowChangeMs = 250;
    static constexpr int backgroundChangeMs = 400;

    KitStyle() = delete;

    // The two shadows under a glass surface, each scaled in alpha by strength.
    static std::array<Shadow, 2> softShadow(bool dark, double strength = 1.0);
    static Shadow toastShadow();
    // Outline of outlined buttons and chips.
    static QColor headerOutline(bool dark);
    // The disc behind a server's flag.
    static QColor avatarDisc(bool dark);
    static StarPainter starPainter(bool dark);
    static WordmarkColors wordmarkColors(bool dark);

    // The Gaussian sigma of a blur radius: 0.57735 × radius + 0.5, none for no blur.
    static double blurSigma(double blur);
    // How far beyond the box the shadows reach, whole pixels: three sigmas past the spread and
    // the offset, so nothing visible is cut.
    static int shadowMargin(const QList<Shadow> &shadows);

    // Press feedback: the content's scale and the control's opacity.
    static double pressScale(bool enabled, bool pressed, double pressedScale);
    static double pressOpacity(bool enabled, bool dimWhenDisabled);

    // Keyboard focus that lands on a control outside a scrolled view scrolls it just far enough
    // to show the control with this much room: the view's new scroll offset, given the offset,
    // the view's height, the control's top and height in the view's content, and the content's
    // height. A control taller than the view shows its top.
    static constexpr double revealMargin = 12;
    static double revealOffset(double offset, double viewHeight, double itemTop, double itemHeight,
                               double contentHeight);
};
