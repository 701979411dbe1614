// Where a Burmese text is divided into syllables (real words of the client's own texts), and where
// a line may end in a text that mixes Burmese with other scripts.

#include "l10n/burmese_syllables.h"
#include "l10n/localizer.h"
#include "l10n/paragraph_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

namespace {

// The text with "|" where a line may end.
QString withBreaks(const QString &text)
{
    // Holds one flag for each UTF-16 unit of the text; flag i says whether a line may end just
    // before unit i. The loop below reads a flag for each index after the first, so the list must
    // be at least as long as the text.
    const QList<bool> breaks = ParagraphLayout::breakOpportunities(text);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Index 0 is skipped because no line can end before the text begins, whatever its flag
        // says. In "Terms of Service" the flags at 6 and 9 are set, which gives "Terms |of
        // |Service".
        if (i > 0 && breaks.at(i))
            out.append(QLatin1Char('|'));
        out.append(text.at(i));
    }
    return out;
}

} // namespace

// Covers two layers: the division of pure Burmese text into syllables, and the layout rules built
// for mixed text, which are line ends, font family, letter spacing and line pitch. All but the
// last test are driven by rows from the matching _data method.
class TestBurmeseSyllables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In the expected texts "|" stands between syllables, never at the start or the end, so a text
    // of one syllable comes back unchanged.
    void syllables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("final consonant with asat") << "ရက်"
                                                   << "ရက်";
        QTest::newRow("medial and final") << "အတွက်"
                                          << "အ|တွက်";
        QTest::newRow("medials, vowel sign, final and visarga") << "ခွဲခြင်း"
                                                                << "ခွဲ|ခြင်း";
        QTest::newRow("final with visarga") << "ရှင်းလင်း"
                                            << "ရှင်း|လင်း";
        // The sentence mark is not a unit of its own: it stays with the syllable before it, so it
        // can't open a line.
        QTest::newRow("sentence end stays on its syllable") << "နိုင်သည်။"
                                                            << "နိုင်|သည်။";
        // Here a vowel sign and another killed consonant follow the first asat, so an asat alone
        // must not be taken as the end of a syllable. The closing genitive sign does stand alone.
        QTest::newRow("asat before a vowel sign") << "ကျွန်ုပ်တို့၏"
                                                  << "ကျွန်ုပ်|တို့|၏";
        // The dot below is stored before the asat here, so the consonant has to be recognised as
        // killed even though the asat does not follow it directly.
        QTest::newRow("dot below before asat") << "ကန့်သတ်ချက်"
                                               << "ကန့်|သတ်|ချက်";
        // The consonant under the stacking sign does not start a syllable: both halves of the
        // stack stay to the left of the break, and the next plain consonant opens the new
        // syllable.
        QTest::newRow("stacked consonant") << "ပုဂ္ဂလိက"
                                           << "ပုဂ္ဂ|လိ|က";
        QTest::newRow("stacked, then a genitive") << "ပစ္စည်း၏"
                                                  << "ပစ္စည်း|၏";
        // Kinzi is a consonant with asat and then the stacking sign. The asat must not cause a
        // break here, since the letter that follows is stacked onto the same cluster.
        QTest::newRow("kinzi") << "အင်္ဂလိပ်"
                               << "အင်္ဂ|လိပ်";
        QTest::newRow("independent vowel") << "ဥပဒေ"
                                           << "ဥ|ပ|ဒေ";
        QTest::newRow("standalone sign with its final") << "၎င်းတို့"
                                                        << "၎င်း|တို့";
        // This vowel sign is drawn to the left of its consonant but stored after it, so the break
        // has to follow the stored order and not the order seen on screen.
        QTest::newRow("vowel sign written first") << "ကော်မာ"
                                                  << "ကော်|မာ";
        QTest::newRow("digits stay together") << "၁၈နာရီ"
                                              << "၁၈|နာ|ရီ";
        // The comma closes its syllable and a break follows it directly, with no space needed.
        QTest::newRow("punctuation after a syllable") << "ကိစ္စများ၊ဥပဒေ"
                                                      << "ကိစ္စ|များ၊|ဥ|ပ|ဒေ";
        QTest::newRow("one letter") << "က"
                                    << "က";
        QTest::newRow("English") << "Terms"
                                 << "Terms";
        QTest::newRow("empty") << ""
                               << "";
    }
    void syllables()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // This marked() belongs to the class under test and supplies the "|" itself, whereas
        // lineBreaks() gets its marks from withBreaks().
        QCOMPARE(BurmeseSyllables::marked(text), expected);
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A space stays at the end of the line it closes, so the mark comes after the space and
        // not before it.
        QTest::newRow("Burmese words and a space") << "ဆာဗာ ထည့်ရန်"
                                                   << "ဆာ|ဗာ |ထည့်|ရန်";
        QTest::newRow("English name inside Burmese") << "ORVIK VPN ကို မျှဝေရန်"
                                                     << "ORVIK |VPN |ကို |မျှ|ဝေ|ရန်";
        // A change of script is a place to break even without a space between the two.
        QTest::newRow("English word joined to a particle") << "Premiumသို့"
                                                           << "Premium|သို့";
        // Quotation marks and brackets cling to what they enclose: no break after the opening one
        // or before the closing one, though a break may follow a closing bracket directly.
        QTest::newRow("quoted Burmese") << "\"ချိတ်ဆက်မည်\" ကို"
                                        << "\"ချိတ်|ဆက်|မည်\" |ကို";
        QTest::newRow("bracketed") << "(ကီး)ဖြင့်"
                                   << "(ကီး)|ဖြင့်";
        // A space would normally allow a break after it, but the combining sign that follows must
        // not open a line, so the break is dropped.
        QTest::newRow("a sign after a space hangs on nothing") << "က ့"
                                                               << "က ့";
        // The zero-width space acts like a visible one: it stays with the text before it and the
        // line may end after it.
        QTest::newRow("zero-width space") << "ကို\u200Bရှင်း"
                                          << "ကို\u200B|ရှင်း";
        // The newline already ends the line by force, so no optional break is flagged on either
        // side of it.
        QTest::newRow("hard break is no opportunity") << "ကို\nရှင်း"
                                                      << "ကို\nရှင်း";
        QTest::newRow("English") << "Terms of Service"
                                 << "Terms |of |Service";
    }
    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(withBreaks(text), expected);
    }

    // One Burmese letter anywhere is enough to give the whole text the Burmese family. Text
    // without any, the empty one and the one with a flag emoji included, gets the Latin family.
    void familyFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("burmese");
        QTest::newRow("Latin server name") << "Singapore 🇸🇬 #2" << false;
        QTest::newRow("package name") << "nlohmann-json" << false;
        QTest::newRow("Burmese name") << "ရန်ကုန် ဆာဗာ" << true;
        QTest::newRow("mixed") << "VPN ဆာဗာ" << true;
        QTest::newRow("empty") << "" << false;
    }
    void familyFor()
    {
        QFETCH(QString, text);
        QFETCH(bool, burmese);
        // The two family names are plain markers that familyFor() hands back, so this test does
        // not depend on installed fonts.
        QCOMPARE(Localizer::familyFor(text, QStringLiteral("Latin"), QStringLiteral("Burmese")),
                 burmese ? QStringLiteral("Burmese") : QStringLiteral("Latin"));
    }

    // The spacing passed in survives only where the text has no Burmese letter. One such letter in
    // an otherwise Latin name sets it to zero for the whole text, and an empty text keeps the 1.1.
    void capsLetterSpacing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("spacing");
        QTest::newRow("English") << "GENERAL" << 1.1;
        QTest::newRow("Burmese") << "အထွေထွေ" << 0.0;
        QTest::newRow("subscription name with Burmese") << "MY SUB ဆာဗာ" << 0.0;
        QTest::newRow("empty") << "" << 1.1;
    }
    void capsLetterSpacing()
    {
        QFETCH(QString, text);
        QFETCH(double, spacing);
        QCOMPARE(ParagraphLayout::capsLetterSpacing(1.1, text), spacing);
    }

    void linePitch_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("factor");
        // A factor of 1.6 at 14 pixels asks for a pitch of 22.4, a factor of 1.0 at 15 pixels for
        // just 15. The tight rows leave a font the least room and so put the lower limit to the
        // test.
        QTest::newRow("Latin body") << "Noto Sans" << 14 << 1.6;
        QTest::newRow("Burmese body") << "Noto Sans Myanmar" << 14 << 1.6;
        QTest::newRow("Burmese label") << "Noto Sans Myanmar" << 15 << 1.0;
        QTest::newRow("Latin, tight") << "Noto Sans" << 15 << 1.0;
    }
    void linePitch()
    {
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(double, factor);
        QFont font(family);
        // The size is set in pixels so that factor × size and the font's metrics are in the same
        // unit and can be compared.
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const qreal pitch = ParagraphLayout::linePitch(font, factor);
        // The style's pitch where the font fits in it, the font's own height where it does not.
        QCOMPARE(pitch, std::max(factor * size, metrics.ascent() + metrics.descent()));
        // QCOMPARE allows a tiny relative difference between doubles. These two checks don't, so
        // the pitch can't fall even slightly below either limit and cut into the glyphs.
        QVERIFY(pitch >= factor * size);
        QVERIFY(pitch >= metrics.ascent() + metrics.descent());
    }
    void linePitchOfTheClientsFonts()
    {
        // The fixed numbers behind the pages: Latin bodies get the style's 1.6 × 14, Burmese the
        // font's own height, well under the 1.6 × font height of the toolkit's proportional mode.
        QFont latin(QStringLiteral("Noto Sans"));
        latin.setPixelSize(14);
        // Equality with 22.4 holds only while the ascent and descent of this font at 14 pixels add
        // up to no more than that.
        QCOMPARE(ParagraphLayout::linePitch(latin, 1.6), 1.6 * 14);
        QFont burmese(QStringLiteral("Noto Sans Myanmar"));
        burmese.setPixelSize(14);
        const qreal pitch = ParagraphLayout::linePitch(burmese, 1.6);
        // The lower bound shows that the font's own height took over from the 22.4, the upper that
        // the factor was not applied on top of that height. Both depend on the named font being
        // installed, as Qt would otherwise measure a substitute. The pitch is printed on failure.
        QVERIFY2(pitch > 1.6 * 14 && pitch < 1.6 * QFontMetricsF(burmese).height(), qPrintable(QString::number(pitch)));
    }
};

// Font metrics need a running GUI application, which this macro creates and QTEST_APPLESS_MAIN
// would not.
QTEST_MAIN(TestBurmeseSyllables)
#include "tst_burmese_syllables.moc"
