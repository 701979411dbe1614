// The screens' typed values as QML sees them: the rules' answers arrive as value types with their
// own properties and as enums, not as maps and strings, and the menu's rows notify only when what
// they show changes.

#include "models/data_plan.h"
#include "ui/rules/legal_text.h"
#include "ui/rules/menu_rules.h"
#include "ui/rules/server_screen_rules.h"
#include "ui/rules/settings_rules.h"
#include "view_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The QML side: each function reads the typed values by their properties and flattens them into
// text, so that a property missing on the QML side shows as "undefined".
const char *const probe =
    "import QtQml\n"
    "import OrvikVpn\n"
    "\n"
    "QtObject {\n"
    "    property int languageValueChanges: 0\n"
    "    property int themeValueChanges: 0\n"
    "    property int settingsChanges: 0\n"
    "    property Connections settingsWatch: Connections {\n"
    "        target: AppSettings\n"
    "        function onChanged() { settingsChanges += 1 }\n"
    "    }\n"
    "    property Connections menuWatch: Connections {\n"
    "        target: MenuScreenRules\n"
    "        function onLanguageValueChanged() { languageValueChanges += 1 }\n"
    "        function onThemeValueChanged() { themeValueChanges += 1 }\n"
    "    }\n"
    "\n"
    "    function actions(premium: var, locked: var): var {\n"
    "        const rows = []\n"
    "        for (const a of ServerRules.serverActions(premium, locked))\n"
    "            rows.push([a.result, a.icon, a.textKey, a.danger].join(\"|\"))\n"
    "        return rows\n"
    "    }\n"
    "    function latency(pending: var, ping: var): var {\n"
    "        const l = ServerRules.latencyLabel(pending, ping)\n"
    "        const kinds = [[ServerRules.Spinner, \"spinner\"], [ServerRules.Untested, \"untested\"],\n"
    "                       [ServerRules.Failed, \"failed\"], [ServerRules.Measured, \"measured\"]]\n"
    "        const kind = kinds.find(k => k[0] === l.kind)\n"
    "        return [kind ? kind[1] : \"?\", l.text, l.hasColor ? l.color.toString() : \"none\"].join(\"|\")\n"
    "    }\n"
    "    function paragraphs(text: var): var {\n"
    "        return LegalRules.paragraphs(text).map(p => (p.indented ? \">\" : \"\") + p.text)\n"
    "    }\n"
    "    function chips(): var {\n"
    "        return VpnSettingsRules.dnsChips().map(c => c.name + \"|\" + c.label)\n"
    "    }\n"
    "    function themeOptions(): var {\n"
    "        return MenuScreenRules.themeOptions.map(o => typeof o.value + \":\" + o.value + \"|\" + o.icon + \"|\" + "
    "o.label)\n"
    "    }\n"
    "    function languageOptions(): var {\n"
    "        return MenuScreenRules.languageOptions.map(o => typeof o.value + \":\" + o.value + \"|\" + o.icon + \"|\" "
    "+ o.label)\n"
    "    }\n"
    "    function planLinks(): var {\n"
    "        return MenuScreenRules.plans.map(p => [p.length, p.price, p.details, p.deepLink !== \"\", p.webLink !== "
    "\"\"].join(\"|\"))\n"
    "    }\n"
    "    function shareNames(): var {\n"
    "        return MenuScreenRules.shareTargets.map(t => t.name + \"|\" + t.icon + \"|\" + (t.url !== \"\"))\n"
    "    }\n"
    "    function licenceRoles(): var {\n"
    "        const main = Licenses.withRole(Licenses.Main)\n"
    "        const toolkit = Licenses.first(Licenses.Toolkit)\n"
    "        return [Licenses.entries.length, main.length, main.every(e => e.role === Licenses.Main),\n"
    "                toolkit.role === Licenses.Toolkit, toolkit.name !== \"\", Licenses.entry(toolkit.id).name === "
    "toolkit.name,\n"
    "                Licenses.entry(\"no such component\").name === \"\"]\n"
    "    }\n"
    "    function missingPicture(): var {\n"
    "        const found = QrCodes.fromFile(\"file:///no/such/picture.png\")\n"
    "        return found.text + \"|\" + (found.error !== \"\")\n"
    "    }\n"
    "    function setTheme(mode: int) { AppSettingsActions.setThemeMode(mode) }\n"
    "    function agree() { AppSettingsActions.agreeToTerms() }\n"
    "}\n"
    "\n";

// Turns an array from the probe into a list that QCOMPARE can show entry by entry. The invalid
// value left by a failed call becomes an empty list.
QStringList strings(const QVariant &value)
{
    return value.toStringList();
}

