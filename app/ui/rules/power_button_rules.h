#pragma once

#include "service/vpn_state.h"
#include "ui/view/orvik_palette.h"

#include <QColor>
#include <QList>

// The power button's numbers: the four loops, each state's colours and layer opacities with
// their fade times, the sizes of its layers for a diameter S, and the ripple, arc, glint and
// reflection geometry.
class PowerButtonRules
{
public:
    PowerButtonRules() = delete;

    static constexpr QRgb green = 0xFF30D18A;
    static constexpr QRgb amber = 0xFFF5B942;

    // Loops, running from the first display to disposal whatever the state.
    static constexpr int spinMs = 1100;
    static constexpr int breathMs = 2600; // 0 to 1 and back
    static constexpr int rippleMs = 2600;
    static constexpr int shineMs = 3200;

    // Fade times of the layers when the state changes.
    static constexpr int ringColorMs = 500; // eased out
    static constexpr int rippleFadeMs = 500;
    static constexpr int spinnerFadeMs = 300;
    static constexpr int glintFadeMs = 500;

    static constexpr double pressScale = 0.96;
    static constexpr double discShadowStrength = 1.4;
    static constexpr double glowOpacity = 0.28;
    static constexpr double glowBlur = 40;
    static constexpr double glowSpread = 2;
    static constexpr double breathSwell = 0.025;

    struct Look
    {
        QColor ring;
        double rippleOpacity = 0;
        double spinnerOpacity = 0;
        double glintOpacity = 0;
        bool glow = false;
        // The logo breathes and the reflection passes over it.
        bool logoAlive = false;
    };
    static Look look(VpnState state, const OrvikPalette &palette);
    static QColor ringColor(VpnState state, const OrvikPalette &palette);

    struct Geometry
    {
        double square = 0;      // the whole button: 1.1 × S
        double arcs = 0;        // ring, spinner and glint: S − 10
        double logo = 0;        // 0.86 × S, clipped to a circle
        double rippleInner = 0; // S / 2
        double rippleOuter = 0; // the square's edge
        bool operator==(const Geometry &) const = default;
    };
    static Geometry geometry(double s);

    // The logo's scale about its centre: 1 + 0.025 × breath while connected, else 1.
    static double logoScale(bool connected, double breath);

    struct Ring
    {
        double radius = 0;
        double opacity = 0; // of the ripple colour
    };
    // Ripple ring i (0 or 1) at loop position p in an area of width w around a disc of radius r.
    static Ring ripple(int i, double p, double w, double r);
    static constexpr double rippleStroke = 1.2;
    static constexpr int rippleCount = 2;

    // Arcs: drawn in the area inset by 1.5 on every side, stroke 3, round caps.
    static constexpr double arcInset = 1.5;
    static constexpr double arcStroke = 3;
    static constexpr double spinnerSweep = 1.3;   // × π
    static constexpr double spinnerFullAt = 0.65; // of a turn: the tail reaches full colour
    static constexpr double glintStroke = 3.2;
    static constexpr double glintSweep = 0.24; // × π
    static constexpr double glintFullAt = 0.12;
    static constexpr double glintOpacity = 0.95;

    struct Band
    {
        bool visible = false;
        double left = 0;
        double width = 0;
        double height = 0;
        // The band is turned by this many radians about the area's centre and filled enlarged by
        // `grow` on every side.
        double angle = -0.5;
        double grow = 0;
    };
    // The reflection across the logo at shine position p in an area w × h: it passes during the
    // first 45 % of each loop.
    static Band reflection(double p, double w, double h);
    static QList<double> reflectionStops() { return {0, 0.35, 0.5, 0.65, 1}; }
    static QList<double> reflectionOpacities() { return {0, 0.10, 0.32, 0.10, 0}; }

    static double easeInOutSine(double t);
};
