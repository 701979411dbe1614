/*
 * Supplies the fixed dark and light palettes and blends two of them. OrvikPalette::of fills one
 * palette per brightness, and lerp goes through the roles, sending single colours to lerpColor and
 * gradients to lerpList, which calls lerpColor for each pair of stops. It keeps no state, so the
 * same input gives the same palette.
 */
#include "orvik_palette.h"

#include <algorithm>

namespace {

QColor argb(QRgb value)
{
    // fromRgba keeps the alpha in the top byte; QColor's own QRgb constructor would ignore it.
    return QColor::fromRgba(value);
}

// White or black drawn with the given opacity.
QColor withAlpha(QRgb value, double alpha)
{
    QColor c = QColor::fromRgba(value);
    c.setAlphaF(float(alpha));
    return c;
}

QList<QColor> lerpList(const QList<QColor> &a, const QList<QColor> &b, double t)
{
    QList<QColor> out;
    // Stops are paired by index and a longer list's extra ones are dropped. Palettes from of have
    // two stops per gradient, so none is lost there.
    const qsizetype n = std::min(a.size(), b.size());
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(OrvikPalette::lerpColor(a[i], b[i], t));
    return out;
}

} // namespace

OrvikPalette OrvikPalette::of(bool dark)
{
    OrvikPalette p;
    p.isDark = dark;
    if (dark) {
        p.text = argb(0xFFF5F5F7);
        p.subText = argb(0xFF8E8E96);
        p.accent = argb(0xFFF2F2F5);
        p.onAccent = argb(0xFF000000);
        p.accentGradient = {argb(0xFFFFFFFF), argb(0xFFDADBE0)};
        p.surface = argb(0xFF131316);
        p.sheet = argb(0xFF101013);
        p.border = withAlpha(0xFFFFFFFF, 0.07);
        p.divider = withAlpha(0xFFFFFFFF, 0.06);
        p.money = argb(0xFF3DDC97);
        p.featured = {argb(0xFF233154), argb(0xFF161E35)};
        p.background = {argb(0xFF000000), argb(0xFF060607)};
    } else {
        p.text = argb(0xFF0A1628);
        p.subText = argb(0xFF6A7A90);
        p.accent = argb(0xFF2F8CFF);
        p.onAccent = argb(0xFFFFFFFF);
        p.accentGradient = {argb(0xFF4AA3FF), argb(0xFF2F8CFF)};
        p.surface = argb(0xFFFFFFFF);
        p.sheet = argb(0xFFFFFFFF);
        p.border = argb(0xFFE3EBF5);
        p.divider = argb(0xFFEDF2F8);
        p.money = argb(0xFF13A05F);
        p.featured = {argb(0xFF4AA3FF), argb(0xFF2F7CFF)};
        p.background = {argb(0xFFFFFFFF), argb(0xFFF3F8FF)};
    }
    return p;
}

QColor OrvikPalette::lerpColor(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Adding 0.5 before int cuts the fraction rounds to nearest: 245 to 10 at t = 0.5 gives 127.5
    // + 0.5 = 128.
    const auto mix = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

OrvikPalette OrvikPalette::lerp(const OrvikPalette &a, const OrvikPalette &b, double t)
{
    // Both ends return the palette itself, so a finished transition equals its target exactly.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    // A role without a line below would be an invalid colour in mid-transition.
    OrvikPalette p;
    p.isDark = b.isDark;
    p.text = lerpColor(a.text, b.text, t);
    p.subText = lerpColor(a.subText, b.subText, t);
    p.accent = lerpColor(a.accent, b.accent, t);
    p.onAccent = lerpColor(a.onAccent, b.onAccent, t);
    p.accentGradient = lerpList(a.accentGradient, b.accentGradient, t);
    p.surface = lerpColor(a.surface, b.surface, t);
    p.sheet = lerpColor(a.sheet, b.sheet, t);
    p.border = lerpColor(a.border, b.border, t);
    p.divider = lerpColor(a.divider, b.divider, t);
    p.money = lerpColor(a.money, b.money, t);
    p.featured = lerpList(a.featured, b.featured, t);
    p.background = lerpList(a.background, b.background, t);
    return p;
}
