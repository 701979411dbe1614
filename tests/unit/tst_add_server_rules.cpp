// The add-server sheet's decisions: what a text is, the clipboard's empty case, and the toast or
// error line each import result ends with, in English and Burmese.

#include "installed_texts.h"
#include "ui/rules/add_server_rules.h"

#include <QTest>

using Kind = AddServerRules::Kind;

// Runs the sheet's decisions table by table: each slot ending in _data fills rows, and QtTest
// calls the slot of the same name once per row to fetch the columns and compare them. Outcome and
// Paste are declared as metatypes because they serve as column types. Slots that expect real
// wording build their own InstalledTexts, which lasts only for that call, and the final slot
// relies on none being installed.
Q_DECLARE_METATYPE(AddServerRules::Outcome)

Q_DECLARE_METATYPE(AddServerRules::Paste)

class TestAddServerRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << "" << int(Kind::nothing);
        QTest::newRow("only spaces") << "  \n\t " << int(Kind::nothing);
        QTest::newRow("share link") << "vless://id@host:443#x" << int(Kind::links);
        QTest::newRow("subscription URL") << "https://sub.example.org/abc" << int(Kind::subscriptionUrl);
        // Outer whitespace and the case of the scheme must not matter: this is still one URL.
        QTest::newRow("subscription URL with spaces") << "  HTTP://sub.example.org/abc \n"
                                                      << int(Kind::subscriptionUrl);
        // Only a text that is a single URL is a subscription. A line break between two makes it a
        // list to search.
        QTest::newRow("two URLs on two lines are searched for links")
            << "https://a.example/x\nhttps://b.example/y" << int(Kind::links);
        // Text with no scheme in sight is still handed to the link search; only blank text is
        // nothing.
        QTest::newRow("base64 list") << "dmxlc3M6Ly9pZEBob3N0OjQ0Mw==" << int(Kind::links);
        // The kind rests on the scheme and not on a complete address: the bare pre-fill has no
        // host, yet it already counts as a subscription URL.
        QTest::newRow("the prefill alone") << AddServerRules::subscriptionPrefill() << int(Kind::subscriptionUrl);
    }
    void kinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(int(AddServerRules::kindOf(text)), kind);
    }

    void prefill() { QCOMPARE(AddServerRules::subscriptionPrefill(), QStringLiteral("https://")); }

    // The columns from ok to error are the import result, selected is the server name for the
    // toast, and outcome is what the sheet must do: close or not, toast title, toast detail, error
    // line.
    void outcomes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("alreadyAdded");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<AddServerRules::Outcome>("outcome");
        // The whole detail when no name is known; with a name, the name and a middle dot go in
        // front.
        const QString ready = QString::fromUtf8("Selected – just tap Connect");
        QTest::newRow("two added") << "en" << true << 2 << false << ""
                                   << "Tokyo 1"
                                   << AddServerRules::Outcome{
                                          true, "2 server(s) added", QString::fromUtf8("Tokyo 1 · ") + ready, {}};
        // An empty name must leave no stray dot before the detail.
        QTest::newRow("added, nothing selected") << "en" << true << 1 << false << ""
                                                 << "" << AddServerRules::Outcome{true, "1 server(s) added", ready, {}};
        // alreadyAdded outweighs ok being false: the sheet closes with a toast and the error line
        // stays empty, although the import passed an error text.
        QTest::newRow("already added") << "en" << false << 0 << true << "Already added – selected"
                                       << "Tokyo 1"
                                       << AddServerRules::Outcome{
                                              true, "Already added", QString::fromUtf8("Tokyo 1 · ") + ready, {}};
        // A plain failure keeps the sheet open with the import's error unchanged. The selected
        // server is not mentioned, as nothing was added.
        QTest::newRow("no link") << "en" << false << 0 << false << "No valid VPN link found"
                                 << "Tokyo 1" << AddServerRules::Outcome{false, {}, {}, "No valid VPN link found"};
        QTest::newRow("HTTP 404") << "en" << false << 0 << false << "HTTP 404"
                                  << "" << AddServerRules::Outcome{false, {}, {}, "HTTP 404"};
        QTest::newRow("Burmese: added") << "my" << true << 3 << false << ""
                                        << "Tokyo 1"
                                        << AddServerRules::Outcome{
                                               true,
                                               QString::fromUtf8("3 ဆာဗာ ထည့်ပြီးပါပြီ"),
                                               QString::fromUtf8("Tokyo 1 · ရွေးပြီးပါပြီ – \"ချိတ်ဆက်မည်\" ကို နှိပ်ရုံသာ"),
                                               {}};
        // The error column is empty here and the title still appears, so the title must come from
        // the installed text, cut before its dash, and not from the import's error.
        QTest::newRow("Burmese: already added, before the en dash")
            << "my" << false << 0 << true << ""
            << ""
            << AddServerRules::Outcome{
                   true, QString::fromUtf8("ထည့်ပြီးသားဖြစ်သည်"), QString::fromUtf8("ရွေးပြီးပါပြီ – \"ချိတ်ဆက်မည်\" ကို နှိပ်ရုံသာ"), {}};
    }
    void outcomes()
    {
        QFETCH(QString, language);
        QFETCH(bool, ok);
        QFETCH(int, added);
        QFETCH(bool, alreadyAdded);
        QFETCH(QString, error);
        QFETCH(QString, selected);
        QFETCH(AddServerRules::Outcome, outcome);
        // Must come before outcome() is called, which reads its wording from the installed
        // language.
        InstalledTexts texts(language);
        QVERIFY(texts.ok());
        const AddServerRules::Outcome got = AddServerRules::outcome({ok, added, alreadyAdded, error}, selected);
        QCOMPARE(got.close, outcome.close);
        QCOMPARE(got.toastTitle, outcome.toastTitle);
        QCOMPARE(got.toastDetail, outcome.toastDetail);
        QCOMPARE(got.error, outcome.error);
    }

    void clipboard()
    {
        InstalledTexts texts;
        QVERIFY(texts.ok());
        QCOMPARE(AddServerRules::clipboardError(QString()), QStringLiteral("Clipboard is empty"));
        QCOMPARE(AddServerRules::clipboardError(" \n "), QStringLiteral("Clipboard is empty"));
        // An empty string means there is no error to show.
        QCOMPARE(AddServerRules::clipboardError("vless://x@y:1"), QString());
    }

    // Without a dash the whole text is the title.
    void pastes_data()
    {
        // Rows carry lengths, not texts, so a text of many megabytes exists only while its own row
        // runs.
        QTest::addColumn<qsizetype>("ascii");
        QTest::addColumn<qsizetype>("burmese");
        QTest::addColumn<AddServerRules::Paste>("kind");
        using P = AddServerRules::Paste;
        const qsizetype mib = 1024 * 1024;
        // The streamed type must match the column's, so plain int literals are converted. Products
        // with mib are qsizetype already.
        QTest::newRow("a link") << qsizetype(120) << qsizetype(0) << P::intoField;
        // The limit is inclusive: 65536 bytes go into the field, 65537 are imported at once.
        QTest::newRow("64 KiB still into the field") << qsizetype(64 * 1024) << qsizetype(0) << P::intoField;
        QTest::newRow("one more: imported at once") << qsizetype(64 * 1024 + 1) << qsizetype(0) << P::importNow;
        QTest::newRow("5 MB") << 5 * mib << qsizetype(0) << P::importNow;
        // Also inclusive: 16777216 bytes are accepted and one more is too large.
        QTest::newRow("16 MiB exactly") << 16 * mib << qsizetype(0) << P::importNow;
        QTest::newRow("one byte over") << 16 * mib + 1 << qsizetype(0) << P::tooLarge;
        // Burmese letters are three bytes each in UTF-8: the limit is on bytes.
        QTest::newRow("6 Mi Burmese letters: 18 MiB") << qsizetype(0) << 6 * mib << P::tooLarge;
        // 5242880 letters × 3 bytes = 15728640, under the 16777216 limit but far over 64 KiB,
        // hence importNow.
        QTest::newRow("5 Mi Burmese letters: 15 MiB") << qsizetype(0) << 5 * mib << P::importNow;
    }
    void pastes()
    {
        QFETCH(qsizetype, ascii);
        QFETCH(qsizetype, burmese);
        QFETCH(AddServerRules::Paste, kind);
        // U+1000 is one UTF-16 unit but three UTF-8 bytes, so the string's size() and its byte
        // count differ.
        const QString text = QString(ascii, QLatin1Char('a')) + QString(burmese, QChar(0x1000));
        QCOMPARE(AddServerRules::pasteKind(text), kind);
    }

    // The pre-fill is dropped only when the text right after it starts with a scheme of its own.
    void fieldAfterEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("pre-fill alone") << "https://" << "https://";
        QTest::newRow("completed pre-fill") << "https://sub.example/x" << "https://sub.example/x";
        QTest::newRow("http pasted after it") << "https://http://sub.example/x" << "http://sub.example/x";
        QTest::newRow("https pasted after it") << "https://https://sub.example/x" << "https://sub.example/x";
        QTest::newRow("a share link after it") << "https://vless://id@host:443#n" << "vless://id@host:443#n";
        // The scheme is recognised in any case, and the kept text is not lower-cased.
        QTest::newRow("upper-case scheme typed") << "https://HTTP://sub.example" << "HTTP://sub.example";
        QTest::newRow("no pre-fill: untouched") << "vless://id@host:443" << "vless://id@host:443";
        QTest::newRow("a path with a colon stays") << "https://sub.example/a://b" << "https://sub.example/a://b";
    }
    void fieldAfterEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(AddServerRules::fieldText(text), kept);
    }

    void alreadyAddedWithoutDash()
    {
        // With no texts installed the lookup gives back the key itself, which has no dash to cut
        // at. An InstalledTexts still alive here would change the result.
        QCOMPARE(AddServerRules::alreadyAddedTitle(), QStringLiteral("alreadyAdded")); // no texts installed
    }
};

QTEST_GUILESS_MAIN(TestAddServerRules)
#include "tst_add_server_rules.moc"
