/*
 * Picks the language part of two-language texts and headings, and cuts the chosen text into
 * paragraphs with their indent and spacing. With the default separator, pickLang has to run before
 * paragraphs, because both split at a blank line.
 */
#include "ui/rules/legal_text.h"

#include <QRegularExpression>

namespace LegalText {

QString pickLang(const QString &text, bool burmese, const QString &separator)
{
    // An empty separator would be found at position 0 and leave the English part empty, so it
    // counts as not found.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0)
        return text;
    return (burmese ? text.mid(at + separator.size()) : text.left(at)).trimmed();
}

QString pickHeading(const QString &heading, bool burmese)
{
    static const QString divider = QStringLiteral(" / ");
    const qsizetype at = heading.indexOf(divider);
    if (at < 0)
        return heading;
    const QString english = heading.left(at);
    if (!burmese)
        return english;
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s*"));
    const QRegularExpressionMatch match = number.match(english);
    // The number is taken from the English side: "3. Ads / X" gives "3. " followed by "X". An
    // unnumbered heading gets no prefix.
    return (match.hasMatch() ? match.captured(0) : QString()) + heading.mid(at + divider.size()).trimmed();
}

QList<Paragraph> paragraphs(const QString &text)
{
    QList<Paragraph> result;
    // Empty parts are kept, so an empty text still gives one empty paragraph.
    for (const QString &part : text.split(QStringLiteral("\n\n"))) {
        qsizetype start = 0;
        while (start < part.size() && part.at(start).isSpace())
            ++start;
        // Leading white space is skipped only for this test; the paragraph keeps its text
        // unchanged.
        const bool bullet = part.mid(start).startsWith(QChar(0x2022));
        result.append({part, !bullet && !part.contains(QLatin1Char('\n'))});
    }
    return result;
}

double paragraphGap(double fontSize, double lineHeight)
{
    return (fontSize > 0 ? fontSize : 14) * (lineHeight > 0 ? lineHeight : 1.4);
}

QString rightsLine(int year, bool burmese)
{
    if (burmese)
        return QStringLiteral("© %1 ORVIK VPN။ မူပိုင်ခွင့်အားလုံး ရယူထားသည်။").arg(year);
    return QStringLiteral("© %1 ORVIK VPN. All rights reserved.").arg(year);
}

} // namespace LegalText