// Calls a probe function whose parameters and result are all var, which C++ sees as QVariant; the
// argument types must match for the call to be found. setTheme takes an int and agree returns
// nothing, so the tests invoke those two directly.
QVariant call(QObject *root, const char *method, const QVariantList &args = {})
{
    QVariant result;
    bool ok = false;
    switch (args.size()) {
    case 0:
        ok = QMetaObject::invokeMethod(root, method, Q_RETURN_ARG(QVariant, result));
        break;
    case 1:
        ok = QMetaObject::invokeMethod(root, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]));
        break;
    // Serves the functions with two arguments, actions and latency. Anything after the second
    // would not be passed on.
    default:
        ok = QMetaObject::invokeMethod(root, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]),
                                       Q_ARG(QVariant, args[1]));
        break;
    }
    // The warning names the function; the caller then gets an invalid QVariant and its comparison
    // fails.
    if (!ok)
        qWarning("%s could not be called", method);
    return result;
}

} // namespace

// Most tests follow one pattern: ask the C++ rules for the expected values, flatten them with the
// same "|" layout the probe uses, and compare the two texts. One probe object serves all tests, so
// its change counters keep growing and are only meaningful as differences from an earlier reading.
class TestPageTypesQml : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    // Owned by the fixture as its QObject parent, from initTestCase on.
    QQmlEngine *_engine = nullptr;
    std::unique_ptr<QObject> _root;

