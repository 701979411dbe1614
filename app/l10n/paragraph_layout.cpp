#include "l10n/paragraph_layout.h"

#include "l10n/burmese_syllables.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t zeroWidthSpace = 0x200B;

bool isHardBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isSpace(QChar c)
{
    return c.isSpace() && !isHardBreak(c);
}

// Straight quotes open after a space or at the start, and close elsewhere.
bool isStraightQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool opensAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (isStraightQuote(c))
        return i == 0 || text.at(i - 1).isSpace();
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Open || category == QChar::Punctuation_InitialQuote;
}

bool closesAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (isStraightQuote(c))
        return !opensAt(text, i);
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Close || category == QChar::Punctuation_FinalQuote ||
           category == QChar::Punctuation_Other || category == QChar::Punctuation_Dash;
}

// A line may end between `before` and `after` where one of them is a Burmese letter and the other
// is not: next to a word of another script, before an opening bracket or quote, after a closing
// one or after other punctuation (the toolkit's answer here comes from its broken Myanmar rule).
bool breakNextToBurmese(const QString &text, qsizetype i)
{
    const bool burmeseBefore = BurmeseSyllables::isMyanmar(text.at(i - 1).unicode());
    if (!burmeseBefore && !BurmeseSyllables::startsSyllable(text, i))
        return false; // a sign that hangs on what is before it
    const qsizetype otherAt = burmeseBefore ? i : i - 1;
    const QChar other = text.at(otherAt);
    if (isSpace(other) || other == QChar(zeroWidthSpace))
        return !burmeseBefore; // after the space, not before it
    if (other.isLetterOrNumber())
        return true;
    if (burmeseBefore)
        return opensAt(text, otherAt);
    return !opensAt(text, otherAt) && (closesAt(text, otherAt) || other.isSymbol());
}

} // namespace

QList<bool> ParagraphLayout::breakOpportunities(const QString &text)
{
    QList<bool> out(text.size() + 1, false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype i = finder.toNextBoundary(); i > 0 && i < text.size(); i = finder.toNextBoundary())
        out[i] = true;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const bool burmeseBefore = BurmeseSyllables::isMyanmar(text.at(i - 1).unicode());
        const bool burmeseAfter = BurmeseSyllables::isMyanmar(text.at(i).unicode());
        if (burmeseBefore && burmeseAfter)
            out[i] = BurmeseSyllables::startsSyllable(text, i);
        else if (burmeseBefore || burmeseAfter)
            out[i] = breakNextToBurmese(text, i);
        // Spaces stay at the end of the line they follow.
        if (isHardBreak(text.at(i)) || isHardBreak(text.at(i - 1)) || isSpace(text.at(i)))
            out[i] = false;
    }
    return out;
}

qreal ParagraphLayout::linePitch(const QFont &font, qreal factor)
{
    const QFontMetricsF metrics(font);
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return std::max(factor * size, metrics.ascent() + metrics.descent());
}

qreal ParagraphLayout::capsLetterSpacing(qreal spacing, const QString &text)
{
    return BurmeseSyllables::hasMyanmar(text) ? 0 : spacing;
}

QString ParagraphLayout::wrapped(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty() || width <= 0)
        return text;
    ParagraphLayout layout(text, font);
    // A pixel to spare, so that the text item's own wrapping never finds a line too long.
    layout.layout(width - 1);
    QString out;
    out.reserve(text.size() + layout.lines().size());
    for (const Line &line : layout.lines()) {
        if (!out.isEmpty())
            out.append(QChar::LineSeparator);
        out.append(QStringView(text).mid(line.start, line.end - line.start));
    }
    return out;
}

ParagraphLayout::ParagraphLayout(const QString &text, const QFont &font)
    : _text(text), _font(font), _breaks(breakOpportunities(text))
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isHardBreak(text.at(i)))
            continue;
        Paragraph paragraph;
        paragraph.start = start;
        paragraph.end = i;
        QString part = text.mid(start, i - start);
        // The layout only shapes: one line as long as the paragraph.
        paragraph.layout = std::make_unique<QTextLayout>(part, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        // The advances the screens' own texts are measured with.
        option.setUseDesignMetrics(true);
        paragraph.layout->setTextOption(option);
        paragraph.layout->beginLayout();
        QTextLine line = paragraph.layout->createLine();
        if (line.isValid())
            line.setPosition({0, 0});
        paragraph.layout->endLayout();
        _paragraphs.push_back(std::move(paragraph));
        start = i + 1;
    }
}

ParagraphLayout::~ParagraphLayout() = default;

const ParagraphLayout::Paragraph &ParagraphLayout::_paragraphOf(qsizetype position) const
{
    for (const Paragraph &paragraph : _paragraphs) {
        if (position <= paragraph.end)
            return paragraph;
    }
    return _paragraphs.back();
}

qreal ParagraphLayout::_x(const Paragraph &paragraph, qsizetype position) const
{
    if (paragraph.layout->lineCount() == 0)
        return 0;
    return paragraph.layout->lineAt(0).cursorToX(int(position - paragraph.start));
}

qreal ParagraphLayout::naturalWidth() const
{
    qreal widest = 0;
    for (const Paragraph &paragraph : _paragraphs) {
        if (paragraph.layout->lineCount() > 0)
            widest = std::max(widest, paragraph.layout->lineAt(0).naturalTextWidth());
    }
    return widest;
}

