// The links the menu, the share sheet and the premium screen open: the component encoding, the
// share endpoints, the purchase message and its two links, the fallback from the messenger's own
// link to its web link, and the menu's values and choices.

#include "core/uri_component.h"
#include "installed_texts.h"
#include "recording_url_opener.h"
#include "ui/rules/menu_rules.h"
#include "ui/rules/premium_rules.h"
#include "ui/rules/share_links.h"

#include <QTest>
#include <QUrl>

// Pins the exact strings and links that ShareLinks, PremiumRules and MenuRules produce, and the
// order in which a URL opener is asked for the messenger link and its web fallback. In the
// table-driven tests a _data slot builds the rows, and the slot of the same name runs once per row
// and fetches the columns by name. The English texts are installed before the first test and held
// in _texts until the last; the Burmese test installs its own set for its own length. The two
// metatype declarations let a theme mode and a plan be table columns.
Q_DECLARE_METATYPE(AppSettings::ThemeMode)
Q_DECLARE_METATYPE(DataPlan)

namespace {

// The escaped form of this link is written out in the expected share links, so a change here means
// changing those literals too.
const QString channel = QStringLiteral("https://messenger.example/orvikvpn");

DataPlan planOf(int days, const QString &price = QStringLiteral("4,000 Ks"), int devices = 1)
{
    // The braces fill DataPlan by position, with days, price and devices third to fifth.
    // Reordering its fields would break this line or silently swap two values of the same type.
    return {QStringLiteral("Premium"), QStringLiteral("Unlimited"), days, price, devices, false};
}

} // namespace

