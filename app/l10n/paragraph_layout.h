#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

// A text set in lines of a given width with the client's own line breaking. Qt 6.4 marks every
// character of a Myanmar run as both a grapheme and a line-break boundary (its Myanmar tailoring
// predates the current encoding), so its wrapping cuts Burmese syllables anywhere, and a zero-width
// space adds nothing to opportunities that are already everywhere. Here a line ends only between
// Burmese syllables, after spaces, and where the toolkit's line breaking allows in other scripts;
// the toolkit only shapes the text and draws the glyphs.
class ParagraphLayout
{
public:
    struct Line
    {
        qsizetype start = 0;       // first character
        qsizetype end = 0;         // after the last character drawn (trailing spaces left out)
        qreal width = 0;           // of the characters drawn
        bool paragraphEnd = false; // the last line of a paragraph: never justified
    };

    // Whether a line may end before `text[i]`, for 0 < i < size: the hard breaks ("\n", U+2028,
    // U+2029) are handled apart and are not opportunities here.
    static QList<bool> breakOpportunities(const QString &text);
    // The distance from one baseline to the next for a line height of `factor` times the font
    // size: never less than the font's ascent and descent, so that no stacked or raised sign of
    // one line runs into the next.
    static qreal linePitch(const QFont &font, qreal factor);
    // Letter spacing for a line of spaced-out capitals: `spacing`, or none when the line has
    // Burmese, whose vowel signs and medials would drift off their consonants.
    static qreal capsLetterSpacing(qreal spacing, const QString &text);
    // `text` with a line separator at every place where it wraps at `width`, for a text item of
    // the toolkit that then never breaks a line itself.
    static QString wrapped(const QString &text, const QFont &font, qreal width);

    ParagraphLayout(const QString &text, const QFont &font);
    ~ParagraphLayout();

    // Lays the text out at `width`, the first line `firstLineIndent` in.
    void layout(qreal width, qreal firstLineIndent = 0);
    const QList<Line> &lines() const { return _lines; }
    // The width of the widest paragraph on one line.
    qreal naturalWidth() const;
    qreal ascent() const;
    qreal descent() const;
    // Extra room at each justification point of a line (its inner break opportunities) so that it
    // fills `available`: the points after spaces take up to half the font size each, the points
    // between syllables the rest; spaces take it all when there is nothing else. Empty for a
    // paragraph's last line or a line without points.
    QList<QPair<qsizetype, qreal>> justification(const Line &line, qreal available) const;
    // Draws line after line `pitch` apart from `top`, aligned by `alignment` (Qt::AlignLeft,
    // AlignRight, AlignHCenter or AlignJustify) within the laid-out width.
    void draw(QPainter *painter, QPointF topLeft, qreal pitch, Qt::Alignment alignment) const;

private:
    struct Paragraph
    {
        qsizetype start = 0;
        qsizetype end = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    const Paragraph &_paragraphOf(qsizetype position) const;
    qreal _x(const Paragraph &paragraph, qsizetype position) const;

    QString _text;
    QFont _font;
    QList<bool> _breaks;
    std::vector<Paragraph> _paragraphs;
    QList<Line> _lines;
    qreal _width = 0;
    qreal _indent = 0;
};
