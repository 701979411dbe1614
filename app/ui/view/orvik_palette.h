#pragma once

#include <QColor>
#include <QList>

// The palette: one colour (or gradient) per role, for one brightness. Screens and components take
// their colours from here instead of choosing light or dark values of their own.
struct OrvikPalette
{
    bool isDark = true;
    QColor text;
    QColor subText;
    QColor accent;
    QColor onAccent;
    QList<QColor> accentGradient;
    QColor surface;
    QColor sheet;
    QColor border;
    QColor divider;
    QColor money;
    QList<QColor> featured;
    // Top to bottom, behind every screen.
    QList<QColor> background;

    static OrvikPalette of(bool dark);
    // Channel-wise interpolation from a to b, t in [0, 1]; isDark is b's once t > 0.
    static OrvikPalette lerp(const OrvikPalette &a, const OrvikPalette &b, double t);
    static QColor lerpColor(const QColor &a, const QColor &b, double t);

    bool operator==(const OrvikPalette &) const = default;
};
