/*
 * Drives the splash screen from a few inputs: QML sets the progress values, the consent flag and
 * the word, and SplashView derives colours, sizes and opacities from them through the splash rules
 * whenever they are read. Its setters store the value first and then emit the signals of what
 * depends on it. ConsentLine works the other way round: a changed input recomputes the whole line
 * at once, from measuring through line breaks to rich text, and the getters serve the stored
 * result.
 */
#include "splash_view.h"

#include "l10n/localizer.h"
#include "l10n/paragraph_layout.h"
#include "ui/rules/splash_rules.h"
#include "ui/view/orvik_colors.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// Asked again on each read and not cached; the connection in SplashView's constructor tells QML
// when the answer may have changed.
bool dark()
{
    return OrvikColors::instance().current().isDark;
}

QString language()
{
    return Localizer::instance().language();
}

// The spaced-out lines under the welcome word: the subtitle and the smaller tagline.
constexpr qreal subtitleSpacing = 6;
constexpr qreal taglineSpacing = 3;

} // namespace

int SplashTimings::introMs()
{
    return SplashRules::introMs;
}

int SplashTimings::loopMs()
{
    return SplashRules::loopMs;
}

int SplashTimings::exitMs()
{
    return SplashRules::exitMs;
}

int SplashTimings::minimumMs()
{
    return SplashRules::minimumMs;
}

int SplashTimings::handOverMs()
{
    return SplashRules::handOverMs;
}

int SplashTimings::consentFadeMs()
{
    return SplashRules::consentFadeMs;
}

int SplashTimings::consentSlideMs()
{
    return SplashRules::consentSlideMs;
}

qreal SplashTimings::consentSlideFrom()
{
    return SplashRules::consentSlideFrom;
}

qreal SplashTimings::glowLargest()
{
    return SplashRules::glowLargest;
}

// The theme enters through dark(), which the background colour, the glow's opacity and the sheen's
// colours use, so those are announced again. The language signal is passed straight on for the
// tagline and the letter spacings.
SplashView::SplashView(QObject *parent) : QObject(parent)
{
    connect(&OrvikColors::instance(), &OrvikColors::changed, this, [this] {
        Q_EMIT themeChanged();
        Q_EMIT glowOpacityChanged();
        Q_EMIT sheenChanged();
    });
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &SplashView::languageChanged);
}

// Besides its own signal it emits those of values that mix the intro with another input: the glow
// (theme), the dots (exit and consent) and the sheen (loop). A new getter that mixes inputs needs
// its signal in the setter of each one, or QML keeps showing the old value.
void SplashView::setIntro(qreal intro)
{
    // An exact comparison on purpose of the animation's small steps: only an identical value is
    // dropped, whereas a tolerance would swallow slow movement.
    if (intro == _intro)
        return;
    _intro = intro;
    Q_EMIT introChanged();
    Q_EMIT glowOpacityChanged();
    Q_EMIT dotsOpacityChanged();
    Q_EMIT sheenChanged();
}

void SplashView::setLoop(qreal loop)
{
    if (loop == _loop)
        return;
    _loop = loop;
    Q_EMIT loopChanged();
    Q_EMIT sheenChanged();
}

void SplashView::setExit(qreal exit)
{
    if (exit == _exit)
        return;
    _exit = exit;
    Q_EMIT exitChanged();
    Q_EMIT dotsOpacityChanged();
}

void SplashView::setConsentShown(bool shown)
{
    if (shown == _consentShown)
        return;
    _consentShown = shown;
    Q_EMIT consentShownChanged();
    Q_EMIT dotsOpacityChanged();
}

// The word is split once here, and the letters are stored before the signal so that a listener
// finds them matching the new word.
void SplashView::setWord(const QString &word)
{
    if (word == _word)
        return;
    _word = word;
    _letters = SplashRules::letters(word);
    Q_EMIT wordChanged();
}

QColor SplashView::color() const
{
    return SplashRules::themeColor(dark());
}

qreal SplashView::glowDiameter() const
{
    return SplashRules::glowDiameter(_loop);
}

qreal SplashView::glowOpacity() const
{
    return SplashRules::glowOpacity(dark(), _intro);
}

qreal SplashView::hairlineWidth() const
{
    return SplashRules::hairlineWidth(_intro);
}

