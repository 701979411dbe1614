// The texts of the screens in English and Burmese: the key table against the translators' files,
// the lookup with its fallbacks, the exact English of texts with special characters, that the
// Burmese is standard Unicode Burmese, and a language switch reaching a QML binding.

#include "core/app_config.h"
#include "l10n/app_texts.h"
#include "l10n/localizer.h"
#include "store/app_settings.h"
#include "test_store.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// One message element of a translators' file. readTs fills the fields separately, so a message
// without a translation element keeps an empty translation and type.
struct TsMessage
{
    // The English text. The expected English of both languages' tests comes from here, not from
    // the translation field of the English file.
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty for a finished translation
};

// A whole file in two views: the list of ids shows duplicates and order, the map gives the texts
// by id. A repeated id appears twice in the list but has one map entry, where the later texts
// overwrite the earlier ones.
struct TsFile
{
    QString language;
    QStringList ids; // in file order, duplicates kept
    QMap<QString, TsMessage> messages;
};

// Reads a file in one forward pass with a stream reader. A file that cannot be opened and one that
// is not well formed both give an empty TsFile, so callers see the failure as an empty language or
// an empty id list.
TsFile readTs(const QString &name)
{
    TsFile ts;
    // A bare name is looked up in the source translations folder; an absolute path is taken as it
    // is, which the lupdate test needs for its copy in a temporary folder.
    QFile file(QDir::isAbsolutePath(name) ? name : QStringLiteral(ORVIK_L10N_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return ts;
    QXmlStreamReader xml(&file);
    // Kept across loop rounds, because source and translation are child elements that arrive after
    // the message element carrying their id.
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
            ts.ids.append(id);
        } else if (xml.name() == QLatin1String("source")) {
            // readElementText moves the reader to the closing tag. It raises an error if it meets
            // a child element, so a translation split into plural forms would make the whole file
            // come back empty.
            ts.messages[id].source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The type has to be read before the text: once readElementText has moved on to the
            // end tag, the attributes are gone.
            ts.messages[id].type = xml.attributes().value(QLatin1String("type")).toString();
            ts.messages[id].translation = xml.readElementText();
        }
    }
    // Texts collected before an XML error are thrown away, so a half-read file cannot pass for a
    // short one.
    return xml.hasError() ? TsFile{} : ts;
}

// The letters U+1000 to U+1021, plus great SA (U+103F), which Unicode encodes apart from them.
bool isConsonant(char16_t c)
{
    return (c >= 0x1000 && c <= 0x1021) || c == 0x103F;
}
bool isMyanmar(char16_t c)
{
    return c >= 0x1000 && c <= 0x109F;
}
// Vowel signs, tone marks, the stacking sign U+1039, asat U+103A and the four medials: characters
// that need a base letter before them. The medials are thus a subset of this range.
bool isDependentSign(char16_t c)
{
    return c >= 0x102B && c <= 0x103E;
}
// Medials Y, R, W and H, whose code points ascend in the order the standard stores them. The order
// check in burmeseProblems relies on this.
bool isMedial(char16_t c)
{
    return c >= 0x103B && c <= 0x103E;
}

