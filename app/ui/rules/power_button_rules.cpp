/*
 * Works out how the power button looks in each connection state and where its moving layers stand
 * at a given loop position. The caller supplies the state and the positions, from 0 to 1; nothing
 * is stored here, so each frame can be computed on its own.
 */
#include "ui/rules/power_button_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PowerButtonRules::Look PowerButtonRules::look(VpnState state, const OrvikPalette &palette)
{
    Look l;
    l.ring = ringColor(state, palette);
    const bool connected = state == VpnState::connected;
    const bool busy = state == VpnState::connecting || state == VpnState::disconnecting;
    l.rippleOpacity = connected ? 1 : 0;
    l.spinnerOpacity = busy ? 1 : 0;
    l.glintOpacity = connected ? 1 : 0;
    l.glow = connected;
    l.logoAlive = connected;
    return l;
}

QColor PowerButtonRules::ringColor(VpnState state, const OrvikPalette &palette)
{
    switch (state) {
    case VpnState::disconnected: {
        QColor c = palette.subText;
        // Scales the palette colour's own alpha instead of replacing it, so a translucent colour
        // becomes fainter still.
        c.setAlphaF(c.alphaF() * 0.35f);
        return c;
    }
    case VpnState::connecting:
    case VpnState::disconnecting:
        return QColor::fromRgba(amber);
    case VpnState::connected:
        return QColor::fromRgba(green);
    }
    return {};
}

PowerButtonRules::Geometry PowerButtonRules::geometry(double s)
{
    return {1.1 * s, s - 10, 0.86 * s, s / 2, 1.1 * s / 2};
}

double PowerButtonRules::logoScale(bool connected, double breath)
{
    return connected ? 1 + breathSwell * breath : 1.0;
}

PowerButtonRules::Ring PowerButtonRules::ripple(int i, double p, double w, double r)
{
    // The rings run half a loop apart, and fmod wraps the sum: ring 1 at p = 0.75 gives t = 0.25.
    // As t grows, the radius goes from r to w / 2 while the opacity falls from 0.35 to 0.
    const double t = std::fmod(double(i) / 2 + p, 1.0);
    return {r + t * (w / 2 - r), (1 - t) * 0.35};
}

PowerButtonRules::Band PowerButtonRules::reflection(double p, double w, double h)
{
    const double v = std::clamp(p / 0.45, 0.0, 1.0);
    // Both ends are excluded, so the band is hidden at p = 0 and from p = 0.45 until the loop
    // starts again.
    if (!(v > 0 && v < 1))
        return {};
    const double e = easeInOutSine(v);
    // The left edge travels from -0.95 w to 1.25 w, so the band starts and ends outside the area.
    // At p = 0.225, e is 0.5 and the edge is at 0.15 w, which centres the 0.7 w band.
    return {true, w * (2.2 * e - 0.95), 0.7 * w, h, -0.5, 0.3 * h};
}

double PowerButtonRules::easeInOutSine(double t)
{
    return -(std::cos(std::numbers::pi * t) - 1) / 2;
}