private Q_SLOTS:
    void initTestCase()
    {
        // Without the run tree there is no import path for the OrvikVpn module, so the suite stops
        // here with a clear cause instead of an import error.
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"));
        // Filled before the engine exists, so that the settings start from mode 2 and English and
        // not from what the machine holds.
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
        _engine = new QQmlEngine(this);
        _engine->addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        QQmlComponent component(_engine);
        component.setData(probe, QUrl());
        _root.reset(component.create());
        QVERIFY2(_root, qPrintable(component.errorString()));
    }

    // Releases the probe while the engine that made it is still alive.
    void cleanupTestCase() { _root.reset(); }

    void serverActionsAreTyped_data()
    {
        QTest::addColumn<bool>("premium");
        QTest::addColumn<bool>("locked");
        QTest::newRow("premium") << true << false;
        QTest::newRow("free") << false << false;
        QTest::newRow("locked free") << false << true;
    }

    void serverActionsAreTyped()
    {
        QFETCH(bool, premium);
        QFETCH(bool, locked);
        QStringList expected;
        // The danger flag is spelled out because JavaScript's join writes a boolean as "true" or
        // "false". The order of the four fields must stay that of the probe's actions function.
        for (const ServerScreenRules::Action &a : ServerScreenRules::serverActions(premium, locked))
            expected.append(QStringList{a.result, a.icon, a.textKey, a.danger ? "true" : "false"}.join('|'));
        // Two empty lists would compare equal and prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(strings(call(_root.get(), "actions", {premium, locked})), expected);
    }

    void latencyKindIsAnEnum_data()
    {
        QTest::addColumn<bool>("pending");
        // A QVariant, so that a missing measurement can be told from a number: invalid means none
        // yet, -1 a timeout. The first two rows share the invalid ping and differ only in pending,
        // which turns "untested" into "spinner".
        QTest::addColumn<QVariant>("ping");
        QTest::addColumn<QString>("kind");
        QTest::newRow("measuring") << true << QVariant() << "spinner";
        QTest::newRow("never measured") << false << QVariant() << "untested";
        QTest::newRow("timed out") << false << QVariant(-1) << "failed";
        QTest::newRow("fast") << false << QVariant(80) << "measured";
        QTest::newRow("slow") << false << QVariant(900) << "measured";
    }

    void latencyKindIsAnEnum()
    {
        QFETCH(bool, pending);
        QFETCH(QVariant, ping);
        QFETCH(QString, kind);
        // The rule takes an optional where QML passes a plain value: an invalid ping becomes
        // nullopt, while -1 stays a number and reaches the rule as such.
        const ServerScreenRules::LatencyLabel rule =
            ServerScreenRules::latencyLabel(pending, ping.isValid() ? std::optional(ping.toInt()) : std::nullopt);
        const QStringList got = call(_root.get(), "latency", {pending, ping}).toString().split('|');
        // Guards the indexing below. split keeps empty parts, so an answer with no text and no
        // colour, such as "spinner||none", still has three.
        QCOMPARE(got.size(), 3);
        // The kind is compared with the table and not with the rule. The probe finds it by strict
        // equality with the enum's values on the QML side, and a kind that matches none of them
        // arrives as "?".
        QCOMPARE(got[0], kind);
        QCOMPARE(got[1], rule.text);
        // The band's colour when there is one.
        QCOMPARE(got[2] == QLatin1String("none"), !rule.color.isValid());
        if (rule.color.isValid())
            QCOMPARE(QColor(got[2]), rule.color);
    }

    void paragraphsAreTyped()
    {
        const QString text =
            QStringLiteral("Running text that is set indented.\n\n• a bullet\n• another\n\nMore text.");
        QStringList expected;
        for (const LegalText::Paragraph &p : LegalText::paragraphs(text))
            expected.append((p.indented ? ">" : "") + p.text);
        // Blank lines separate paragraphs and single line breaks do not: the two bullets stay
        // together, which makes three and not four. The count also keeps the comparison below from
        // passing on empty lists.
        QCOMPARE(expected.size(), 3);
        QCOMPARE(strings(call(_root.get(), "paragraphs", {text})), expected);
    }

    void settingsValuesAreTyped()
    {
        QStringList expected;
        // The order counts too, since the lists are compared entry by entry.
        for (const SettingsRules::Chip &c : SettingsRules::dnsChips())
            expected.append(c.name + '|' + c.label);
        QCOMPARE(strings(call(_root.get(), "chips")), expected);
    }

    void menuOptionsAreTyped()
    {
        // Theme values are the mode numbers, language values the codes.
        QStringList themes;
        for (const MenuRules::Option &o : MenuRules::themeOptions())
            themes.append("number:" + o.value + '|' + o.icon + '|' + qtTrId(qPrintable(o.label)));
        QCOMPARE(strings(call(_root.get(), "themeOptions")), themes);
        QStringList languages;
        for (const MenuRules::Option &o : MenuRules::languageOptions())
            languages.append("string:" + o.value + '|' + o.icon + '|' + o.label);
        QCOMPARE(strings(call(_root.get(), "languageOptions")), languages);

        const QStringList plans = strings(call(_root.get(), "planLinks"));
        QCOMPARE(plans.size(), qsizetype(dataPlans().size()));
        // An entry reads length|price|details|true|true, the last two saying that both links are
        // there. A leading "|" would mean an empty length; a property missing in QML would also
        // shift or blank the text.
        for (const QString &plan : plans)
            QVERIFY2(plan.endsWith("|true|true") && !plan.startsWith('|'), qPrintable(plan));
        // The last target has no link of its own, hence the false at the end.
        QCOMPARE(strings(call(_root.get(), "shareNames")).last(), QStringLiteral("More|more|false"));
    }

    void licencesHaveRoles()
    {
        const QVariantList got = call(_root.get(), "licenceRoles").toList();
        // Two counts, all entries and those of the main role, followed by five yes-or-no answers.
        QCOMPARE(got.size(), 7);
        // More entries than main ones means that other roles exist, so the filter did leave
        // something out.
        QVERIFY(got[0].toInt() > got[1].toInt());
        // JavaScript's every is true for an empty array, so the role check at index 2 says
        // something only when there is at least one main entry.
        QVERIFY(got[1].toInt() > 0);
        // The index is printed on failure: 2 is the role filter, 3 and 4 the toolkit entry's role
        // and name, 5 its lookup by id, and 6 the empty name for an unknown id.
        for (int i = 2; i < got.size(); ++i)
            QVERIFY2(got[i].toBool(), qPrintable(QString::number(i)));
    }

    void unreadablePictureGivesAnError()
    {
        // Nothing before the bar means no text was found; the true after it means an error was
        // given.
        QCOMPARE(call(_root.get(), "missingPicture").toString(), QStringLiteral("|true"));
    }

    // The settings notify on every change; the menu's rows only when what they show changed.
    void menuRowsNotifyOnlyOnTheirChange()
    {
        // The first agreement may load the stored settings; the second changes nothing shown.
        const int settingsBefore = _root->property("settingsChanges").toInt();
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "agree"));
        // Waits, because this first notification may come only after the stored settings are
        // loaded. The readings below are taken after it, so that changes caused by loading are not
        // counted.
        QTRY_VERIFY(_root->property("settingsChanges").toInt() > settingsBefore);
        const int languageBefore = _root->property("languageValueChanges").toInt();
        const int themeBefore = _root->property("themeValueChanges").toInt();
        const int settingsAgreed = _root->property("settingsChanges").toInt();
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "agree"));
        // Proves that the settings did notify. Without it, the unchanged row counters below could
        // simply mean that nothing had happened yet.
        QTRY_VERIFY(_root->property("settingsChanges").toInt() > settingsAgreed);
        QCOMPARE(_root->property("themeValueChanges").toInt(), themeBefore);
        QCOMPARE(_root->property("languageValueChanges").toInt(), languageBefore);
        // The same theme again changes nothing shown; another one the theme row alone. The
        // settings notify at once.
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setTheme", Q_ARG(int, 1)));
        // Read after the switch to mode 1, so the test does not depend on which mode was in force
        // before.
        const int themeAfterLight = _root->property("themeValueChanges").toInt();
        const int settingsAfterLight = _root->property("settingsChanges").toInt();
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setTheme", Q_ARG(int, 1)));
        // Compared at once and exactly: setting the same mode again still notifies once, yet the
        // theme row stays silent because its text is the same.
        QCOMPARE(_root->property("settingsChanges").toInt(), settingsAfterLight + 1);
        QCOMPARE(_root->property("themeValueChanges").toInt(), themeAfterLight);
        QVERIFY(QMetaObject::invokeMethod(_root.get(), "setTheme", Q_ARG(int, 2)));
        // From 1 to 2 the shown name changes, so the theme row notifies exactly once while the
        // language counter stays at its first reading.
        QCOMPARE(_root->property("themeValueChanges").toInt(), themeAfterLight + 1);
        QCOMPARE(_root->property("languageValueChanges").toInt(), languageBefore);
    }
};

// Runs the private slots as tests, with initTestCase first and cleanupTestCase last; slots ending
// in _data only supply rows to the test of the same name.
QTEST_MAIN(TestPageTypesQml)
#include "tst_page_types_qml.moc"