// What marks a text as not standard Unicode Burmese: the legacy Zawgyi encoding (vowel sign E
// typed before its consonant, its private glyph variants, its kinzi and medial orders) or signs in
// an order the standard does not allow. Latin words must be names the English text has too.
QStringList burmeseProblems(const QString &text, const QString &english)
{
    // One entry per broken rule, so a single character can add several. An empty list means that
    // the text passed.
    QStringList problems;
    // Normalization sorts combining marks by class, and dot below (U+1037) comes before asat
    // (U+103A). The sequence 1014 103A 1037 is therefore changed to 1014 1037 103A and reported,
    // while the second form stays as it is.
    if (text.normalized(QString::NormalizationForm_C) != text)
        problems << QStringLiteral("not in normalization form C (signs out of order)");
    // The non-ASCII characters accepted besides Burmese. A new symbol in a translation has to be
    // added here or it is reported as unexpected.
    static const QString punctuation = QStringLiteral("…–•⚠");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A space stands in for the missing neighbour at either end, so a sign at index 0 counts
        // as having no letter before it and a stacking sign at the very end as having no consonant
        // after it.
        const char16_t prev = i > 0 ? text.at(i - 1).unicode() : u' ';
        const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : u' ';
        // The position is an index in UTF-16 units, not in visible letters; vowel sign E at the
        // start of a text reads " at 0 (U+1031)".
        const QString at = QStringLiteral(" at %1 (U+%2)").arg(i).arg(int(c), 4, 16, QLatin1Char('0'));
        // This upper part of the block holds letters for other languages, and Zawgyi puts its
        // glyph variants there. Burmese digits and punctuation, U+1040 to U+104F, lie below it and
        // pass.
        if (c >= 0x1050 && c <= 0x109F)
            problems << QStringLiteral("outside standard Burmese") + at;
        else if (!isMyanmar(c) && !(c >= 0x20 && c < 0x7F) && !punctuation.contains(QChar(c)))
            problems << QStringLiteral("unexpected character") + at;
        // Vowel sign E is stored after its consonant though it is drawn before it. It is also a
        // dependent sign, so the else keeps the same fault from being reported twice.
        if (c == 0x1031 && !isMyanmar(prev))
            problems << QStringLiteral("vowel sign E at the start of a word") + at;
        else if (isDependentSign(c) && !isMyanmar(prev))
            problems << QStringLiteral("dependent sign without a letter") + at;
        // Y and R must touch the consonant, whereas W and H may follow another medial. In 1000
        // 103D 103B the Y follows a W and is reported here, and again by the order check below.
        if ((c == 0x103B || c == 0x103C) && !isConsonant(prev))
            problems << QStringLiteral("medial Y/R not right after a consonant") + at;
        // Equal code points count as well, so a medial typed twice is reported.
        if (isMedial(c) && isMedial(prev) && prev >= c)
            problems << QStringLiteral("medials out of order") + at;
        // The stored order is consonant, medials, then E: the standard word for school begins 1000
        // 103B 1031. A medial following E means the text was typed in another order.
        if (c == 0x1031 && isMedial(next))
            problems << QStringLiteral("medial after vowel sign E") + at;
        // A stacking sign joins two consonants, or follows asat in a kinzi (1004 103A 1039 and a
        // consonant). Zawgyi uses U+1039 as its visible asat, so its 1004 1039 1038 fails because
        // 1038 is a tone mark and not a consonant.
        if (c == 0x1039 && !(isConsonant(next) && (isConsonant(prev) || prev == 0x103A)))
            problems << QStringLiteral("stacking sign not between consonants") + at;
        // Asat directly before a stacking sign is accepted just for kinzi, whose base letter is
        // NGA (U+1004). The stacking rule above accepts asat without looking at the letter before
        // it.
        if (c == 0x103A && next == 0x1039 && prev != 0x1004)
            problems << QStringLiteral("kinzi without NGA") + at;
        // In 101E 1039 1004 103A the stacking sign does stand between two consonants, so the rule
        // above lets it pass. The asat after NGA shows that a kinzi was meant, which has to be
        // stored as 1004 103A 1039.
        if (c == 0x1039 && next == 0x1004 && i + 2 < text.size() && text.at(i + 2).unicode() == 0x103A)
            problems << QStringLiteral("kinzi typed as a stacked NGA") + at;
    }
    // Digits after the first letter belong to the word, so Hysteria2 is compared as one name.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    for (auto it = latinWord.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        // The match is on whole words and ignores case. The word holds just ASCII letters and
        // digits, so it can go into the pattern without escaping. "Telegram" passes against "Join
        // Telegram"; "Connect" fails against "Tap here".
        if (!english.contains(
                QRegularExpression(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption)))
            problems << QStringLiteral("Latin word that is no name of the English text: ") + word;
    }
    return problems;
}

} // namespace

// The tests share one store, one settings object and one localizer, and compare what the localizer
// returns with the two parsed files. A test that needs its own Localizer first resets the shared
// one and creates it anew at the end.
class TestLocalization : public QObject
{
    Q_OBJECT