// QtTest finds the tests through the meta-object, so they have to be private slots. It runs a slot
// ending in _data as the table of its namesake, not as a test.
class TestShareLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    // QtTest calls this once before the first test. A failed check here stops the tests from
    // running, so none is compared against missing texts.
    void initTestCase()
    {
        // No language is named, yet the tests expect English wording, so the default has to be
        // English.
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    // The expected escapes are UTF-8 bytes in upper-case hexadecimal; letters, digits and the
    // marks of the first row pass through unescaped.
    void encodesAsOneComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("kept as they are") << "AZaz09-_.!~*'()"
                                          << "AZaz09-_.!~*'()";
        // The en dash is one character but three UTF-8 bytes, hence %E2%80%93. The ampersand must
        // become %26, since a bare one would end the parameter.
        QTest::newRow("share text: spaces, en dash, ampersand")
            << ShareLinks::shareText() << "Check%20out%20ORVIK%20VPN%20%E2%80%93%20fast%20%26%20secure%20VPN!";
        QTest::newRow("link: colon and slashes") << channel << "https%3A%2F%2Fmessenger.example%2Forvikvpn";
        // Form decoders read a bare + as a space, so it has to travel as %2B.
        QTest::newRow("query and fragment delimiters") << "a?b=c&d#e+f"
                                                       << "a%3Fb%3Dc%26d%23e%2Bf";
        QTest::newRow("others a URL reserves") << "@$,;:/[]"
                                               << "%40%24%2C%3B%3A%2F%5B%5D";
        // The percent sign itself becomes %25; left bare, it could be taken for the start of an
        // escape.
        QTest::newRow("percent, quote, line feed") << "100% \"x\"\n"
                                                   << "100%25%20%22x%22%0A";
        // Four code points, consonants and signs alike, take three UTF-8 bytes each and so give
        // twelve escapes.
        QTest::newRow("Burmese") << "မြန်"
                                 << "%E1%80%99%E1%80%BC%E1%80%94%E1%80%BA";
        // QString holds this character as two surrogates. They have to be encoded together as one
        // four-byte sequence, because half a pair has no valid UTF-8 form.
        QTest::newRow("outside the basic plane") << "\U0001F1F8"
                                                 << "%F0%9F%87%B8";
        QTest::newRow("empty") << ""
                               << "";
    }
    void encodesAsOneComponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(encodeUriComponent(text), encoded);
        // Decoding must give the text back, which checks the expected string as well as the
        // encoder. toLatin1 loses nothing here, as the encoded form is plain ASCII.
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), text);
    }

    void shareEndpoints_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("messenger")
            << ShareLinks::messengerShare(QStringLiteral("messenger.example"), channel)
            << "https://messenger.example/share/url?url=https%3A%2F%2Fmessenger.example%2Forvikvpn"
               "&text=Check%20out%20ORVIK%20VPN%20%E2%80%93%20fast%20%26%20secure%20VPN!";
        // Only the link travels here; this endpoint gets no share text.
        QTest::newRow("social network") << ShareLinks::socialShare(QStringLiteral("social.example"), channel)
                                        << "https://social.example/sharer/sharer.php?u="
                                           "https%3A%2F%2Fmessenger.example%2Forvikvpn";
        // One text parameter carries both parts, so the share text and the link are joined by an
        // escaped space.
        QTest::newRow("chat messenger")
            << ShareLinks::chatShare(QStringLiteral("chat.example"), channel)
            << "https://chat.example/send?text=Check%20out%20ORVIK%20VPN%20%E2%80%93%20fast%20%26%20secure%20VPN!"
               "%20https%3A%2F%2Fmessenger.example%2Forvikvpn";
        // A channel link with its own query cannot add parameters to the share link.
        QTest::newRow("channel with a query")
            << ShareLinks::socialShare(QStringLiteral("social.example"), QStringLiteral("https://m.example/c?u=x&v=y"))
            << "https://social.example/sharer/sharer.php?u=https%3A%2F%2Fm.example%2Fc%3Fu%3Dx%26v%3Dy";
    }
    void shareEndpoints()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        QCOMPARE(link, expected);
        // The link is whole as the system receives it.
        const QUrl url(link, QUrl::StrictMode);
        QVERIFY(url.isValid());
        // QUrl must leave the escapes alone: if %26 came back as a bare ampersand, the share text
        // would split into two parameters.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }

    void plainShareHasTextThenLink()
    {
        // This text is not part of a URL, so nothing is escaped, and a line feed puts the link on
        // its own line.
        QCOMPARE(ShareLinks::plainShare(channel),
                 QStringLiteral("Check out ORVIK VPN \u2013 fast & secure VPN!\nhttps://messenger.example/orvikvpn"));
    }

    // The lengths follow days / 30 rounded to the nearest whole month, with a half going up.
    void planTexts_data()
    {
        QTest::addColumn<DataPlan>("plan");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("message");
        QTest::newRow("30 days") << planOf(30) << "1 month"
                                 << "Unlimited data  \u00b7  1 device"
                                 << "Hi! I want to buy ORVIK VPN Premium (1 month / unlimited data / 1 device - "
                                    "4,000 Ks).";
        // 45 / 30 is 1.5, the lowest value that becomes 2 months, and it takes the plural.
        QTest::newRow("45 days round up") << planOf(45, QStringLiteral("5,500 Ks")) << "2 months"
                                          << "Unlimited data  \u00b7  1 device"
                                          << "Hi! I want to buy ORVIK VPN Premium (2 months / unlimited data / 1 "
                                             "device - 5,500 Ks).";
        // 44 / 30 is about 1.47, so it stays at 1 and keeps the singular.
        QTest::newRow("44 days round down") << planOf(44) << "1 month"
                                            << "Unlimited data  \u00b7  1 device"
                                            << "Hi! I want to buy ORVIK VPN Premium (1 month / unlimited data / 1 "
                                               "device - 4,000 Ks).";
        QTest::newRow("180 days, three devices")
            << planOf(180, QStringLiteral("18,000 Ks"), 3) << "6 months"
            << "Unlimited data  \u00b7  3 device"
            << "Hi! I want to buy ORVIK VPN Premium (6 months / unlimited data / 3 device - 18,000 Ks).";
    }
    void planTexts()
    {
        QFETCH(DataPlan, plan);
        QFETCH(QString, length);
        QFETCH(QString, details);
        QFETCH(QString, message);
        QCOMPARE(PremiumRules::planLength(plan), length);
        QCOMPARE(PremiumRules::planDetails(plan), details);
        QCOMPARE(PremiumRules::purchaseMessage(plan), message);
    }

    void planTextsInBurmese()
    {
        // A local, so that it ends with this test: themeValue runs later and expects English
        // again.
        InstalledTexts burmese(QStringLiteral("my"));
        QVERIFY(burmese.ok());
        const QString length = PremiumRules::planLength(planOf(60));
        // 60 / 30 gives 2. The digit stays Western while the word after it must be translated; the
        // exact Burmese word is left open.
        QVERIFY2(length.startsWith(QStringLiteral("2 ")) && !length.contains(QStringLiteral("month")),
                 qPrintable(length));
        // The message stays English for the sales account.
        QVERIFY(PremiumRules::purchaseMessage(planOf(60)).contains(QStringLiteral("(2 months / unlimited data")));
    }

    void purchaseLinks()
    {
        const QString message = PremiumRules::purchaseMessage(planOf(30));
        // Slashes and the comma are escaped, but the brackets, hyphen and full stop are not. Both
        // links must carry this same string.
        const QString m = QStringLiteral("Hi!%20I%20want%20to%20buy%20ORVIK%20VPN%20Premium%20(1%20month%20%2F%20"
                                         "unlimited%20data%20%2F%201%20device%20-%204%2C000%20Ks).");
        const QString deep = PremiumRules::purchaseDeepLink(QStringLiteral("orvik_sales"), message);
        QCOMPARE(deep, QStringLiteral("tg://resolve?domain=orvik_sales&text=") + m);
        // The web link has the handle in its path, where the deep link has it in the domain
        // parameter.
        const QString web =
            PremiumRules::purchaseWebLink(QStringLiteral("messenger.example"), QStringLiteral("orvik_sales"), message);
        QCOMPARE(web, QStringLiteral("https://messenger.example/orvik_sales?text=") + m);
        // Also covers the tg scheme, where QUrl reads "resolve" as the host; neither link may
        // change when parsed and written out again.
        for (const QString &link : {deep, web}) {
            const QUrl url(link, QUrl::StrictMode);
            QVERIFY2(url.isValid(), qPrintable(link));
            QCOMPARE(url.toString(QUrl::FullyEncoded), link);
        }
        // A handle that is not a plain user name cannot add to the link.
        QCOMPARE(PremiumRules::purchaseDeepLink(QStringLiteral("x&text=y"), QStringLiteral("m")),
                 QStringLiteral("tg://resolve?domain=x%26text%3Dy&text=m"));
    }

    // The asked column lists the links in the order they are tried, so the web link must be
    // missing when the first one is taken.
    void fallsBackToTheWebLink_data()
    {
        QTest::addColumn<QString>("deepLinkOutcome");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("firstTaken");
        const QString deep = QStringLiteral("tg://resolve?domain=s&text=m");
        const QString web = QStringLiteral("https://messenger.example/s?text=m");
        QTest::newRow("messenger installed") << "taken" << QStringList{deep} << true;
        QTest::newRow("messenger missing") << "declines" << QStringList{deep, web} << false;
        QTest::newRow("attempt fails") << "fails" << QStringList{deep, web} << false;
    }
    void fallsBackToTheWebLink()
    {
        QFETCH(QString, deepLinkOutcome);
        QFETCH(QStringList, asked);
        QFETCH(bool, firstTaken);
        RecordingUrlOpener opener;
        if (deepLinkOutcome == QLatin1String("declines"))
            opener.declines.insert(QStringLiteral("tg"));
        // An attempt that fails must lead to the web link just as a declined one does.
        if (deepLinkOutcome == QLatin1String("fails"))
            opener.fails.insert(QStringLiteral("tg"));
        // The web link's own failure is not reported either.
        opener.fails.insert(QStringLiteral("https"));
        // The result tells only whether the first link was taken. It is false in both fallback
        // rows, whatever becomes of the web link.
        QCOMPARE(opener.openOrFallBack(QUrl(QStringLiteral("tg://resolve?domain=s&text=m")),
                                       QUrl(QStringLiteral("https://messenger.example/s?text=m"))),
                 firstTaken);
        QStringList seen;
        for (const QUrl &url : opener.asked)
            seen << url.toString(QUrl::FullyEncoded);
        QCOMPARE(seen, asked);
    }

    void languageValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("value");
        QTest::newRow("en") << "en"
                            << "English";
        QTest::newRow("my") << "my"
                            << "မြန်မာ";
        // The region is ignored, so my_MM gives the same name as my.
        QTest::newRow("my_MM") << "my_MM"
                               << "မြန်မာ";
        QTest::newRow("not in the map") << "fr"
                                        << "English";
        QTest::newRow("empty") << ""
                               << "English";
    }
    void languageValue()
    {
        QFETCH(QString, locale);
        QFETCH(QString, value);
        QCOMPARE(MenuRules::languageValue(locale), value);
    }

    void themeValue_data()
    {
        QTest::addColumn<AppSettings::ThemeMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("system") << AppSettings::ThemeMode::System << "System default";
        QTest::newRow("light") << AppSettings::ThemeMode::Light << "Light";
        QTest::newRow("dark") << AppSettings::ThemeMode::Dark << "Dark";
    }
    void themeValue()
    {
        QFETCH(AppSettings::ThemeMode, mode);
        QFETCH(QString, text);
        // themeKey gives a text id, not a text. qtTrId returns the id itself when it finds no
        // translation, so a missing text fails the comparison.
        QCOMPARE(qtTrId(qPrintable(MenuRules::themeKey(mode))), text);
    }

    void languageChoicesInTheirOwnNames()
    {
        using O = MenuRules::Option;
        // The list comparison covers the order too: English has to come first.
        QCOMPARE(MenuRules::languageOptions(), (QList<O>{{"en", "globe", "English"}, {"my", "globe", "မြန်မာ"}}));
    }

    void licensesRowAndFooter()
    {
        QCOMPARE(MenuRules::licensesLabel(QStringLiteral("en")), QStringLiteral("Open source licenses"));
        // English texts are installed at this point, so the Burmese label follows the locale
        // passed in, not the installed language.
        QCOMPARE(MenuRules::licensesLabel(QStringLiteral("my")), QStringLiteral("ပွင့်လင်းရင်းမြစ် လိုင်စင်များ"));
        QCOMPARE(MenuRules::footer(QStringLiteral("1.0.0")), QStringLiteral("ORVIK VPN  \u00b7  v1.0.0"));
    }
};

// Starts only a QCoreApplication, so the tests need no display. The moc include is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestShareLinks)
#include "tst_share_links.moc"
