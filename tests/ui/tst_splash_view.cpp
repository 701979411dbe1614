// The splash screen's and the add-server sheet's view models as QML sees them: the consent line
// breaks only between Burmese syllables and at spaces, the splash view notifies only what changed,
// and an import's typed result leads to the sheet's outcome.

#include "l10n/burmese_syllables.h"
#include "view_harness.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QML root that initTestCase compiles from memory; the tests reach the module's types through it.
// Plain functions wrap the calls on the module's objects, since QMetaObject::invokeMethod can call
// a root function by name. Results that arrive through a promise land in the root's properties,
// and finish() raises done last, so a test that sees the new count can read the other properties
// at once. nextValues(), kinds() and pastes() return enum values in the order that the expected
// column of the data tables counts in.
const char *const source = R"(
import QtQuick
import OrvikVpn

Item {
    readonly property ConsentLine consent: ConsentLine {
        font.family: Localizer.fontFamily
        font.pixelSize: 12
        linkColor: "#2f6bff"
    }
    readonly property SplashView splash: SplashView {}
    property int done: 0
    property bool ok: false
    property bool alreadyAdded: false
    property int added: -1
    property bool close: false
    property string toastTitle
    property string toastDetail
    property string error

    function setLocale(code) { AppSettingsActions.setLocale(code) }
    function next(startupDone, minimumElapsed, accepted) {
        return splash.next(startupDone, minimumElapsed, accepted)
    }
    function nextValues() { return [SplashView.Wait, SplashView.GoHome, SplashView.ShowConsent] }
    function importKind(text) { return AddServerView.importKind(text) }
    function kinds() { return [AddServerView.Nothing, AddServerView.SubscriptionUrl, AddServerView.Links] }
    function pasteKind(text) { return AddServerView.pasteKind(text) }
    function pastes() { return [AddServerView.IntoField, AddServerView.ImportNow, AddServerView.TooLarge] }
    function startUp() { VpnService.init().then(r => done++) }
    function importText(text) {
        VpnService.importText(text).then(r => finish(r))
    }
    function finish(result: importResult) {
        ok = result.ok
        alreadyAdded = result.alreadyAdded
        added = result.added
        const outcome = AddServerView.importOutcome(result)
        close = outcome.close
        toastTitle = outcome.toastTitle
        toastDetail = outcome.toastDetail
        error = outcome.error
        done++
    }
}
)";

// The fragment after # is the server's name; importOutcome expects the toast detail to begin with
// it. The same link serves as a recognised link, as a short paste and as the import that is run
// twice.
const QString sampleLink = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#TokyoA");

// The sentence put together from its five translated pieces. qtTrId looks them up at the moment of
// the call, so the locale has to be set before this runs.
QString consentText()
{
    return qtTrId("consentAgree1") + qtTrId("terms") + qtTrId("consentAnd") + qtTrId("privacy") +
           qtTrId("consentAgree2");
}

// Takes a copy, so the caller's string keeps its spaces. Comparing without them lets a line break
// swallow the space it falls on.
QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

