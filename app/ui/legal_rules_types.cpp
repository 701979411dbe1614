/*
 * Serves the legal, about and licences pages by passing each call on to the legal text rules, the
 * build settings or the app configuration. It keeps no state, so calls may come in any order.
 */
#include "legal_rules_types.h"

#include "build_config.h"
#include "core/app_config.h"
#include "ui/rules/legal_text.h"

#include <QDate>

double LegalRules::firstLineIndent()
{
    return LegalText::firstLineIndent;
}

QString LegalRules::version()
{
    return BuildConfig::version;
}

QString LegalRules::channelName()
{
    return BuildConfig::channelName;
}

QString LegalRules::supportEmail()
{
    return BuildConfig::supportEmail;
}

QString LegalRules::salesHandle()
{
    return BuildConfig::salesHandle;
}

QString LegalRules::pickLang(const QString &text, bool burmese, const QString &separator)
{
    return LegalText::pickLang(text, burmese, separator);
}

QString LegalRules::pickHeading(const QString &heading, bool burmese)
{
    return LegalText::pickHeading(heading, burmese);
}

QList<LegalParagraph> LegalRules::paragraphs(const QString &text)
{
    // The rules' paragraphs are copied one by one in their order; a text that yields none gives an
    // empty list.
    QList<LegalParagraph> list;
    for (const LegalText::Paragraph &p : LegalText::paragraphs(text))
        list.append({p.text, p.indented});
    return list;
}

double LegalRules::paragraphGap(double fontSize, double lineHeight)
{
    return LegalText::paragraphGap(fontSize, lineHeight);
}

QString LegalRules::rightsLine(bool burmese)
{
    // The year is read in local time at each call, so a line already on screen keeps its year
    // until asked for again.
    return LegalText::rightsLine(QDate::currentDate().year(), burmese);
}

QString LegalRules::tagline(bool burmese)
{
    return AppConfig::taglineFor(burmese ? QStringLiteral("my") : QStringLiteral("en"));
}
