/*
 * Maps animation progress to the opacities, offsets, colours and sizes of a first screen, and
 * decides when that screen may lead on. The caller supplies three clocks: intro and exit, which
 * are clamped to 0 to 1 where they drive a fade or a move, and loop, which repeats. Most intro
 * effects are a window of the same clock passed through seg(), so changing a window shifts that
 * effect against the others. Nothing is stored between calls.
 */
#include "ui/rules/splash_rules.h"

#include "core/app_config.h"
#include "l10n/localizer.h"
#include "ui/view/page_transition.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The Burmese virama: the consonant after it is drawn stacked below the one before it, so the
// two belong to one piece although the grapheme rules break between them.
constexpr char16_t myanmarVirama = 0x1039;
constexpr char16_t zeroWidthJoiner = 0x200D;

// Qt 6.4's grapheme finder cuts Burmese vowel signs and medials off their consonant. A combining
// mark (or a joiner) never starts a letter of its own: it belongs to the piece before it.
bool continuesLetter(const QString &piece)
{
    // A character outside the basic plane takes two UTF-16 units, and its category can only be
    // looked up from the joined code point. The piece must not be empty; letters() passes only
    // text between two different boundaries.
    const char32_t first = piece.at(0).isHighSurrogate() && piece.size() > 1
                               ? QChar::surrogateToUcs4(piece.at(0), piece.at(1))
                               : piece.at(0).unicode();
    switch (QChar::category(first)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return first == zeroWidthJoiner;
    }
}

} // namespace

double SplashRules::seg(double intro, double a, double b)
{
    // Clamping comes before easing, so the curve never sees a value outside 0 to 1. The bounds
    // must differ, because their distance is the divisor.
    return PageTransition::easeOutCubic(clamp01((intro - a) / (b - a)));
}

QStringList SplashRules::letters(const QString &word)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype from = 0;
    // The finder returns -1 after the last boundary, which ends the loop; an empty word gives an
    // empty list.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        const QString piece = word.mid(from, at - from);
        from = at;
        // Looks both ways: at how this piece starts and at how the last one ended. After a virama
        // or a joiner, even a full consonant is added to the piece before it.
        if (!out.isEmpty() && (continuesLetter(piece) || out.last().endsWith(QChar(myanmarVirama)) ||
                               out.last().endsWith(QChar(zeroWidthJoiner))))
            out.last() += piece;
        else
            out.append(piece);
    }
    return out;
}

SplashRules::Letter SplashRules::letter(int index, int count, double intro)
{
    Letter l;
    // With five letters the last one starts at 4 / 5 × 0.35 + 0.05 = 0.33 and is in place at 0.55.
    // The max() avoids dividing by zero for an empty word.
    l.start = double(index) / double(std::max(count, 1)) * 0.35 + 0.05;
    const double s = seg(intro, l.start, l.start + 0.22);
    l.opacity = s;
    l.dropPx = 26 * (1 - s);
    l.blur = (1 - s) * 8 + 0.001;
    return l;
}

double SplashRules::sheenPosition(double intro, double loop)
{
    // As loop goes from 0 to 1 the position runs from -0.4 to 1.4, so the highlight starts and
    // ends outside the text.
    return intro < 0.55 ? -1.0 : loop * 1.8 - 0.4;
}

QList<double> SplashRules::sheenStops(double s)
{
    // At s = -1 the first four stops all clamp to 0, which leaves only colour B visible.
    return {0.0, clamp01(s - 0.15), clamp01(s), clamp01(s + 0.15), 1.0};
}

QList<QColor> SplashRules::sheenColors(bool dark)
{
    const QColor a = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF0A1628);
    const QColor b = QColor::fromRgba(dark ? 0xFFB9BAC2 : 0xFF2F8CFF);
    const QColor h = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF9BD0FF);
    return {a, a, h, b, b};
}

QColor SplashRules::themeColor(bool dark)
{
    return dark ? QColor(Qt::white) : QColor::fromRgba(0xFF2F8CFF);
}

double SplashRules::glowDiameter(double loop)
{
    // The sine is moved into 0 to 1 first: loop 0 gives 360, 0.25 gives 380 and 0.75 gives 340.
    return glowSmallest + (glowLargest - glowSmallest) * (std::sin(2 * std::numbers::pi * loop) * 0.5 + 0.5);
}

double SplashRules::glowOpacity(bool dark, double intro)
{
    return (dark ? 0.10 : 0.14) * seg(intro, 0, 0.4);
}

double SplashRules::hairlineWidth(double intro)
{
    return 140 * seg(intro, 0.45, 0.75);
}

double SplashRules::subtitleOpacity(double intro)
{
    return seg(intro, 0.5, 0.8);
}

double SplashRules::subtitleDropPx(double intro)
{
    return (1 - seg(intro, 0.5, 0.8)) * 10;
}

double SplashRules::taglineOpacity(double intro)
{
    return 0.9 * seg(intro, 0.7, 1);
}

double SplashRules::exitRisePx(double exit)
{
    return 30 * PageTransition::easeInCubic(clamp01(exit));
}

double SplashRules::exitOpacity(double exit)
{
    return 1 - PageTransition::easeInCubic(clamp01(exit));
}

double SplashRules::dotOpacity(int index, double loop)
{
    // Stays between 0.35 and 0.80, so a dot never vanishes by itself; each index trails the one
    // before by 0.8 radians.
    return (std::sin(2 * std::numbers::pi * loop - 0.8 * index) * 0.5 + 0.5) * 0.45 + 0.35;
}

double SplashRules::dotsOpacity(double intro, double exit, bool consentShown)
{
    if (consentShown)
        return 0;
    return seg(intro, 0.6, 1) * (1 - clamp01(exit));
}

SplashRules::Next SplashRules::next(bool startupDone, bool minimumElapsed, bool termsAccepted)
{
    if (!startupDone || !minimumElapsed)
        return Next::wait;
    return termsAccepted ? Next::goHome : Next::showConsent;
}

QString SplashRules::tagline(const QString &locale)
{
    return AppConfig::taglineFor(Localizer::languageCode(locale));
}

double SplashRules::letterSpacing(const QString &locale, double spacing)
{
    return Localizer::languageCode(locale) == QLatin1String("my") ? 0 : spacing;
}

SplashRules::LineFit SplashRules::consentLine(double naturalWidth, double availableWidth)
{
    // Also keeps a zero width away from the division below.
    if (naturalWidth <= availableWidth || naturalWidth <= 0)
        return {};
    const double scale = std::max(availableWidth, 0.0) / naturalWidth;
    // 400 wide in 360 gives 0.9 and shrinks; in 300 it gives 0.75, below the limit, and wraps at
    // full size.
    if (scale < consentMinScale)
        return {1, true};
    return {scale, false};
}
