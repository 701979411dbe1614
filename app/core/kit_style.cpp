/*
 * Computes the colours, shadows, press feedback and focus scrolling of the shared components from
 * plain arguments, with no state kept between calls. Theme-dependent values branch on the dark
 * flag, and translucent ones go through one helper that bounds their alpha. The shadow margin is
 * built on the blur sigma, so a change to the sigma also changes the size of shadow pictures.
 */
#include "core/kit_style.h"

#include <algorithm>
#include <cmath>

namespace {

QColor withAlpha(QRgb rgb, double alpha)
{
    QColor c = QColor::fromRgb(rgb);
    // A strength that takes the product above 1 ends at full opacity.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

} // namespace

std::array<KitStyle::Shadow, 2> KitStyle::softShadow(bool dark, double strength)
{
    if (dark)
        return {Shadow{withAlpha(0xFF000000, 0.55 * strength), 0, 10, 28, 1},
                Shadow{withAlpha(0xFFFFFFFF, 0.025 * strength), 0, 0, 18, -2}};
    return {Shadow{withAlpha(lightShadowTint, 0.10 * strength), 0, 10, 30, 0},
            Shadow{withAlpha(lightShadowTint, 0.05 * strength), 0, 2, 6, 0}};
}

KitStyle::Shadow KitStyle::toastShadow()
{
    return {withAlpha(0xFF000000, 0.3), 0, 8, 24, 0};
}

QColor KitStyle::headerOutline(bool dark)
{
    return dark ? withAlpha(0xFFFFFFFF, 0.22) : withAlpha(0xFF0A1628, 0.16);
}

QColor KitStyle::avatarDisc(bool dark)
{
    return QColor::fromRgb(dark ? 0xFF1B1B1F : 0xFFF1F6FD);
}

KitStyle::StarPainter KitStyle::starPainter(bool dark)
{
    if (dark)
        return {QColor::fromRgb(0xFFFFFFFF), 0.32, 0.08};
    return {QColor::fromRgb(0xFF2F8CFF), 0.26, 0.075};
}

KitStyle::WordmarkColors KitStyle::wordmarkColors(bool dark)
{
    if (dark)
        return {QColor::fromRgb(0xFFD6D6DC), QColor::fromRgb(0xFF9A9AA3), QColor::fromRgb(0xFFFFFFFF), 0.22};
    return {QColor::fromRgb(0xFF0A1628), QColor::fromRgb(0xFF2F8CFF), QColor::fromRgb(0xFF8CC6FF), 0.16};
}

double KitStyle::blurSigma(double blur)
{
    // The added 0.5 applies only to a real blur, so a radius of 0 stays perfectly sharp. A radius
    // of 28 gives about 16.67.
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

int KitStyle::shadowMargin(const QList<Shadow> &shadows)
{
    double reach = 0;
    // The widest single shadow decides, and the same margin serves all four sides, so the larger
    // offset counts. A negative spread adds nothing. For the dark soft pair the first shadow
    // reaches 50.0 + 1 + 10, rounded up to 61; an empty list gives 0.
    for (const Shadow &s : shadows)
        reach =
            std::max(reach, 3 * blurSigma(s.blur) + std::max(0.0, s.spread) + std::max(std::abs(s.dx), std::abs(s.dy)));
    return int(std::ceil(reach));
}

double KitStyle::pressScale(bool enabled, bool pressed, double pressedScale)
{
    return enabled && pressed ? pressedScale : 1.0;
}

double KitStyle::pressOpacity(bool enabled, bool dimWhenDisabled)
{
    return !enabled && dimWhenDisabled ? dimmedOpacity : 1.0;
}

double KitStyle::revealOffset(double offset, double viewHeight, double itemTop, double itemHeight, double contentHeight)
{
    // Never negative, so content shorter than the view cannot scroll and the clamp below has valid
    // bounds.
    const double maxOffset = std::max(0.0, contentHeight - viewHeight);
    double wanted = offset;
    // The top wins when the control starts above the view or cannot fit with both margins.
    // Otherwise the bottom is aligned: at offset 0 in a view of 100, a control at 150 with height
    // 20 gives 150 + 20 + 12 - 100 = 82.
    if (itemTop - revealMargin < offset || itemHeight + 2 * revealMargin > viewHeight)
        wanted = itemTop - revealMargin;
    else if (itemTop + itemHeight + revealMargin > offset + viewHeight)
        wanted = itemTop + itemHeight + revealMargin - viewHeight;
    return std::clamp(wanted, 0.0, maxOffset);
}