    TestStore _store;
    // The declaration order matters: settings point to the store and the localizer to the
    // settings, and members are destroyed in reverse, so the localizer goes first.
    std::unique_ptr<AppSettings> _settings;
    std::unique_ptr<Localizer> _localizer;
    TsFile _en;
    TsFile _my;

    // Leaves the shared localizer in the given language. Callers do not switch back, because init
    // does so before the next test.
    QString textIn(const QString &locale, const QString &key)
    {
        _localizer->setLanguage(locale);
        return _localizer->tr(key);
    }

private Q_SLOTS:
    // Qt Test skips the remaining tests if this one fails. An unreadable file has an empty
    // language, so the two comparisons at the end stop the run there instead of letting every
    // later test fail on empty texts.
    void initTestCase()
    {
        _settings = std::make_unique<AppSettings>(_store.store.get());
        _localizer = std::make_unique<Localizer>(_settings.get());
        _en = readTs(QStringLiteral("orvikvpn_en.ts"));
        _my = readTs(QStringLiteral("orvikvpn_my.ts"));
        QCOMPARE(_en.language, QStringLiteral("en"));
        QCOMPARE(_my.language, QStringLiteral("my"));
    }

    // Runs before each test function and each data row, so a row that selected Burmese does not
    // affect the next.
    void init() { _localizer->setLanguage(QStringLiteral("en")); }