qreal ParagraphLayout::ascent() const
{
    qreal out = QFontMetricsF(_font).ascent();
    for (const Paragraph &paragraph : _paragraphs) {
        if (paragraph.layout->lineCount() > 0)
            out = std::max(out, paragraph.layout->lineAt(0).ascent());
    }
    return out;
}

qreal ParagraphLayout::descent() const
{
    qreal out = QFontMetricsF(_font).descent();
    for (const Paragraph &paragraph : _paragraphs) {
        if (paragraph.layout->lineCount() > 0)
            out = std::max(out, paragraph.layout->lineAt(0).descent());
    }
    return out;
}

void ParagraphLayout::layout(qreal width, qreal firstLineIndent)
{
    _width = width;
    _indent = firstLineIndent;
    _lines.clear();
    // A hair of slack: the widths are sums of the same advances the drawing uses.
    constexpr qreal slack = 0.01;
    for (const Paragraph &paragraph : _paragraphs) {
        qsizetype start = paragraph.start;
        if (start == paragraph.end) {
            _lines.append({start, start, 0, true});
            continue;
        }
        while (start < paragraph.end) {
            const qreal available = width - (_lines.isEmpty() ? firstLineIndent : 0);
            const qreal left = _x(paragraph, start);
            auto trimmed = [&](qsizetype end) {
                while (end > start && isSpace(_text.at(end - 1)))
                    --end;
                return end;
            };
            auto widthTo = [&](qsizetype end) { return _x(paragraph, trimmed(end)) - left; };
            qsizetype best = -1;
            for (qsizetype end = start + 1; end <= paragraph.end; ++end) {
                if (end < paragraph.end && !_breaks.at(end))
                    continue;
                if (widthTo(end) > available + slack)
                    break;
                best = end;
            }
            if (best < 0) {
                // Nothing fits: the first unit whole when it is a Burmese syllable or a word that
                // breaks nowhere else, cut at the widest run of characters that fits otherwise.
                qsizetype end = start + 1;
                while (end < paragraph.end && !_breaks.at(end))
                    ++end;
                if (!BurmeseSyllables::isMyanmar(_text.at(start).unicode())) {
                    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, _text);
                    graphemes.setPosition(start);
                    qsizetype cut = graphemes.toNextBoundary();
                    for (qsizetype next = cut; next > 0 && next < end && widthTo(next) <= available + slack;
                         next = graphemes.toNextBoundary())
                        cut = next;
                    end = std::min(end, cut);
                }
                best = end;
            }
            const qsizetype drawnEnd = trimmed(best);
            _lines.append({start, drawnEnd, _x(paragraph, drawnEnd) - left, best == paragraph.end});
            start = best;
        }
    }
}

QList<QPair<qsizetype, qreal>> ParagraphLayout::justification(const Line &line, qreal available) const
{
    QList<QPair<qsizetype, qreal>> out;
    if (line.paragraphEnd || line.width >= available)
        return out;
    qsizetype spaces = 0;
    for (qsizetype i = line.start + 1; i < line.end; ++i) {
        if (_breaks.at(i)) {
            out.append({i, 0});
            if (isSpace(_text.at(i - 1)))
                ++spaces;
        }
    }
    if (out.isEmpty())
        return out;
    // The spaces take the room first, up to half the font size each; only what they cannot
    // take goes between syllables, so that words stay whole where they can.
    const qreal missing = available - line.width;
    const qreal size = _font.pixelSize() > 0 ? _font.pixelSize() : _font.pointSizeF();
    const qsizetype syllables = out.size() - spaces;
    qreal perSpace = spaces > 0 ? missing / spaces : 0;
    if (syllables > 0)
        perSpace = std::min(perSpace, 0.5 * size);
    const qreal perSyllable = syllables > 0 ? (missing - perSpace * spaces) / syllables : 0;
    for (auto &point : out)
        point.second = isSpace(_text.at(point.first - 1)) ? perSpace : perSyllable;
    return out;
}

void ParagraphLayout::draw(QPainter *painter, QPointF topLeft, qreal pitch, Qt::Alignment alignment) const
{
    const qreal halfLeading = (pitch - ascent() - descent()) / 2;
    qreal top = topLeft.y();
    for (qsizetype n = 0; n < _lines.size(); ++n, top += pitch) {
        const Line &line = _lines.at(n);
        if (line.end <= line.start)
            continue;
        const qreal indent = n == 0 ? _indent : 0;
        const qreal available = _width - indent;
        qreal x = topLeft.x() + indent;
        if (alignment & Qt::AlignRight)
            x += available - line.width;
        else if (alignment & Qt::AlignHCenter)
            x += (available - line.width) / 2;
        const QList<QPair<qsizetype, qreal>> points =
            (alignment & Qt::AlignJustify) ? justification(line, available) : QList<QPair<qsizetype, qreal>>();
        const Paragraph &paragraph = _paragraphOf(line.start);
        const QTextLine shaped = paragraph.layout->lineAt(0);
        const qreal origin = _x(paragraph, line.start);
        // Segment by segment, each moved right by the room of the points before it.
        qsizetype from = line.start;
        qreal shift = 0;
        for (qsizetype k = 0; k <= points.size(); ++k) {
            const qsizetype to = k < points.size() ? points.at(k).first : line.end;
            const QList<QGlyphRun> runs = shaped.glyphRuns(int(from - paragraph.start), int(to - from));
            for (const QGlyphRun &run : runs)
                painter->drawGlyphRun(QPointF(x - origin + shift, top + halfLeading), run);
            if (k < points.size())
                shift += points.at(k).second;
            from = to;
        }
    }
}
