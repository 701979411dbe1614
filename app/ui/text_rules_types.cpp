/*
 * Hands each call unchanged to ParagraphLayout and returns its result, keeping no state, so the
 * static methods need no instance.
 */
#include "text_rules_types.h"

#include "l10n/paragraph_layout.h"

QString TextRules::wrapped(const QString &text, const QFont &font, qreal width)
{
    return ParagraphLayout::wrapped(text, font, width);
}

qreal TextRules::linePitch(const QFont &font, qreal factor)
{
    return ParagraphLayout::linePitch(font, factor);
}

qreal TextRules::capsLetterSpacing(qreal spacing, const QString &text)
{
    return ParagraphLayout::capsLetterSpacing(spacing, text);
}