qreal SplashView::subtitleOpacity() const
{
    return SplashRules::subtitleOpacity(_intro);
}

qreal SplashView::subtitleDropPx() const
{
    return SplashRules::subtitleDropPx(_intro);
}

qreal SplashView::taglineOpacity() const
{
    return SplashRules::taglineOpacity(_intro);
}

qreal SplashView::exitRisePx() const
{
    return SplashRules::exitRisePx(_exit);
}

qreal SplashView::exitOpacity() const
{
    return SplashRules::exitOpacity(_exit);
}

qreal SplashView::dotsOpacity() const
{
    return SplashRules::dotsOpacity(_intro, _exit, _consentShown);
}

QList<qreal> SplashView::dots() const
{
    QList<qreal> dots;
    for (int i = 0; i < SplashRules::dotCount; ++i)
        dots.append(SplashRules::dotOpacity(i, _loop));
    return dots;
}

// Both progress values feed one position, which is why setIntro and setLoop each announce the
// sheen.
QList<qreal> SplashView::sheenStops() const
{
    return SplashRules::sheenStops(SplashRules::sheenPosition(_intro, _loop));
}

QList<QColor> SplashView::sheenColors() const
{
    return SplashRules::sheenColors(dark());
}

QColor SplashView::blurColor() const
{
    const QList<QColor> colors = sheenColors();
    // last() must not be called on an empty list, hence the fallback to the background colour.
    return colors.isEmpty() ? color() : colors.last();
}

QString SplashView::tagline() const
{
    return SplashRules::tagline(language());
}

qreal SplashView::subtitleLetterSpacing() const
{
    return SplashRules::letterSpacing(language(), subtitleSpacing);
}

qreal SplashView::taglineLetterSpacing() const
{
    return SplashRules::letterSpacing(language(), taglineSpacing);
}

// Takes the intro as an argument and does not read _intro, so a QML binding that passes the
// property in is evaluated again as it advances.
SplashLetter SplashView::letter(int index, int count, qreal intro) const
{
    const SplashRules::Letter l = SplashRules::letter(index, count, intro);
    return {l.opacity, l.dropPx, l.blur};
}

// A value outside the rule's enum ends as Wait, so the splash stays where it is.
SplashView::Next SplashView::next(bool startupDone, bool minimumElapsed, bool termsAccepted) const
{
    switch (SplashRules::next(startupDone, minimumElapsed, termsAccepted)) {
    case SplashRules::Next::goHome:
        return Next::GoHome;
    case SplashRules::Next::showConsent:
        return Next::ShowConsent;
    case SplashRules::Next::wait:
        break;
    }
    return Next::Wait;
}

namespace {

// The parts' text in one layout on one line, the links in their weight: the x of any position.
class LineMeasure
{
public:
    LineMeasure(const QList<ConsentLine::Part> &parts, const QFont &font)
    {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const ConsentLine::Part &part : parts) {
            if (part.link >= 0) {
                QTextLayout::FormatRange range;
                // Taken before the part is appended, so the range starts where the link will.
                // After 8 plain characters, a 5-character link gets start 8 and length 5.
                range.start = int(text.size());
                range.length = int(part.text.size());
                // Has to match the font-weight:600 that _markup writes. Measured at normal weight,
                // the links would come out wider on screen than calculated.
                range.format.setFontWeight(QFont::DemiBold);
                formats.append(range);
            }
            text += part.text;
        }
        _layout.setText(text);
        _layout.setFont(font);
        _layout.setFormats(formats);
        QTextOption option;
        // Wrapping is off so that all positions share one line and the x values of any two can be
        // compared.
        option.setWrapMode(QTextOption::NoWrap);
        _layout.setTextOption(option);
        _layout.beginLayout();
        _line = _layout.createLine();
        // An empty text gives no valid line; x() and width() then answer 0.
        if (_line.isValid())
            _line.setPosition({0, 0});
        _layout.endLayout();
    }

    QString text() const { return _layout.text(); }
    qreal x(qsizetype position) const { return _line.isValid() ? _line.cursorToX(int(position)) : 0; }
    qreal width() const { return _line.isValid() ? _line.naturalTextWidth() : 0; }

private:
    QTextLayout _layout;
    // A QTextLine only refers into its layout, so the layout has to live as long as the line does.
    QTextLine _line;
};

