// The first screen's numbers: the intro's segments, the welcome word cut into whole letters
// (Burmese too), each letter's entrance, the sheen, the glow, the dots, the exit, and when the
// screen leads on.

#include "installed_texts.h"
#include "ui/rules/splash_rules.h"

#include <QTest>

namespace {

// Pins the timing and layout numbers of SplashRules as pure functions: values go in, and the
// results are compared with worked figures, without a clock or a window. Three inputs drive most
// of them: intro and exit, which run once from 0 to 1, and loop, the phase of the repeating
// motion. The eased segment tested first gives the curve that letters, hairline and subtitle then
// follow. Results that are doubles go through near, while strings, colours and choices are
// compared exactly.
bool near(double a, double b)
{
    // The tolerance is absolute because many expected values are 0, where QCOMPARE's relative
    // comparison of doubles is of no use. It is still far finer than the 0.001 left in the blur.
    return std::abs(a - b) < 1e-9;
}

} // namespace

// No texts are installed for the whole run; only burmeseWelcomeStaysWhole reads a translation, and
// it installs its own set.
class TestSplashRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The part of the intro between a and b is stretched to 0..1, held at its ends outside that
    // range, and eased out as 1 - (1 - t)^3.
    void seg_data()
    {
        QTest::addColumn<double>("intro");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("before its part") << 0.1 << 0.45 << 0.75 << 0.0;
        QTest::newRow("at its start") << 0.45 << 0.45 << 0.75 << 0.0;
        // (0.6 - 0.45) / 0.3 = 0.5, eased out: 1 - 0.5^3.
        QTest::newRow("halfway") << 0.6 << 0.45 << 0.75 << 0.875;
        QTest::newRow("at its end") << 0.75 << 0.45 << 0.75 << 1.0;
        QTest::newRow("after its end") << 1.0 << 0.45 << 0.75 << 1.0;
        // 0.1 / 0.4 is 0.25, which eases out to 1 - 0.75^3, about 0.578.
        QTest::newRow("glow: a quarter") << 0.1 << 0.0 << 0.4 << 1 - 0.75 * 0.75 * 0.75;
    }
    void seg()
    {
        QFETCH(double, intro);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        QVERIFY2(near(SplashRules::seg(intro, a, b), expected),
                 qPrintable(QString::number(SplashRules::seg(intro, a, b))));
    }

    void letters_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("English") << "Welcome" << QStringList{"W", "e", "l", "c", "o", "m", "e"};
        QTest::newRow("a combining accent stays on its letter")
            << QString::fromUtf8("Cafe\u0301!") << QStringList{"C", "a", "f", QString::fromUtf8("e\u0301"), "!"};
        // A flag is two regional indicators of two UTF-16 units each, so four units have to stay
        // together.
        QTest::newRow("a flag is one letter") << QString::fromUtf8("\U0001F1F8\U0001F1EC x")
                                              << QStringList{QString::fromUtf8("\U0001F1F8\U0001F1EC"), " ", "x"};
        // A consonant with a medial and vowel signs; a killed final consonant.
        QTest::newRow("Burmese clusters")
            << QString::fromUtf8("ကြိုဆိုပါသည်")
            << QStringList{QString::fromUtf8("ကြို"), QString::fromUtf8("ဆို"), QString::fromUtf8("ပါ"),
                           QString::fromUtf8("သ"), QString::fromUtf8("ည်")};
        // A stacked consonant (virama) is drawn under the one before it: one piece.
        QTest::newRow("Burmese stacked consonant")
            << QString::fromUtf8("မန္တလေး")
            << QStringList{QString::fromUtf8("မ"), QString::fromUtf8("န္တ"), QString::fromUtf8("လေး")};
        // The zero-width joiner binds the emoji on both sides of it, so five UTF-16 units form one
        // piece.
        QTest::newRow("a joined emoji is one letter")
            << QString::fromUtf8("\U0001F469\u200D\U0001F4BB!")
            << QStringList{QString::fromUtf8("\U0001F469\u200D\U0001F4BB"), "!"};
        // There is no letter before the mark to join, so it forms a piece of its own instead of
        // being dropped.
        QTest::newRow("a mark at the very start stays")
            << QString::fromUtf8("\u0301a") << QStringList{QString::fromUtf8("\u0301"), "a"};
        // An empty word gives an empty list, not a list holding one empty string.
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void letters()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, letters);
        QCOMPARE(SplashRules::letters(word), letters);
        // Joining the pieces must restore the word, so no character may be lost, doubled or moved
        // by the cut.
        QCOMPARE(SplashRules::letters(word).join(QString()), word);
    }

    // The word the screen shows in Burmese, from the translation itself.
    void burmeseWelcomeStaysWhole()
    {
        InstalledTexts texts(QStringLiteral("my"));
        QVERIFY(texts.ok());
        const QString word = qtTrId("welcome");
        QCOMPARE(word, QString::fromUtf8("ကြိုဆိုပါသည်"));
        const QStringList letters = SplashRules::letters(word);
        // The same five pieces as in the cluster row above; another count here means the
        // translation or the cutting has changed.
        QCOMPARE(letters.size(), 5);
        // front() needs a non-empty piece, so an empty one would break this loop as well as the
        // splash.
        for (const QString &letter : letters) {
            // No piece starts with a sign that belongs to the consonant before it.
            const QChar::Category first = letter.front().category();
            QVERIFY2(first != QChar::Mark_NonSpacing && first != QChar::Mark_SpacingCombining, qPrintable(letter));
        }
    }

    // A letter starts at 0.05 + 0.35 × index / count and takes 0.22 of the intro. With its eased
    // opacity o, the drop is 26 × (1 - o) and the blur 8 × (1 - o) + 0.001, so the blur never
    // reaches 0.
    void letter_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("intro");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("drop");
        QTest::addColumn<double>("blur");
        QTest::newRow("first letter, not yet") << 0 << 7 << 0.0 << 0.05 << 0.0 << 26.0 << 8.001;
        QTest::newRow("first letter, at its start") << 0 << 7 << 0.05 << 0.05 << 0.0 << 26.0 << 8.001;
        // Halfway through its 0.22: eased out to 0.875.
        QTest::newRow("first letter, halfway") << 0 << 7 << 0.16 << 0.05 << 0.875 << 3.25 << 1.001;
        // 0.05 + 0.22 is 0.27, where the movement is over and only the 0.001 of blur remains.
        QTest::newRow("first letter, in place") << 0 << 7 << 0.27 << 0.05 << 1.0 << 0.0 << 0.001;
        // 6 / 7 × 0.35 + 0.05 = 0.35.
        QTest::newRow("last of seven, at its start") << 6 << 7 << 0.35 << 0.35 << 0.0 << 26.0 << 8.001;
        // 0.35 + 0.22 is 0.57, so a word of seven letters is complete a little past the middle of
        // the intro.
        QTest::newRow("last of seven, in place") << 6 << 7 << 0.57 << 0.35 << 1.0 << 0.0 << 0.001;
        // 2 / 5 × 0.35 + 0.05 is 0.19: the start depends on the length of the word, not on the
        // index alone.
        QTest::newRow("third of five") << 2 << 5 << 0.19 << 0.19 << 0.0 << 26.0 << 8.001;
        // 0 / 0 would make the start NaN and spread to the other values; the start falls back to
        // 0.05 instead.
        QTest::newRow("no letters: no division by zero") << 0 << 0 << 1.0 << 0.05 << 1.0 << 0.0 << 0.001;
    }
    void letter()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(double, intro);
        QFETCH(double, start);
        QFETCH(double, opacity);
        QFETCH(double, drop);
        QFETCH(double, blur);
        const SplashRules::Letter l = SplashRules::letter(index, count, intro);
        QVERIFY(near(l.start, start));
        QVERIFY2(near(l.opacity, opacity), qPrintable(QString::number(l.opacity)));
        QVERIFY(near(l.dropPx, drop));
        QVERIFY(near(l.blur, blur));
    }

    // From intro 0.55 on, the position is -0.4 + 1.8 × loop. The middle stops are that position
    // and 0.15 to either side, each held within 0..1, so the stops never run backwards.
    void sheen_data()
    {
        QTest::addColumn<double>("intro");
        QTest::addColumn<double>("loop");
        QTest::addColumn<double>("position");
        QTest::addColumn<QList<double>>("stops");
        // Before 0.55 the loop is ignored, even at 0.9, and the position is parked at -1, off the
        // left end.
        QTest::newRow("early intro: all B") << 0.54 << 0.9 << -1.0 << QList<double>{0, 0, 0, 0, 1};
        // -0.4 + 0.15 is still below 0, so the three middle stops collapse to 0 and only the last
        // two colours, which are equal, show.
        QTest::newRow("loop start") << 0.55 << 0.0 << -0.4 << QList<double>{0, 0, 0, 0, 1};
        QTest::newRow("mid loop") << 1.0 << 0.5 << 0.5 << QList<double>{0, 0.35, 0.5, 0.65, 1};
        // 1.4 - 0.15 is above 1, so the middle stops collapse to 1 and the first two colours fill
        // the word. The sheen has passed completely.
        QTest::newRow("loop end: all A") << 1.0 << 1.0 << 1.4 << QList<double>{0, 1, 1, 1, 1};
    }
    void sheen()
    {
        QFETCH(double, intro);
        QFETCH(double, loop);
        QFETCH(double, position);
        QFETCH(QList<double>, stops);
        const double s = SplashRules::sheenPosition(intro, loop);
        QVERIFY(near(s, position));
        const QList<double> got = SplashRules::sheenStops(s);
        // Checked before the loop, which reads five entries by index.
        QCOMPARE(got.size(), 5);
        for (int i = 0; i < 5; ++i)
            QVERIFY2(near(got[i], stops[i]), qPrintable(QString::number(got[i])));
    }

    void colours()
    {
        // Five colours to match the five stops. The first two are equal and so are the last two,
        // which keeps both sides of the sheen flat.
        QCOMPARE(SplashRules::sheenColors(true),
                 (QList<QColor>{Qt::white, Qt::white, Qt::white, QColor(0xB9, 0xBA, 0xC2), QColor(0xB9, 0xBA, 0xC2)}));
        const QColor a(0x0A, 0x16, 0x28), b(0x2F, 0x8C, 0xFF), h(0x9B, 0xD0, 0xFF);
        QCOMPARE(SplashRules::sheenColors(false), (QList<QColor>{a, a, h, b, b}));
        QCOMPARE(SplashRules::themeColor(true), QColor(Qt::white));
        // The same blue that ends the false gradient, so the two have to change together.
        QCOMPARE(SplashRules::themeColor(false), b);
    }

    // The diameter is 360 + 20 × sin(2π × loop). It is the same at loop 0 and 1, so the glow does
    // not jump when the loop restarts.
    void glowAndLines_data()
    {
        QTest::addColumn<double>("loop");
        QTest::addColumn<double>("diameter");
        QTest::newRow("loop start") << 0.0 << 360.0;
        QTest::newRow("widest") << 0.25 << 380.0;
        QTest::newRow("back at the middle") << 0.5 << 360.0;
        QTest::newRow("narrowest") << 0.75 << 340.0;
    }
    void glowAndLines()
    {
        QFETCH(double, loop);
        QFETCH(double, diameter);
        QVERIFY(near(SplashRules::glowDiameter(loop), diameter));
        // The checks from here on do not use the row's loop, so they simply repeat in each row.
        // The glow peaks at 0.10 or 0.14 depending on the first argument.
        QVERIFY(near(SplashRules::glowOpacity(true, 1), 0.10));
        QVERIFY(near(SplashRules::glowOpacity(false, 1), 0.14));
        QVERIFY(near(SplashRules::glowOpacity(false, 0), 0));
        QVERIFY(near(SplashRules::hairlineWidth(0.45), 0));
        // 0.6 is halfway through 0.45..0.75, so the line has 0.875 of its full 140, which is
        // 122.5.
        QVERIFY(near(SplashRules::hairlineWidth(0.6), 140 * 0.875));
        QVERIFY(near(SplashRules::hairlineWidth(1), 140));
        // The subtitle runs from 0.5 to 0.8: 0.65 is its middle, and its drop goes from 10 to 0
        // over the same stretch.
        QVERIFY(near(SplashRules::subtitleOpacity(0.65), 0.875));
        QVERIFY(near(SplashRules::subtitleDropPx(0.5), 10));
        QVERIFY(near(SplashRules::subtitleDropPx(0.8), 0));
        QVERIFY(near(SplashRules::taglineOpacity(0.7), 0));
        // The tagline ends at 0.9, not at full opacity.
        QVERIFY(near(SplashRules::taglineOpacity(1), 0.9));
    }

    void dots_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("loop");
        QTest::addColumn<double>("opacity");
        // (sin(2π loop − 0.8 i) × 0.5 + 0.5) × 0.45 + 0.35: between 0.35 and 0.80.
        QTest::newRow("dot 0 at the start") << 0 << 0.0 << 0.575;
        QTest::newRow("dot 0 brightest") << 0 << 0.25 << 0.80;
        QTest::newRow("dot 0 faintest") << 0 << 0.75 << 0.35;
        // Each dot trails the one before it by 0.8 radians, so at loop 0 this one is at about 0.41
        // while dot 0 is at 0.575.
        QTest::newRow("dot 1 lags") << 1 << 0.0 << (std::sin(-0.8) * 0.5 + 0.5) * 0.45 + 0.35;
        // π / 2 - 1.6 is just below 0, so this dot is near its middle, about 0.57, while dot 0 is
        // at its brightest.
        QTest::newRow("dot 2 lags more") << 2 << 0.25 << (std::sin(M_PI / 2 - 1.6) * 0.5 + 0.5) * 0.45 + 0.35;
    }
    void dots()
    {
        QFETCH(int, index);
        QFETCH(double, loop);
        QFETCH(double, opacity);
        QVERIFY2(near(SplashRules::dotOpacity(index, loop), opacity),
                 qPrintable(QString::number(SplashRules::dotOpacity(index, loop))));
    }

    void dotsRowAndExit()
    {
        // The row fades in late in the intro, out with the exit, and is gone under the panel.
        QVERIFY(near(SplashRules::dotsOpacity(0.6, 0, false), 0));
        QVERIFY(near(SplashRules::dotsOpacity(1, 0, false), 1));
        // The row fades in step with the exit, while the block eases in: at 0.5 the row is half
        // gone and the block still has 0.875 of its opacity.
        QVERIFY(near(SplashRules::dotsOpacity(1, 0.5, false), 0.5));
        QVERIFY(near(SplashRules::dotsOpacity(1, 1, false), 0));
        // The last argument overrides the rest: the row is hidden even with the intro complete and
        // no exit begun.
        QVERIFY(near(SplashRules::dotsOpacity(1, 0, true), 0));
        // The block rises 30 × e and fades with e = exit eased in.
        QVERIFY(near(SplashRules::exitRisePx(0), 0));
        // 0.5 eased in is 0.5^3 = 0.125, so the block has risen 3.75 of its 30.
        QVERIFY(near(SplashRules::exitRisePx(0.5), 30 * 0.125));
        QVERIFY(near(SplashRules::exitRisePx(1), 30));
        QVERIFY(near(SplashRules::exitOpacity(0.5), 0.875));
        QVERIFY(near(SplashRules::exitOpacity(1), 0));
    }

    void next_data()
    {
        QTest::addColumn<bool>("startupDone");
        QTest::addColumn<bool>("minimumElapsed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("next");
        // The outcomes travel as int, so the enum needs no metatype declaration to be a column.
        const int wait = int(SplashRules::Next::wait), home = int(SplashRules::Next::goHome),
                  consent = int(SplashRules::Next::showConsent);
        // Consent is already given here, yet the answer is to wait: acceptance counts only once
        // both start-up and the minimum time are over.
        QTest::newRow("fast start-up waits for the minimum") << true << false << true << wait;
        QTest::newRow("slow start-up waits for itself") << false << true << true << wait;
        QTest::newRow("both over, accepted") << true << true << true << home;
        QTest::newRow("both over, not accepted") << true << true << false << consent;
        QTest::newRow("neither") << false << false << false << wait;
    }
    void next()
    {
        QFETCH(bool, startupDone);
        QFETCH(bool, minimumElapsed);
        QFETCH(bool, accepted);
        QFETCH(int, next);
        QCOMPARE(int(SplashRules::next(startupDone, minimumElapsed, accepted)), next);
        QCOMPARE(SplashRules::minimumMs, 2600);
    }

    void tagline_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // Letter spacing 3 pulls Burmese vowel signs off their consonants.
        QTest::addColumn<double>("spacing");
        const QString english = QStringLiteral("Secure • Fast • Stable");
        const QString burmese = QStringLiteral("လုံခြုံ • မြန်ဆန် • တည်ငြိမ်");
        QTest::newRow("english") << "en" << english << 3.0;
        QTest::newRow("burmese") << "my" << burmese << 0.0;
        QTest::newRow("burmese with region") << "my_MM" << burmese << 0.0;
        // Both the underscore and the dash form of a region must be recognised as Burmese.
        QTest::newRow("burmese, dash") << "my-MM" << burmese << 0.0;
        QTest::newRow("english with region") << "en-GB" << english << 3.0;
        QTest::newRow("other language") << "fr" << english << 3.0;
        QTest::newRow("deprecated code of another language") << "iw" << english << 3.0;
        // An empty locale falls back to English and its spacing, as an unknown language does.
        QTest::newRow("empty") << "" << english << 3.0;
    }
    void tagline()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QFETCH(double, spacing);
        QCOMPARE(SplashRules::tagline(locale), expected);
        // The second argument is the spacing asked for. It comes back unchanged except for
        // Burmese, which gets 0.
        QCOMPARE(SplashRules::letterSpacing(locale, 3), spacing);
    }

    // The scale is available / natural, at most 1. Below 0.85 the line wraps instead and goes back
    // to full size, so shrinking and wrapping never combine.
    void consentLine_data()
    {
        QTest::addColumn<double>("natural");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("fits") << 300.0 << 372.0 << 1.0 << false;
        QTest::newRow("exactly fits") << 372.0 << 372.0 << 1.0 << false;
        QTest::newRow("a little too wide: shrunk") << 400.0 << 372.0 << 0.93 << false;
        // 340 / 400 is exactly the limit, which still counts as shrinking.
        QTest::newRow("at the smallest scale") << 400.0 << 340.0 << 0.85 << false;
        // 339 / 400 is 0.8475, just under the limit, so the line wraps at scale 1.
        QTest::newRow("below it: wrapped at full size") << 400.0 << 339.0 << 1.0 << true;
        QTest::newRow("Burmese on a phone") << 760.0 << 372.0 << 1.0 << true;
        // 0 / 400 is below the limit, so the line wraps at full size rather than shrinking to
        // nothing.
        QTest::newRow("no width yet") << 400.0 << 0.0 << 1.0 << true;
        // A natural width of 0 must not be divided by; it counts as fitting.
        QTest::newRow("nothing measured yet") << 0.0 << 372.0 << 1.0 << false;
    }
    void consentLine()
    {
        QFETCH(double, natural);
        QFETCH(double, available);
        QFETCH(double, scale);
        QFETCH(bool, wrap);
        const SplashRules::LineFit fit = SplashRules::consentLine(natural, available);
        QVERIFY2(near(fit.scale, scale), qPrintable(QString::number(fit.scale)));
        QCOMPARE(fit.wrap, wrap);
    }
};

// QColor is a plain value type, so the colour checks run without a GUI application.
QTEST_GUILESS_MAIN(TestSplashRules)
#include "tst_splash_rules.moc"
