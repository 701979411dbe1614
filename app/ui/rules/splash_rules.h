#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The numbers of the first screen: the intro's segments, the welcome word's letters and sheen,
// the breathing glow, the loading dots, the exit, and when the screen may lead on.
class SplashRules
{
public:
    SplashRules() = delete;

    static constexpr int introMs = 2000;
    static constexpr int loopMs = 2400;
    static constexpr int exitMs = 450;
    // The screen stays at least this long, however fast start-up is.
    static constexpr int minimumMs = 2600;
    // The home screen fades in over this long while it replaces the splash screen.
    static constexpr int handOverMs = 600;
    static constexpr int consentFadeMs = 400;
    static constexpr int consentSlideMs = 450;
    // The consent panel starts this share of its own height below its place.
    static constexpr double consentSlideFrom = 0.3;
    static constexpr int dotCount = 3;
    // The glow's diameter at the low and the high of its breath.
    static constexpr double glowSmallest = 340;
    static constexpr double glowLargest = 380;

    // The ease-out-cubic progress of the part [a, b] of the intro; 0 before a, 1 after b.
    static double seg(double intro, double a, double b);

    // The user-perceived characters of a text, so that a letter and its combining marks (a
    // Burmese consonant with its medials, vowel signs and stacked consonant) stay in one piece.
    static QStringList letters(const QString &word);

    struct Letter
    {
        double start = 0;   // where the letter's part of the intro begins
        double opacity = 0; // also its progress s
        double dropPx = 0;  // how far below its place it is drawn
        double blur = 0;    // the Gaussian blur's deviation, both directions
    };
    // Letter `index` of `count`: its part starts at index / max(count, 1) × 0.35 + 0.05 and lasts
    // 0.22.
    static Letter letter(int index, int count, double intro);

    // The sheen's position s: -1 (all B) until the intro reaches 0.55, then loop × 1.8 − 0.4.
    static double sheenPosition(double intro, double loop);
    // The five gradient stops for position s: 0, s − 0.15, s, s + 0.15, 1, each within [0, 1].
    static QList<double> sheenStops(double s);
    // The colours at those stops: A, A, H, B, B.
    static QList<QColor> sheenColors(bool dark);

    // The screen's own colour c: white on dark, blue on light.
    static QColor themeColor(bool dark);
    // The glow breathes between its smallest and largest once per loop.
    static double glowDiameter(double loop);
    // The glow's centre opacity, growing in with the first part of the intro.
    static double glowOpacity(bool dark, double intro);

    static double hairlineWidth(double intro);
    static double subtitleOpacity(double intro);
    static double subtitleDropPx(double intro);
    static double taglineOpacity(double intro);

    // While leaving (exit from 0 to 1) the centre block rises and fades out, eased in.
    static double exitRisePx(double exit);
    static double exitOpacity(double exit);

    // Dot `index` of three: a wave through the dots once per loop.
    static double dotOpacity(int index, double loop);
    // The row of dots: gone while the consent panel shows, else fading in late in the intro and
    // out with the exit.
    static double dotsOpacity(double intro, double exit, bool consentShown);

    // The tagline under the welcome word for a locale: its language code after the standard
    // mapping of deprecated codes, Burmese for "my", English for every other language.
    static QString tagline(const QString &locale);
    // The spaced-out lines under the welcome word: `spacing` between letters, except in Burmese,
    // whose vowel signs and medials would be pulled away from their consonants.
    static double letterSpacing(const QString &locale, double spacing);

    // The consent line is shrunk to the width rather than wrapped, but never below this scale: a
    // language whose line is much longer (Burmese on a phone-wide window) wraps at full size.
    static constexpr double consentMinScale = 0.85;
    struct LineFit
    {
        double scale = 1;
        bool wrap = false;
    };
    static LineFit consentLine(double naturalWidth, double availableWidth);

    // What the screen does once start-up and the minimum time are both over.
    enum class Next { wait, goHome, showConsent };
    static Next next(bool startupDone, bool minimumElapsed, bool termsAccepted);
};
