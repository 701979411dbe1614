#pragma once

#include "l10n/paragraph_layout.h"

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

#include <memory>

class ParagraphInk;

// A wrapped text laid out by ParagraphLayout: lines end only between Burmese syllables, at spaces
// and where other scripts allow, and justified lines widen at those same places. The line pitch is
// the style's line height times the font size, never less than the font's own ascent and descent.
class ParagraphText : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Qt::AlignLeft, AlignRight, AlignHCenter or AlignJustify (Text.AlignLeft and so on).
    Q_PROPERTY(
        int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    // Times the font size; 1 by default.
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(qreal firstLineIndent READ firstLineIndent WRITE setFirstLineIndent NOTIFY firstLineIndentChanged)
    // Room above the first line and below the last, inside the item's height.
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY paddingChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut)
    Q_PROPERTY(qreal linePitch READ linePitch NOTIFY laidOut)
    // The widest line with its indent.
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY laidOut)
    // Always false: every line is drawn. For checks shared with the toolkit's text.
    Q_PROPERTY(bool truncated READ truncated CONSTANT)
    // The text of each line as laid out, for checks.
    Q_PROPERTY(QStringList lineTexts READ lineTexts NOTIFY laidOut)

public:
    explicit ParagraphText(QQuickItem *parent = nullptr);
    ~ParagraphText() override;

    QString text() const { return _text; }
    void setText(const QString &text);
    QFont font() const { return _font; }
    void setFont(const QFont &font);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    int horizontalAlignment() const { return _alignment; }
    void setHorizontalAlignment(int alignment);
    qreal lineHeight() const { return _lineHeight; }
    void setLineHeight(qreal lineHeight);
    qreal firstLineIndent() const { return _indent; }
    void setFirstLineIndent(qreal indent);
    qreal topPadding() const { return _topPadding; }
    void setTopPadding(qreal padding);
    qreal bottomPadding() const { return _bottomPadding; }
    void setBottomPadding(qreal padding);
    int lineCount() const;
    qreal linePitch() const { return _pitch; }
    qreal contentWidth() const;
    bool truncated() const { return false; }
    QStringList lineTexts() const;

    // Draws the lines with the item's top left at the painter's origin.
    void paintText(QPainter *painter) const;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void horizontalAlignmentChanged();
    void lineHeightChanged();
    void firstLineIndentChanged();
    void paddingChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void _reshape();
    void _relayout();
    void _placeInk();

    QString _text;
    QFont _font;
    QColor _color = Qt::black;
    int _alignment = Qt::AlignLeft;
    qreal _lineHeight = 1;
    qreal _indent = 0;
    qreal _topPadding = 0;
    qreal _bottomPadding = 0;
    qreal _pitch = 0;
    std::unique_ptr<ParagraphLayout> _layout;
    ParagraphInk *_ink = nullptr;
};

// The picture of a ParagraphText, a margin larger than the text on every side: signs such as the
// Burmese medial RA reach past the first letter's left edge, and stacked ones above and below
// the line, and a painted item shows nothing outside its own box.
class ParagraphInk : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit ParagraphInk(ParagraphText *text);
    qreal bleed() const;
    void paint(QPainter *painter) override;

private:
    ParagraphText *_text;
};
