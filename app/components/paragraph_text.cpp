/*
 * Splits text display between an item that holds the properties and the layout, and a child that
 * paints. A new text or font goes through _reshape, which builds a new ParagraphLayout; a new
 * width, indent, line height or padding needs just _relayout, which lays out the lines again and
 * resets the implicit height; colour and alignment need just a repaint. Painting comes back from
 * ParagraphInk to paintText, which uses the layout and pitch left by the last _relayout.
 */
#include "paragraph_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ParagraphInk::ParagraphInk(ParagraphText *text) : QQuickPaintedItem(text), _text(text)
{
    setAntialiasing(true);
}

qreal ParagraphInk::bleed() const
{
    const QFont font = _text->font();
    // Half the font size, rounded up: 15 pixels give ceil(7.5) = 8. For a font set in points
    // pixelSize() is -1, so the point size stands in.
    return std::ceil(0.5 * (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()));
}

void ParagraphInk::paint(QPainter *painter)
{
    // Undoes the shift by -bleed in _placeInk, so the text's origin falls on the parent's top
    // left.
    painter->translate(bleed(), bleed());
    _text->paintText(painter);
}

ParagraphText::ParagraphText(QQuickItem *parent) : QQuickItem(parent), _ink(new ParagraphInk(this))
{
    // The ink is created first because _reshape ends by placing and repainting it.
    _reshape();
}

ParagraphText::~ParagraphText() = default;

void ParagraphText::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    _reshape();
    Q_EMIT textChanged();
}

void ParagraphText::setFont(const QFont &font)
{
    if (font == _font)
        return;
    _font = font;
    _reshape();
    Q_EMIT fontChanged();
}

void ParagraphText::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    _ink->update();
    Q_EMIT colorChanged();
}

void ParagraphText::setHorizontalAlignment(int alignment)
{
    if (alignment == _alignment)
        return;
    _alignment = alignment;
    _ink->update();
    Q_EMIT horizontalAlignmentChanged();
}

void ParagraphText::setLineHeight(qreal lineHeight)
{
    if (qFuzzyCompare(lineHeight, _lineHeight))
        return;
    _lineHeight = lineHeight;
    _relayout();
    Q_EMIT lineHeightChanged();
}

void ParagraphText::setFirstLineIndent(qreal indent)
{
    if (qFuzzyCompare(indent, _indent))
        return;
    _indent = indent;
    _relayout();
    Q_EMIT firstLineIndentChanged();
}

void ParagraphText::setTopPadding(qreal padding)
{
    if (qFuzzyCompare(padding, _topPadding))
        return;
    _topPadding = padding;
    _relayout();
    Q_EMIT paddingChanged();
}

void ParagraphText::setBottomPadding(qreal padding)
{
    if (qFuzzyCompare(padding, _bottomPadding))
        return;
    _bottomPadding = padding;
    _relayout();
    Q_EMIT paddingChanged();
}

int ParagraphText::lineCount() const
{
    return _text.isEmpty() ? 0 : int(_layout->lines().size());
}

qreal ParagraphText::contentWidth() const
{
    qreal widest = 0;
    const auto &lines = _layout->lines();
    for (qsizetype n = 0; n < lines.size(); ++n)
        widest = std::max(widest, lines.at(n).width + (n == 0 ? _indent : 0));
    return widest;
}

QStringList ParagraphText::lineTexts() const
{
    QStringList out;
    if (_text.isEmpty())
        return out;
    for (const ParagraphLayout::Line &line : _layout->lines())
        out.append(_text.mid(line.start, line.end - line.start));
    return out;
}

void ParagraphText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A new height alone moves no line break, so the ink is just resized.
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        _relayout();
    _placeInk();
}

void ParagraphText::_reshape()
{
    // The layout is replaced before the implicit width is set: on an item without an explicit
    // width that can call geometryChange, and so _relayout, at once.
    _layout = std::make_unique<ParagraphLayout>(_text, _font);
    setImplicitWidth(std::ceil(_layout->naturalWidth()));
    _relayout();
}

void ParagraphText::_relayout()
{
    // Before the width is known, the text lies on its natural lines.
    const qreal width = widthValid() ? this->width() : _layout->naturalWidth() + _indent;
    _layout->layout(width, _indent);
    _pitch = ParagraphLayout::linePitch(_font, _lineHeight);
    // Three lines at a pitch of 20.5 make 61.5, rounded up to 62, plus the paddings; empty text
    // leaves just the paddings.
    setImplicitHeight(_topPadding + _bottomPadding + (_text.isEmpty() ? 0 : std::ceil(lineCount() * _pitch)));
    _placeInk();
    _ink->update();
    Q_EMIT laidOut();
}

void ParagraphText::_placeInk()
{
    const qreal bleed = _ink->bleed();
    // The larger of the two, so lines below the edge of an item set too low are still painted.
    const qreal height = std::max(this->height(), implicitHeight());
    _ink->setPosition({-bleed, -bleed});
    _ink->setSize({std::max(width(), implicitWidth()) + 2 * bleed, height + 2 * bleed});
}

void ParagraphText::paintText(QPainter *painter) const
{
    if (_text.isEmpty())
        return;
    painter->setPen(_color);
    _layout->draw(painter, {0, _topPadding}, _pitch, Qt::Alignment(_alignment));
}
