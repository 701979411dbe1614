#pragma once

#include <QList>
#include <QString>

// How the legal and about pages set their long two-language texts: which language part to show,
// how a numbered heading reads in each language, and how a text falls into paragraphs.
namespace LegalText {

// A text holds its English part, the separator, then its Burmese part. Without the separator the
// text is the same in both languages.
QString pickLang(const QString &text, bool burmese, const QString &separator = QStringLiteral("\n\n"));
// "3. Ads / <Burmese>": Burmese readers see the same number before the Burmese title.
QString pickHeading(const QString &heading, bool burmese);

struct Paragraph
{
    QString text;
    // Set with a first-line indent: plain running text, not a bullet list or a block of lines.
    bool indented = false;
};
// The paragraphs between blank lines, in order.
QList<Paragraph> paragraphs(const QString &text);

// The first line of a running paragraph starts this far in.
constexpr double firstLineIndent = 28;
// The gap between two paragraphs: one line of the style (font size 14 and line height 1.4 when the
// style gives none, shown as 0).
double paragraphGap(double fontSize, double lineHeight);

// The line at the foot of the about page.
QString rightsLine(int year, bool burmese);

} // namespace LegalText