// A no-break space is left out: it holds words together and must not be trimmed as a line's end.
bool isSpace(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp;
}

} // namespace

// The setters only emit inputChanged, and this connection turns that into a recalculation. The
// direct call at the end fills in the results before any setter has run.
ConsentLine::ConsentLine(QObject *parent) : QObject(parent)
{
    connect(this, &ConsentLine::inputChanged, this, &ConsentLine::_update);
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &ConsentLine::_update);
    _update();
}

void ConsentLine::setFont(const QFont &font)
{
    if (font == _font)
        return;
    _font = font;
    Q_EMIT inputChanged();
}

void ConsentLine::setLinkColor(const QColor &color)
{
    if (color == _linkColor)
        return;
    _linkColor = color;
    Q_EMIT inputChanged();
}

void ConsentLine::setAvailableWidth(qreal width)
{
    if (width == _available)
        return;
    _available = width;
    Q_EMIT inputChanged();
}

// Focus changes only the tint in the rich text, not the widths. A value that matches no link, such
// as -1, leaves them all untinted.
void ConsentLine::setFocusedLink(int link)
{
    if (link == _focused)
        return;
    _focused = link;
    Q_EMIT inputChanged();
}

// A break is the offset where the next line starts. With 20 characters and breaks at 8 and 15 the
// lines are 0 to 8, 8 to 15 and 15 to 20; with no breaks the whole text is one line.
QStringList ConsentLine::lineTexts() const
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype next : _breaks) {
        lines.append(_plain.mid(start, next - start).trimmed());
        start = next;
    }
    lines.append(_plain.mid(start).trimmed());
    return lines;
}

QString ConsentLine::_href(int link)
{
    return link == Terms ? QStringLiteral("terms") : link == Privacy ? QStringLiteral("privacy") : QString();
}

QString ConsentLine::_linkText(int link)
{
    return link == Terms ? qtTrId("terms") : link == Privacy ? qtTrId("privacy") : QString();
}

QStringList ConsentLine::linkTexts() const
{
    return {_linkText(Terms), _linkText(Privacy)};
}

QStringList ConsentLine::hrefs()
{
    return {_href(Terms), _href(Privacy)};
}

// The parts in reading order, with -1 for plain text. They are joined without a separator, so the
// spaces around the links must come from the translations. The texts are looked up on each call,
// which is how a language change reaches the line.
QList<ConsentLine::Part> ConsentLine::_parts() const
{
    return {{qtTrId("consentAgree1"), -1},
            {_linkText(Terms), Terms},
            {qtTrId("consentAnd"), -1},
            {_linkText(Privacy), Privacy},
            {qtTrId("consentAgree2"), -1}};
}

qreal ConsentLine::measure(const QList<Part> &parts, const QFont &font)
{
    return LineMeasure(parts, font).width();
}

// Fills each line as far as it goes and returns the offsets where new lines start. Take 20
// characters of 10 px, breakable at 5, 10 and 15, and a width of 120: 5 and 10 fit, 15 needs 150,
// so a break is set at 10; from there 15 and 20 need 50 and 100 and fit. The result is {10}.
QList<qsizetype> ConsentLine::breaks(const QList<Part> &parts, const QFont &font, qreal width)
{
    const LineMeasure measure(parts, font);
    const QString text = measure.text();
    const QList<bool> opportunities = ParagraphLayout::breakOpportunities(text);
    // A line's width without the spaces it ends with.
    const auto lineWidth = [&](qsizetype start, qsizetype end) {
        while (end > start && isSpace(text.at(end - 1)))
            --end;
        return measure.x(end) - measure.x(start);
    };
    QList<qsizetype> out;
    qsizetype start = 0;
    qsizetype lastFit = -1;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // The end of the text is examined even if it is not listed as an opportunity, since the
        // last piece has to be measured too.
        if (i < text.size() && !opportunities.value(i))
            continue;
        if (lineWidth(start, i) <= width) {
            lastFit = i;
            continue;
        }
        // lastFit is -1 while nothing has fitted since the line began; the test then keeps an
        // empty line from being emitted.
        if (lastFit > start) {
            // The line ends at the last place where it still fitted; the piece after it starts the
            // next line and is measured again there.
            out.append(lastFit);
            start = lastFit;
            lastFit = -1;
            if (lineWidth(start, i) <= width) {
                lastFit = i;
                continue;
            }
        }
        // One piece wider than the line stays whole on a line of its own.
        if (i < text.size()) {
            // Skipped at the end of the text, where a break would open an empty line.
            out.append(i);
            start = i;
            lastFit = -1;
        }
    }
    return out;
}