    // Every key of the table is in both translators' files, once, and nothing else is.
    void bothLanguagesHoldExactlyTheKeys()
    {
        const QStringList keys = AppTexts::keys();
        // A set drops duplicates, so a key listed twice in the table makes the two sizes differ.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        for (const TsFile *ts : {&_en, &_my}) {
            QStringList ids = ts->ids;
            QStringList expected = keys;
            ids.sort();
            expected.sort();
            // Sorting takes file order out of the comparison but keeps duplicates, so a message
            // entered twice in a file fails just as a missing or extra one does.
            QCOMPARE(ids, expected);
        }
        for (const QString &key : keys) {
            // operator[] adds an empty message for an absent id, so a gap shows up as an empty
            // text in the checks below.
            const TsMessage &english = _en.messages[key];
            const TsMessage &burmese = _my.messages[key];
            QVERIFY2(!english.source.isEmpty(), qPrintable(key));
            // The Burmese file carries the same English as its source and a finished translation.
            QVERIFY2(burmese.source == english.source, qPrintable(key));
            // An empty type marks a finished translation; "unfinished" fails here even when a text
            // is present.
            QVERIFY2(burmese.type.isEmpty() && !burmese.translation.isEmpty(), qPrintable(key));
        }
    }

    // The files hold the English the key table has now: lupdate, run on a copy, changes no text.
    void filesAreUpToDateWithTheKeyTable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("orvikvpn_en.ts"));
        QVERIFY(QFile::copy(QStringLiteral(ORVIK_L10N_DIR "/orvikvpn_en.ts"), copy));
        QProcess lupdate;
        // With -no-obsolete, messages whose key has left app_texts.cpp are dropped from the copy,
        // so a removed key changes the id list just as a new one does.
        lupdate.start(QStringLiteral(ORVIK_LUPDATE),
                      {QStringLiteral(ORVIK_L10N_DIR "/app_texts.cpp"), QStringLiteral("-source-language"),
                       QStringLiteral("en"), QStringLiteral("-no-obsolete"), QStringLiteral("-ts"), copy});
        // False after a minute, and also when the tool could not be started.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        const TsFile updated = readTs(copy);
        // Compared unsorted, so the messages also have to come in the order in which lupdate
        // writes them.
        QCOMPARE(updated.ids, _en.ids);
        // Equal ids do not reveal a reworded text, so the English of each key is compared too.
        for (const QString &key : AppTexts::keys())
            QVERIFY2(updated.messages[key].source == _en.messages[key].source,
                     qPrintable(key + QStringLiteral(": the .ts files need lupdate")));
    }

    // What the program shows is what the files hold: the compiled English and Burmese.
    void compiledTextsMatchTheFiles()
    {
        for (const QString &key : AppTexts::keys()) {
            QCOMPARE(textIn(QStringLiteral("en"), key), _en.messages[key].source);
            QCOMPARE(textIn(QStringLiteral("my"), key), _my.messages[key].translation);
        }
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<burmese>" stands for the Burmese text of the key

        QTest::newRow("English") << "en"
                                 << "connect"
                                 << "Connect";
        QTest::newRow("Burmese") << "my"
                                 << "connect"
                                 << "<burmese>";
        QTest::newRow("Burmese with region") << "my_MM"
                                             << "connect"
                                             << "<burmese>";
        QTest::newRow("English of a region") << "en_GB"
                                             << "connect"
                                             << "Connect";
        QTest::newRow("English, BCP 47 form") << "en-US"
                                              << "connect"
                                              << "Connect";
        QTest::newRow("unsupported language") << "fr"
                                              << "connect"
                                              << "Connect";
        // Qt turns the old code iw into he, which languageCodes checks; Hebrew has no texts here,
        // so English is expected.
        QTest::newRow("deprecated code of an unsupported language") << "iw"
                                                                    << "connect"
                                                                    << "Connect";
        QTest::newRow("empty locale") << ""
                                      << "connect"
                                      << "Connect";
        // An unknown key comes back as itself in all three unknown-key rows, so a missing text
        // shows up on screen as its key.
        QTest::newRow("unknown key, English") << "en"
                                              << "noSuchKey"
                                              << "noSuchKey";
        QTest::newRow("unknown key, Burmese") << "my"
                                              << "noSuchKey"
                                              << "noSuchKey";
        QTest::newRow("unknown key, unsupported language") << "fr"
                                                           << "noSuchKey"
                                                           << "noSuchKey";
    }

    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Taking the text from the parsed file lets translators reword it without a change to the
        // rows above.
        if (expected == QLatin1String("<burmese>"))
            expected = _my.messages[key].translation;
        QCOMPARE(textIn(locale, key), expected);
    }

    void languageCodes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("supported");

        QTest::newRow("en") << "en"
                            << "en" << true;
        QTest::newRow("my") << "my"
                            << "my" << true;
        QTest::newRow("region ignored") << "en_US"
                                        << "en" << true;
        QTest::newRow("script and region ignored") << "my_Mymr_MM"
                                                   << "my" << true;
        QTest::newRow("BCP 47") << "my-MM"
                                << "my" << true;
        QTest::newRow("upper case") << "EN"
                                    << "en" << true;
        QTest::newRow("French") << "fr_FR"
                                << "fr" << false;
        // The code is modernized even when the language is unsupported, so callers get he and not
        // iw. The next row does the same with in and id, with a region attached.
        QTest::newRow("deprecated Hebrew") << "iw"
                                           << "he" << false;
        QTest::newRow("deprecated Indonesian") << "in_ID"
                                               << "id" << false;
    }

    void languageCodes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(bool, supported);
        QCOMPARE(Localizer::languageCode(locale), code);
        QCOMPARE(Localizer::isSupported(locale), supported);
    }

    // A key the Burmese translations lack shows in English; one neither has shows as itself.
    void missingBurmeseTextFallsBackToEnglish()
    {
        AppSettings settings(_store.store.get());
        _localizer.reset(); // one set of translators at a time
        // Small fixture translations with known gaps: alpha exists in both languages, beta in
        // English alone, gamma in neither. The real files cannot serve here, as
        // bothLanguagesHoldExactlyTheKeys demands that they have no gaps.
        Localizer fixture(&settings, QStringLiteral(":/l10n_fixture"), QStringLiteral("fixture"));
        fixture.setLanguage(QStringLiteral("my"));
        QCOMPARE(fixture.tr(QStringLiteral("alpha")), QStringLiteral("အယ်လ်ဖာ"));
        QCOMPARE(fixture.tr(QStringLiteral("beta")), QStringLiteral("Beta"));
        QCOMPARE(fixture.tr(QStringLiteral("gamma")), QStringLiteral("gamma"));
        fixture.setLanguage(QStringLiteral("en"));
        QCOMPARE(fixture.tr(QStringLiteral("alpha")), QStringLiteral("Alpha"));
        _localizer = std::make_unique<Localizer>(_settings.get());
    }

    // Texts whose spaces and punctuation the screens rely on, written out code point by code point.
    void exactEnglish_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");

        // U+2026 is one character; three separate dots would fail.
        QTest::newRow("connecting") << "connecting" << QStringLiteral(u"Connecting\u2026");
        QTest::newRow("disconnecting") << "disconnecting" << QStringLiteral(u"Disconnecting\u2026");
        QTest::newRow("readyToConnect") << "readyToConnect" << QStringLiteral(u"Selected \u2013 just tap Connect");
        QTest::newRow("alreadyAdded") << "alreadyAdded" << QStringLiteral(u"Already added \u2013 selected");
        QTest::newRow("freeServerNotice")
            << "freeServerNotice"
            << QStringLiteral(u"\u26A0 You are connected to a free public server \u2013 it may be slow or not "
                              u"secure. Tap to get ORVIK VPN Premium private servers.");
        QTest::newRow("reconnectHint")
            << "reconnectHint"
            << QStringLiteral(u"Server changed. VPN disconnected \u2013 tap Connect to use the new server.");
        // The trailing space here and the spaces around "and" below are part of the texts. Without
        // them the joined consent sentence would run its words together.
        QTest::newRow("consentAgree1") << "consentAgree1"
                                       << "By continuing, you agree to our ";
        QTest::newRow("consentAnd") << "consentAnd"
                                    << " and ";
        QTest::newRow("consentAgree2") << "consentAgree2"
                                       << ".";
        QTest::newRow("step3") << "step3"
                               << "Tap \"I already have a key\" and paste it";
        QTest::newRow("addConfigDesc") << "addConfigDesc"
                                       << QStringLiteral(u"VLESS \u2022 VMess \u2022 Trojan \u2022 Shadowsocks "
                                                         u"\u2022 Hysteria2 \u2022 SOCKS");
        QTest::newRow("agreeContinue") << "agreeContinue"
                                       << "Agree & Continue";
        QTest::newRow("linkHint") << "linkHint"
                                  << "Paste vless://, vmess://, trojan://, ss://, hy2:// or https:// subscription";
    }

    void exactEnglish()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        QCOMPARE(textIn(QStringLiteral("en"), key), english);
    }

    // The checks below must reject what they are meant to find.
    void burmeseCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("standard");

        QTest::newRow("Unicode school") << QStringLiteral(u"ကျောင်း") << "" << true;
        QTest::newRow("Unicode kinzi") << QStringLiteral(u"သင်္ချိုင်း") << "" << true;
        QTest::newRow("Unicode dot below before asat") << QStringLiteral(u"ကန့်") << "" << true;
        QTest::newRow("name kept from the English") << QStringLiteral(u"Telegram အုပ်စု") << "Join Telegram" << true;
        QTest::newRow("Zawgyi school") << QStringLiteral(u"\u1031\u1000\u103A\u102C\u1004\u1039\u1038") << "" << false;
        QTest::newRow("Zawgyi city") << QStringLiteral(u"\u107F\u1019\u102D\u1033\u1095") << "" << false;
        QTest::newRow("E after a space") << QStringLiteral(u"ပါ \u1031\u1000") << "" << false;
        QTest::newRow("medials out of order") << QStringLiteral(u"\u1000\u103D\u103B") << "" << false;
        // Same letters and signs as the accepted dot below row, with the last two swapped. The
        // normalization check is what tells them apart.
        QTest::newRow("asat before dot below") << QStringLiteral(u"\u1000\u1014\u103A\u1037") << "" << false;
        // Caught by the stacked NGA rule alone; the other rules accept this sequence.
        QTest::newRow("kinzi typed stack first") << QStringLiteral(u"\u101E\u1039\u1004\u103A\u1001") << "" << false;
        QTest::newRow("untranslated English word") << QStringLiteral(u"Connect ကို") << "Tap here" << false;
    }

    void burmeseCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(bool, standard);
        // Compares just whether problems were found, not which. A row that breaks several rules
        // still passes if one of them stops working.
        QCOMPARE(burmeseProblems(text, english).isEmpty(), standard);
    }

    void burmeseTextsAreStandardUnicode()
    {
        // A text left in English has no foreign Latin words and would pass burmeseProblems, so at
        // least one Burmese consonant is required as well.
        static const QRegularExpression myanmarLetter(QStringLiteral("[\\x{1000}-\\x{1021}]"));
        // Protocol names and an abbreviation read the same in Burmese.
        static const QStringList sameInBothLanguages{QStringLiteral("addConfigDesc"), QStringLiteral("dns")};
        for (const QString &key : AppTexts::keys()) {
            const QString english = textIn(QStringLiteral("en"), key);
            const QString burmese = textIn(QStringLiteral("my"), key);
            const QStringList problems = burmeseProblems(burmese, english);
            QVERIFY2(problems.isEmpty(), qPrintable(key + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
            // The listed keys must match the English exactly; translating one of them means taking
            // it off the list.
            if (sameInBothLanguages.contains(key))
                QCOMPARE(burmese, english);
            else
                QVERIFY2(burmese.contains(myanmarLetter), qPrintable(key + QStringLiteral(" is not in Burmese")));
        }
    }

    // Pieces that screens join or cut keep what the joining and cutting rely on in Burmese too.
    void burmesePiecesKeepTheirSeams()
    {
        const auto burmese = [this](const char *key) { return textIn(QStringLiteral("my"), QLatin1String(key)); };
        QVERIFY(burmese("consentAgree1").endsWith(QLatin1Char(' ')));
        QVERIFY(burmese("consentAnd").startsWith(QLatin1Char(' ')) && burmese("consentAnd").endsWith(QLatin1Char(' ')));
        // Unlike the English piece, which is a bare full stop, the Burmese one goes on with words
        // and needs a space before them.
        QVERIFY(burmese("consentAgree2").startsWith(QLatin1Char(' ')));
        QVERIFY(burmese("alreadyAdded").contains(QStringLiteral(u" \u2013 ")));
        QVERIFY(burmese("connecting").endsWith(QChar(0x2026)));
        QVERIFY(burmese("disconnecting").endsWith(QChar(0x2026)));
        QVERIFY(burmese("freeServerNotice").startsWith(QStringLiteral(u"\u26A0 ")));
        for (const QString &key : AppTexts::keys()) {
            const QString text = textIn(QStringLiteral("my"), key);
            // trimmed strips both ends, so leading and trailing spaces are both caught. The
            // consent pieces are exempt because their outer spaces are wanted.
            QVERIFY2(text.trimmed() == text || key.startsWith(QLatin1String("consent")),
                     qPrintable(key + QStringLiteral(" has stray spaces")));
        }
    }

    void taglines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tagline");

        QTest::newRow("en") << "en" << QStringLiteral(u"Secure \u2022 Fast \u2022 Stable");
        QTest::newRow("fr") << "fr" << QStringLiteral(u"Secure \u2022 Fast \u2022 Stable");
        QTest::newRow("empty") << "" << QStringLiteral(u"Secure \u2022 Fast \u2022 Stable");
        QTest::newRow("my") << "my" << QStringLiteral(u"လုံခြုံ • မြန်ဆန် • တည်ငြိမ်");
    }

    void taglines()
    {
        QFETCH(QString, language);
        QFETCH(QString, tagline);
        QCOMPARE(AppConfig::taglineFor(language), tagline);
        // With an empty English text no Latin word is accepted, so the Burmese tagline may not
        // contain one.
        QVERIFY(burmeseProblems(AppConfig::taglineFor(QStringLiteral("my")), QString()).isEmpty());
    }

    void languageNames()
    {
        // The list is compared in order, English first.
        QCOMPARE(Localizer::supportedLanguages(), (QStringList{QStringLiteral("en"), QStringLiteral("my")}));
        QCOMPARE(Localizer::languageName(QStringLiteral("en")), QStringLiteral("English"));
        QCOMPARE(Localizer::languageName(QStringLiteral("my")), QStringLiteral(u"မြန်မာ"));
    }

    void burmeseFontChoice_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("family");

        // Noto Sans Myanmar wins over Padauk when both are installed.
        QTest::newRow("Debian's Noto") << QStringList{"DejaVu Sans", "Noto Sans Myanmar", "Padauk"}
                                       << "Noto Sans Myanmar";
        QTest::newRow("Windows") << QStringList{"Segoe UI", "Myanmar Text"} << "Myanmar Text";
        // The match ignores case, but the result has the spelling the localizer knows, not the one
        // in the list.
        QTest::newRow("case differs") << QStringList{"padauk"} << "Padauk";
        // With no known family present a name is still returned, never an empty string.
        QTest::newRow("none installed") << QStringList{"Arial"} << "Noto Sans Myanmar";
    }

    void burmeseFontChoice()
    {
        QFETCH(QStringList, available);
        QFETCH(QString, family);
        QCOMPARE(Localizer::pickBurmeseFamily(available), family);
    }

    // Changing the language setting retranslates a live QML binding, and sets the font and the
    // line height screens bind to; a theme change leaves the texts alone.
    void settingsSwitchTheLanguageAtRunTime()
    {
        QQmlEngine engine;
        // A qsTrId binding has no property whose change would re-evaluate it. It is refreshed when
        // its engine retranslates, so the localizer has to know the engine before the language
        // changes.
        _localizer->addEngine(&engine);
        _localizer->setFontFamilies(QStringLiteral("UI Sans"), QStringLiteral("Noto Sans Myanmar"));
        QQmlComponent component(&engine);
        // QtObject from QtQml is not a visual type, so the binding can be tested without a GUI
        // application.
        component.setData("import QtQml\nQtObject { property string label: qsTrId(\"connect\") }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("label").toString(), QStringLiteral("Connect"));
        QCOMPARE(_localizer->fontFamily(), QStringLiteral("UI Sans"));
        QCOMPARE(_localizer->lineHeight(), 1.0);

        // Created after the setup, so the counts below cover just the setting changes made in this
        // test.
        QSignalSpy changed(_localizer.get(), &Localizer::languageChanged);
        runTask(_settings->setLocale(QStringLiteral("my")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(object->property("label").toString(), _my.messages[QStringLiteral("connect")].translation);
        QVERIFY(_localizer->isMyanmar());
        QCOMPARE(_localizer->fontFamily(), QStringLiteral("Noto Sans Myanmar"));
        // A lower bound, so the exact spacing can be tuned without touching the test.
        QVERIFY(_localizer->lineHeight() >= 1.3);

        runTask(_settings->setThemeMode(AppSettings::ThemeMode::Light));
        // Still 1, the count from the switch to Burmese: the theme change added no signal.
        QCOMPARE(changed.size(), 1);

        // Checks the way back and also leaves the shared settings in English for the tests that
        // follow.
        runTask(_settings->setLocale(QStringLiteral("en")));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(object->property("label").toString(), QStringLiteral("Connect"));
        QVERIFY(!_localizer->isMyanmar());
    }

    // The settings load without notifying: a localizer made before the load catches up on sync.
    void syncReadsTheLoadedLanguage()
    {
        // A store of its own, so the raw Burmese setting does not reach the shared settings.
        TestStore store;
        store.writeRaw("{\"orvikvpn.locale\":\"my\"}");
        AppSettings settings(store.store.get());
        _localizer.reset();
        Localizer localizer(&settings);
        // The stored "my" is not seen yet, because nothing has loaded the settings.
        QCOMPARE(localizer.language(), QStringLiteral("en"));
        runTask(settings.load());
        localizer.sync();
        QCOMPARE(localizer.language(), QStringLiteral("my"));
        QCOMPARE(localizer.tr(QStringLiteral("connect")), _my.messages[QStringLiteral("connect")].translation);
        _localizer = std::make_unique<Localizer>(_settings.get());
    }
};

// Runs with a core application and no display, which is why the font tests pass family names in
// instead of asking the system for them.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
