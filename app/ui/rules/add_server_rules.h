#pragma once

#include <QString>

// The add-server sheet's decisions: what a pasted or copied text is, what the subscription row
// puts in the field, and the confirmation toast or the error line an import ends with.
class AddServerRules
{
public:
    AddServerRules() = delete;

    // The field's text after choosing "Add subscription URL", ready to be completed.
    static QString subscriptionPrefill() { return QStringLiteral("https://"); }

    // What the service will make of a text: nothing to import (empty or only white space), a
    // subscription URL to download, or text to search for share links.
    enum class Kind { nothing, subscriptionUrl, links };
    static Kind kindOf(const QString &text);

    // The clipboard's text (none counts as empty): the error line when there is nothing to
    // import, else empty and the import goes ahead.
    static QString clipboardError(const QString &clipboardText);

    // A paste into the link field. Short text goes into the field as usual; longer text is not
    // drawn (laying out megabytes in a text field freezes the window for a minute and holds
    // gigabytes) but imported at once, the way the clipboard row does; text over the import
    // limit is refused.
    enum class Paste { intoField, importNow, tooLarge };
    static constexpr qsizetype fieldPasteLimit = 64 * 1024;
    static Paste pasteKind(const QString &clipboardText);
    // What the field holds once it is edited: a scheme typed or pasted right after the
    // subscription pre-fill replaces it ("https://http://host/s" becomes "http://host/s").
    static QString fieldText(const QString &text);

    // How an import ended, as the service reported it.
    struct Result
    {
        bool ok = false;
        int added = 0;
        bool alreadyAdded = false;
        // The failure's user-facing text ("No valid VPN link found", "HTTP 404", ...).
        QString error;
    };
    // What the sheet does then: close with a toast, or stay open with the error line.
    struct Outcome
    {
        bool close = false;
        QString toastTitle;
        QString toastDetail;
        QString error;
        bool operator==(const Outcome &) const = default;
    };
    // `selectedName`: the name of the server selected after the import; empty for none.
    static Outcome outcome(const Result &result, const QString &selectedName);

    // "<n> server(s) added".
    static QString addedTitle(int added);
    // The already-added text up to its first en dash, trimmed: "Already added".
    static QString alreadyAddedTitle();
    // "<name> · Selected – just tap Connect", or that text alone without a name.
    static QString toastDetail(const QString &selectedName);
};