// The text goes into the markup as it is, so the caller must have escaped it.
QString ConsentLine::_markup(int link, const QString &escaped) const
{
    if (link < 0)
        return escaped;
    // A hair short of opaque: the underline is then drawn as a translucent bar. Under Qt Quick's
    // software renderer an opaque bar that lies over the star field's painted node is left out,
    // and the links showed no underline there.
    QString style = QStringLiteral("color:rgba(%1,%2,%3,%4); font-weight:600")
                        .arg(_linkColor.red())
                        .arg(_linkColor.green())
                        .arg(_linkColor.blue())
                        .arg(std::min(_linkColor.alphaF(), 0.996f));
    if (link == _focused) {
        // The keyboard's place: the link on a tint of its own colour.
        style += QStringLiteral("; background-color:rgba(%1,%2,%3,0.22)")
                     .arg(_linkColor.red())
                     .arg(_linkColor.green())
                     .arg(_linkColor.blue());
    }
    // The three values are filled in by one arg() call, so a "%1" that happens to be in the text
    // is not taken for a placeholder.
    return QStringLiteral("<a href=\"%1\" style=\"%2\"><u>%3</u></a>").arg(_href(link), style, escaped);
}

// Measures the line unwrapped, lets the rule choose between scaling and wrapping, and only looks
// for breaks when it wraps.
void ConsentLine::_update()
{
    const QList<Part> parts = _parts();
    const qreal natural = measure(parts, _font);
    const SplashRules::LineFit fit = SplashRules::consentLine(natural, _available);
    // A pixel to spare, so that the text item never finds a line too long.
    const QList<qsizetype> lineBreaks = fit.wrap ? breaks(parts, _font, _available - 1) : QList<qsizetype>();

    QString plain;
    for (const Part &part : parts)
        plain += part.text;
    // The lines, each without the spaces it ends with, so that centred lines stay centred; each
    // part's share of a line in its own markup (a link broken over two lines is two links).
    QString html;
    qsizetype lineStart = 0;
    // Runs once more than there are breaks, because two breaks make three lines; the last one ends
    // with the text.
    for (qsizetype i = 0; i <= lineBreaks.size(); ++i) {
        qsizetype lineEnd = i < lineBreaks.size() ? lineBreaks.at(i) : plain.size();
        // Kept before the trimming below, so the next line starts after the dropped spaces and not
        // with them.
        const qsizetype nextStart = lineEnd;
        while (lineEnd > lineStart && isSpace(plain.at(lineEnd - 1)))
            --lineEnd;
        if (i > 0)
            html += QStringLiteral("<br>");
        qsizetype partStart = 0;
        for (const Part &part : parts) {
            // The overlap of part and line: a link at 8 to 13 on a line from 10 to 20 contributes
            // 10 to 13. Parts that lie wholly on other lines give from >= to and are skipped.
            const qsizetype from = std::max(lineStart, partStart);
            const qsizetype to = std::min(lineEnd, partStart + part.text.size());
            partStart += part.text.size();
            // Escaped after cutting, because the offsets count plain characters and a cut in
            // escaped text could split an "&amp;".
            if (from < to)
                html += _markup(part.link, plain.mid(from, to - from).toHtmlEscaped());
        }
        lineStart = nextStart;
    }

    // Compared before the fields are overwritten, and announced only after all of them are stored,
    // so a listener never sees a mix of old and new results.
    const bool same =
        html == _html && natural == _natural && fit.scale == _scale && fit.wrap == _wrap && lineBreaks == _breaks;
    _html = html;
    _plain = plain;
    _breaks = lineBreaks;
    _natural = natural;
    _scale = fit.scale;
    _wrap = fit.wrap;
    if (!same)
        Q_EMIT changed();
}
