// The two-language texts of the legal and about pages: the language part shown, numbered headings
// in Burmese, the paragraphs and which of them get a first-line indent, and the rights line.

#include "ui/rules/legal_text.h"

#include <QTest>

class TestLegalText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickLang_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("burmese");
        QTest::newRow("intro") << "Last updated: 1 May 2026\n\nနောက်ဆုံးပြင်ဆင်ချိန်"
                               << "\n\n"
                               << "Last updated: 1 May 2026"
                               << "နောက်ဆုံးပြင်ဆင်ချိန်";
        // Only the first blank line divides: the Burmese part keeps its own paragraphs.
        QTest::newRow("Burmese paragraphs") << "One.\n\nတစ်။\n\nနှစ်။"
                                            << "\n\n"
                                            << "One."
                                            << "တစ်။\n\nနှစ်။";
        QTest::newRow("no separator") << "support@orvik.example\n@orvik_sales"
                                      << "\n\n"
                                      << "support@orvik.example\n@orvik_sales"
                                      << "support@orvik.example\n@orvik_sales";
        QTest::newRow("white space around the parts") << "  English \n\n  မြန်မာ  \n"
                                                      << "\n\n"
                                                      << "English"
                                                      << "မြန်မာ";
        QTest::newRow("footer, one line feed") << "By using it you agree.\nသုံးခြင်းဖြင့် သဘောတူသည်။"
                                               << "\n"
                                               << "By using it you agree."
                                               << "သုံးခြင်းဖြင့် သဘောတူသည်။";
        QTest::newRow("empty Burmese part") << "English\n\n"
                                            << "\n\n"
                                            << "English"
                                            << "";
    }
    void pickLang()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, english);
        QFETCH(QString, burmese);
        QCOMPARE(LegalText::pickLang(text, false, separator), english);
        QCOMPARE(LegalText::pickLang(text, true, separator), burmese);
    }

    void pickHeading_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("burmese");
        QTest::newRow("numbered") << "3. On our servers / ကျွန်ုပ်တို့ ဆာဗာများပေါ်တွင်"
                                  << "3. On our servers"
                                  << "3. ကျွန်ုပ်တို့ ဆာဗာများပေါ်တွင်";
        QTest::newRow("two digits") << "14. Contact / ဆက်သွယ်ရန်"
                                    << "14. Contact"
                                    << "14. ဆက်သွယ်ရန်";
        QTest::newRow("number without a space") << "7.Sharing / မျှဝေခြင်း"
                                                << "7.Sharing"
                                                << "7.မျှဝေခြင်း";
        QTest::newRow("no number") << "Contact / ဆက်သွယ်ရန်"
                                   << "Contact"
                                   << "ဆက်သွယ်ရန်";
        QTest::newRow("no divider") << "4. Ads"
                                    << "4. Ads"
                                    << "4. Ads";
        // Only the first " / " divides: the Burmese title may hold one too.
        QTest::newRow("divider in the Burmese title") << "5. Purchases / ဝယ်ယူမှု / ငွေပေးချေမှု"
                                                      << "5. Purchases"
                                                      << "5. ဝယ်ယူမှု / ငွေပေးချေမှု";
        QTest::newRow("slash without spaces") << "9. HTTP/2 transports"
                                              << "9. HTTP/2 transports"
                                              << "9. HTTP/2 transports";
    }
    void pickHeading()
    {
        QFETCH(QString, heading);
        QFETCH(QString, english);
        QFETCH(QString, burmese);
        QCOMPARE(LegalText::pickHeading(heading, false), english);
        QCOMPARE(LegalText::pickHeading(heading, true), burmese);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("indented");
        QTest::newRow("one running paragraph")
            << "We keep nothing." << QStringList{"We keep nothing."} << QList<bool>{true};
        QTest::newRow("two paragraphs") << "First.\n\nSecond." << QStringList{"First.", "Second."}
                                        << QList<bool>{true, true};
        QTest::newRow("bullet list") << "• One\n• Two" << QStringList{"• One\n• Two"} << QList<bool>{false};
        QTest::newRow("one bullet line") << "• One" << QStringList{"• One"} << QList<bool>{false};
        QTest::newRow("bullet after white space") << "  • One" << QStringList{"  • One"} << QList<bool>{false};
        QTest::newRow("lines without bullets")
            << "support@orvik.example\n@orvik_sales" << QStringList{"support@orvik.example\n@orvik_sales"}
            << QList<bool>{false};
        QTest::newRow("bullet inside the text")
            << "Tap • to open." << QStringList{"Tap • to open."} << QList<bool>{true};
        QTest::newRow("text, then a list")
            << "It offers:\n\n• Speed\n• Privacy" << QStringList{"It offers:", "• Speed\n• Privacy"}
            << QList<bool>{true, false};
    }
    void paragraphs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, indented);
        QStringList gotTexts;
        QList<bool> gotIndented;
        for (const LegalText::Paragraph &p : LegalText::paragraphs(text)) {
            gotTexts.append(p.text);
            gotIndented.append(p.indented);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotIndented, indented);
    }

    void paragraphGap_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<double>("gap");
        QTest::newRow("body style") << 14.0 << 1.6 << 22.4;
        QTest::newRow("intro style") << 15.0 << 1.6 << 24.0;
        QTest::newRow("no size") << 0.0 << 1.6 << 22.4;
        QTest::newRow("no line height") << 15.0 << 0.0 << 21.0;
        QTest::newRow("neither") << 0.0 << 0.0 << 19.6;
    }
    void paragraphGap()
    {
        QFETCH(double, fontSize);
        QFETCH(double, lineHeight);
        QFETCH(double, gap);
        QVERIFY(qFuzzyCompare(LegalText::paragraphGap(fontSize, lineHeight), gap));
    }

    void rightsLineShowsTheYear()
    {
        QCOMPARE(LegalText::rightsLine(2031, false), QStringLiteral("© 2031 ORVIK VPN. All rights reserved."));
        QVERIFY(LegalText::rightsLine(2031, true).startsWith(QStringLiteral("© 2031 ORVIK VPN")));
    }
};

QTEST_APPLESS_MAIN(TestLegalText)
#include "tst_legal_text.moc"