// One engine and one root object serve the whole run, so the locale and the view models'
// properties carry over from one test to the next. Qt Test runs the slots in the order they are
// declared, and the import rows depend on that order too.
class TestSplashView : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    // Declared before _root so that it is destroyed after it: members go in reverse order, and an
    // object created by a QML engine has to be gone before its engine.
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QObject> _root;

    QObject *consent() const { return qvariant_cast<QObject *>(_root->property("consent")); }
    QObject *splash() const { return qvariant_cast<QObject *>(_root->property("splash")); }

    // Calls a root function of one argument and returns the enum number it gives. Untyped QML
    // functions take and return QVariant as far as the meta-object system is concerned, so
    // argument and result are both passed as one.
    int call(const char *function, const QVariant &argument) const
    {
        int value = -1;
        QVariant result;
        QMetaObject::invokeMethod(_root.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        value = result.toInt();
        return value;
    }

    // Reads an enum as QML lists it, so that the tests hold positions and not the numbers behind
    // the names. A function that cannot be called leaves the result invalid and the list empty,
    // which the callers' check for a size of 3 catches.
    QList<int> values(const char *function) const
    {
        QVariant result;
        QMetaObject::invokeMethod(_root.get(), function, Q_RETURN_ARG(QVariant, result));
        QList<int> out;
        for (const QVariant &v : result.toList())
            out.append(v.toInt());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The import path below is built from this variable; checking it first gives a clear
        // failure in place of an unresolved import.
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"));
        // Done before the engine and the root exist, because creating the root already brings the
        // module's objects to life.
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
        _engine = std::make_unique<QQmlEngine>();
        _engine->addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        QQmlComponent component(_engine.get());
        component.setData(source, QUrl());
        // create() hands ownership to the caller and returns null when the source does not compile
        // or an import is not found; the check below then prints the component's errors.
        _root.reset(component.create());
        QVERIFY2(_root, qPrintable(component.errorString()));
    }

    // Widths as the panel has them (the window less its margins), and a narrow one where English
    // wraps too.
    void consentLineBreaksBetweenSyllables_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("wraps");
        // Both real widths are the window less 48: 1280 - 48 = 1232 and 420 - 48 = 372.
        QTest::newRow("English, 1280") << "en" << 1232.0 << false;
        QTest::newRow("English, 420") << "en" << 372.0 << false;
        QTest::newRow("English, narrow") << "en" << 160.0 << true;
        QTest::newRow("Burmese, 1280") << "my" << 1232.0 << false;
        QTest::newRow("Burmese, 420") << "my" << 372.0 << true;
        QTest::newRow("Burmese, narrow") << "my" << 160.0 << true;
    }
    void consentLineBreaksBetweenSyllables()
    {
        QFETCH(QString, language);
        QFETCH(qreal, width);
        QFETCH(bool, wraps);
        // The locale comes first: the expected text below is looked up in whatever language is
        // current, and has to match the one the line was built from.
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setLocale", Q_ARG(QVariant, language)));
        QObject *line = consent();
        line->setProperty("availableWidth", width);

        const QString text = consentText();
        QCOMPARE(line->property("wrap").toBool(), wraps);
        const QStringList lines = line->property("lineTexts").toStringList();
        const QString html = line->property("html").toString();
        // Breaks stand between lines, so one line has none and three lines have two.
        QCOMPARE(html.count(QStringLiteral("<br>")), lines.size() - 1);
        // At least one and not exactly one: a link that runs over a line break may need an anchor
        // on both lines.
        QCOMPARE(html.count(QStringLiteral("href=\"terms\"")) >= 1, true);
        QCOMPARE(html.count(QStringLiteral("href=\"privacy\"")) >= 1, true);
        // An unwrapped line may be shrunk to fit, but not below 0.85. At a width of 372 that
        // admits a natural width of up to about 437 pixels (372 / 0.85). The half pixel allows for
        // rounding.
        if (!wraps) {
            QCOMPARE(lines.size(), 1);
            QVERIFY(line->property("scale").toDouble() >= 0.85);
            QVERIFY(line->property("naturalWidth").toDouble() * line->property("scale").toDouble() <= width + 0.5);
            return;
        }
        // Shrinking and wrapping exclude each other: once the text is broken into lines it is
        // shown at full size.
        QCOMPARE(line->property("scale").toDouble(), 1.0);
        QVERIFY(lines.size() > 1);
        // Every character is on a line, and each line starts after a space or at a syllable.
        QCOMPARE(withoutSpaces(lines.join(QString())), withoutSpaces(text));
        // Offsets into the unbroken text, the same measure as at below, so the two can be compared
        // directly.
        const QList<qsizetype> syllables = BurmeseSyllables::boundaries(text);
        qsizetype at = 0;
        // Finds where each following line starts in the full text. The search goes on from the
        // start of the line before, so a word that also occurs earlier in the sentence is not
        // matched there. The first line is left out, as it starts at 0 and follows no break.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            at = text.indexOf(lines.at(i + 1), at);
            // Covers both a line that is not part of the text (-1) and one found at the very
            // start; either would make at - 1 an invalid index in the next statement.
            QVERIFY2(at > 0, qPrintable(lines.at(i + 1)));
            const bool afterSpace = text.at(at - 1).isSpace();
            QVERIFY2(afterSpace || syllables.contains(at),
                     qPrintable(QStringLiteral("%1 | %2").arg(lines.at(i), lines.at(i + 1))));
        }
        // Each line fits: even in the regular face alone (the links are heavier) no line is wider.
        QFont font;
        // The family is taken from the line itself, as it depends on the language, and the size
        // repeats the 12 pixels set in the QML source; other values would measure a different
        // text.
        font.setFamily(qvariant_cast<QFont>(line->property("font")).family());
        font.setPixelSize(12);
        const QFontMetricsF metrics(font);
        for (const QString &shown : lines)
            QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
    }

    void focusedLinkIsTinted()
    {
        QObject *line = consent();
        // Set before the spy is made, so that leaving the width of the previous test is not
        // counted as a change. The language is the one that test left; the checks here rest on the
        // anchors and not on the wording.
        line->setProperty("availableWidth", 1232.0);
        QSignalSpy changed(line, SIGNAL(changed()));
        QVERIFY(!line->property("html").toString().contains(QStringLiteral("background-color")));
        const QStringList hrefs = line->property("hrefs").toStringList();
        QCOMPARE(hrefs, (QStringList{QStringLiteral("terms"), QStringLiteral("privacy")}));
        // focusedLink is an index into hrefs: 0 is terms, 1 is privacy, and -1 means no link has
        // the focus.
        for (int link = 0; link < hrefs.size(); ++link) {
            line->setProperty("focusedLink", link);
            const QString html = line->property("html").toString();
            // Searching backwards from the tint for an opening anchor gives the tag the tint sits
            // in; that position must equal the one of the focused link's own anchor.
            const qsizetype tint = html.indexOf(QStringLiteral("background-color"));
            QVERIFY(tint > 0);
            // On the focused link's anchor, and on no other.
            QCOMPARE(html.lastIndexOf(QStringLiteral("<a href="), tint),
                     html.indexOf(QStringLiteral("<a href=\"%1\"").arg(hrefs.at(link))));
            QCOMPARE(html.count(QStringLiteral("background-color")), 1);
        }
        line->setProperty("focusedLink", -1);
        QVERIFY(!line->property("html").toString().contains(QStringLiteral("background-color")));
        // One notification for each real change: focus on link 0, focus on link 1, focus taken
        // away.
        QCOMPARE(changed.count(), 3);
        // The same input again changes nothing.
        line->setProperty("focusedLink", -1);
        line->setProperty("availableWidth", 1232.0);
        QCOMPARE(changed.count(), 3);
    }

    // Each group of the splash view's outputs notifies when its own inputs change, and only then.
    void splashViewNotifiesWhatChanged()
    {
        // Switched before the spies exist, so this change does not show up in the language count
        // that is expected to be 0 further down.
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setLocale", Q_ARG(QVariant, QStringLiteral("en"))));
        QObject *view = splash();
        QSignalSpy intro(view, SIGNAL(introChanged()));
        QSignalSpy loop(view, SIGNAL(loopChanged()));
        QSignalSpy word(view, SIGNAL(wordChanged()));
        QSignalSpy language(view, SIGNAL(languageChanged()));
        QSignalSpy dots(view, SIGNAL(dotsOpacityChanged()));

        // Set twice to the same value: the second assignment must stay silent, hence a count of 1.
        // The opacity of the dots follows intro and notifies along with it.
        view->setProperty("intro", 0.5);
        view->setProperty("intro", 0.5);
        QCOMPARE(intro.count(), 1);
        QCOMPARE(dots.count(), 1);
        QCOMPARE(loop.count(), 0);
        QCOMPARE(word.count(), 0);
        view->setProperty("loop", 0.25);
        QCOMPARE(loop.count(), 1);
        QCOMPARE(intro.count(), 1);
        QCOMPARE(view->property("dots").value<QList<qreal>>().size(), 3);
        view->setProperty("word", QStringLiteral("Welcome"));
        QCOMPARE(word.count(), 1);
        // One entry per letter: "Welcome" gives 7.
        QCOMPARE(view->property("letters").toStringList().size(), 7);
        // Showing the consent panel hides the dots, whatever intro and loop are at.
        view->setProperty("consentShown", true);
        QCOMPARE(view->property("dotsOpacity").toDouble(), 0.0);
        QCOMPARE(language.count(), 0);
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setLocale", Q_ARG(QVariant, QStringLiteral("my"))));
        // At least one, since the test leaves open how many notifications a single switch of
        // language causes.
        QVERIFY(language.count() >= 1);
        // Letter spacing is off in Burmese and comes back with English, so the value has to be
        // worked out again at each switch.
        QCOMPARE(view->property("subtitleLetterSpacing").toDouble(), 0.0);
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setLocale", Q_ARG(QVariant, QStringLiteral("en"))));
        QCOMPARE(view->property("subtitleLetterSpacing").toDouble(), 6.0);
        QCOMPARE(view->property("taglineLetterSpacing").toDouble(), 3.0);
    }

    void splashNextIsAnEnum_data()
    {
        QTest::addColumn<bool>("startupDone");
        QTest::addColumn<bool>("minimumElapsed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("expected"); // index in Wait, GoHome, ShowConsent
        // The two waiting rows separate the conditions: unfinished startup waits even with the
        // time over and consent given, and finished startup still waits for the minimum time
        // before consent is looked at.
        QTest::newRow("starting") << false << true << true << 0;
        QTest::newRow("too early") << true << false << false << 0;
        QTest::newRow("accepted") << true << true << true << 1;
        QTest::newRow("first start") << true << true << false << 2;
    }
    void splashNextIsAnEnum()
    {
        QFETCH(bool, startupDone);
        QFETCH(bool, minimumElapsed);
        QFETCH(bool, accepted);
        QFETCH(int, expected);
        QVariant result;
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "next", Q_RETURN_ARG(QVariant, result),
                                          Q_ARG(QVariant, startupDone), Q_ARG(QVariant, minimumElapsed),
                                          Q_ARG(QVariant, accepted)));
        // The expected column is an index into this list, so renumbering the enum does not break
        // the test, while reordering nextValues() would.
        const QList<int> names = values("nextValues");
        QCOMPARE(names.size(), 3);
        QCOMPARE(result.toInt(), names.at(expected));
    }

    // One table for two classifiers: function names the QML function under test, and values names
    // the one that lists the enum it answers with.
    void addServerKinds_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // index in the enum's values
        QTest::newRow("blank") << "importKind"
                               << "kinds" << QStringLiteral(" \n ") << 0;
        // The spaces around the address must not keep it from being recognised; in the row above,
        // text of nothing but white space counts as blank.
        QTest::newRow("subscription") << "importKind"
                                      << "kinds" << QStringLiteral(" https://example.com/s ") << 1;
        QTest::newRow("link") << "importKind"
                              << "kinds" << sampleLink << 2;
        QTest::newRow("short paste") << "pasteKind"
                                     << "pastes" << sampleLink << 0;
        // 200 * 1024 is 204,800 characters, too long for the field but still imported; the next
        // row's 17 * 1024 * 1024, or 17,825,792, is refused. The rows lie well to either side of
        // the limits and do not pin them down.
        QTest::newRow("long paste") << "pasteKind"
                                    << "pastes" << QString(200 * 1024, QLatin1Char('a')) << 1;
        QTest::newRow("too large") << "pasteKind"
                                   << "pastes" << QString(17 * 1024 * 1024, QLatin1Char('a')) << 2;
    }
    void addServerKinds()
    {
        QFETCH(QString, function);
        QFETCH(QString, values);
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The fetched local variable hides the method of the same name, hence this->. The
        // temporary byte array lives until the end of the full expression, so the pointer stays
        // valid during the call.
        const QList<int> names = this->values(values.toLatin1().constData());
        QCOMPARE(names.size(), 3);
        QCOMPARE(call(function.toLatin1().constData(), text), names.at(expected));
    }

    // The service's typed result of an import and what the sheet makes of it. Runs in order: the
    // second import finds the server the first added.
    void importOutcome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("alreadyAdded");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("toastTitle");
        QTest::addColumn<QString>("error");
        QTest::newRow("new server") << sampleLink << true << false << 1 << true << "1 server(s) added"
                                    << "";
        // Not ok, yet the sheet closes: a server that is already there counts as settled, while in
        // the last row a text without a link keeps the sheet open with an error.
        QTest::newRow("known server") << sampleLink << false << true << 0 << true << "Already added"
                                      << "";
        QTest::newRow("no link") << "hello" << false << false << 0 << false << ""
                                 << "No valid VPN link found";
    }
    void importOutcome()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(bool, alreadyAdded);
        QFETCH(int, added);
        QFETCH(bool, close);
        QFETCH(QString, toastTitle);
        QFETCH(QString, error);
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setLocale", Q_ARG(QVariant, QStringLiteral("en"))));
        // The service is started once, in the first row, and the later rows use it as it is.
        // Running a later row by itself would skip this step.
        if (QTest::currentDataTag() == QLatin1String("new server")) {
            const int before = _root->property("done").toInt();
            QVERIFY(QMetaObject::invokeMethod(_root.get(), "startUp"));
            QTRY_COMPARE_WITH_TIMEOUT(_root->property("done").toInt(), before + 1, 10000);
        }
        // Taken again after the start, which raised the counter as well. Waiting for exactly one
        // more than this ties the values read below to this import and not to the row before.
        const int before = _root->property("done").toInt();
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "importText", Q_ARG(QVariant, text)));
        QTRY_COMPARE_WITH_TIMEOUT(_root->property("done").toInt(), before + 1, 10000);
        QCOMPARE(_root->property("ok").toBool(), ok);
        QCOMPARE(_root->property("alreadyAdded").toBool(), alreadyAdded);
        QCOMPARE(_root->property("added").toInt(), added);
        QCOMPARE(_root->property("close").toBool(), close);
        QCOMPARE(_root->property("toastTitle").toString(), toastTitle);
        QCOMPARE(_root->property("error").toString(), error);
        // The toast names the server the import selected.
        if (close)
            QVERIFY2(_root->property("toastDetail").toString().startsWith(QStringLiteral("TokyoA · ")),
                     qPrintable(_root->property("toastDetail").toString()));
    }
};

// The class is declared in this source file, so the code moc generates for it has to be included
// after it.
QTEST_MAIN(TestSplashView)
#include "tst_splash_view.moc"
