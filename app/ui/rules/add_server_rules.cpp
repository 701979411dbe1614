/*
 * Decides from plain values, with no stored state, what a text is and how an import ends on
 * screen. A text is sorted by kind or size before the import; the reported result then becomes a
 * toast or an error line, worded from translations.
 */
#include "ui/rules/add_server_rules.h"

#include "core/import_limit.h"
#include "intake/link_parser.h"

#include <QRegularExpression>

AddServerRules::Kind AddServerRules::kindOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Kind::nothing;
    return LinkParser::isSubscriptionUrl(trimmed) ? Kind::subscriptionUrl : Kind::links;
}

QString AddServerRules::clipboardError(const QString &clipboardText)
{
    return kindOf(clipboardText) == Kind::nothing ? qtTrId("clipboardEmpty") : QString();
}

AddServerRules::Outcome AddServerRules::outcome(const Result &result, const QString &selectedName)
{
    if (result.ok)
        return {true, addedTitle(result.added), toastDetail(selectedName), {}};
    // An entry that is already there also closes the sheet. Success is tested first, so a result
    // with both flags set shows the count.
    if (result.alreadyAdded)
        return {true, alreadyAddedTitle(), toastDetail(selectedName), {}};
    return {false, {}, {}, result.error};
}

QString AddServerRules::addedTitle(int added)
{
    return QString::number(added) + QLatin1Char(' ') + qtTrId("added");
}

QString AddServerRules::alreadyAddedTitle()
{
    const QString text = qtTrId("alreadyAdded");
    const qsizetype dash = text.indexOf(QChar(0x2013));
    // A translation without the dash is shown whole.
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

QString AddServerRules::toastDetail(const QString &selectedName)
{
    const QString ready = qtTrId("readyToConnect");
    return selectedName.isEmpty() ? ready : selectedName + QStringLiteral(u" · ") + ready;
}

// The size counts UTF-16 units, each of which takes between one and three bytes in UTF-8. Up to a
// third of the limit therefore always fits and more units than the limit never do; only lengths
// between are converted to count the bytes.
AddServerRules::Paste AddServerRules::pasteKind(const QString &clipboardText)
{
    if (clipboardText.size() <= fieldPasteLimit)
        return Paste::intoField;
    // The limit is on the text's UTF-8 bytes, as the service receives them.
    const bool fits =
        clipboardText.size() <= ImportLimit::bytes / 3 ||
        (clipboardText.size() <= ImportLimit::bytes && clipboardText.toUtf8().size() <= ImportLimit::bytes);
    return fits ? Paste::importNow : Paste::tooLarge;
}

QString AddServerRules::fieldText(const QString &text)
{
    const QString prefill = subscriptionPrefill();
    if (!text.startsWith(prefill, Qt::CaseInsensitive))
        return text;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString rest = text.mid(prefill.size()).trimmed();
    return scheme.match(rest).hasMatch() ? rest : text;
}
