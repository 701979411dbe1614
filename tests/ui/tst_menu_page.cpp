// The menu and its sheets as a person uses them, in the real module over a store of its own:
// where each row leads, the language and theme choices applied at once and stored, and the share
// sheet's targets, "More" and the copy row. Links reach the system's opener, which records them
// here instead of starting a browser.

#include "core/app_config.h"
#include "store/preference_store.h"
#include "ui/rules/share_links.h"
#include "ui/view/navigator.h"
#include "url_recorder.h"
#include "view_harness.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A screen counts only when both its kind and its name match, so a sheet's name looked up as a
// page gives false. rowsLeadWhereTheySay uses the answer to decide whether a click must lead to
// the page or be refused.
bool knows(const QString &name, Navigator::Kind kind)
{
    for (const Navigator::Screen &s : Navigator::screens())
        if (s.kind == kind && name == QLatin1String(s.name))
            return true;
    return false;
}

} // namespace

// All tests share one window, engine and store, so what one test leaves behind is there for the
// next. Each test therefore begins with showMenu, directly or through openShareSheet, and the
// language and theme tests put back the values that initTestCase seeded.
class TestMenuPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    // Declared after _store and before _settings. Members are destroyed in reverse order, so the
    // probe object goes before the engine that created it, and the store's directory is removed
    // last.
    QQmlApplicationEngine _engine;
    // Stays null when the module does not load, which cleanupTestCase checks before closing it.
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    // Reads the settings from QML, where the menu reads them.
    std::unique_ptr<QObject> _settings;
    // Stands in for the browser. showMenu and openShareSheet empty its list, so a test can compare
    // the whole list and catch a second or stray link too.
    UrlRecorder _opened;

    // The first match in drawing order, or null when nothing of that name is on screen: value(0)
    // on an empty list gives a null pointer. The waits rely on this to poll for an item that has
    // yet to appear.
    QQuickItem *item(const QString &name) const { return visible(name).value(0); }

    // The items of that name on screen, in the order they are drawn; a repeater's items are found
    // through the item tree, which holds them.
    QList<QQuickItem *> visible(const QString &name) const
    {
        return view_harness::shownItems(_window, name);
    }

    void click(QQuickItem *target)
    {
        // A missing item is recorded as a failure here instead of being dereferenced. QVERIFY
        // returns from this helper only, not from the test that called it.
        QVERIFY(target);
        view_harness::clickCentre(_window, target);
    }

    // The row's label, trailing value and section texts as shown.
    QString shown(const QString &row, const char *part) const
    {
        QQuickItem *r = item(row);
        // The placeholder carries the row's name, so a failed comparison says which row was
        // missing instead of showing an empty text.
        if (!r)
            return QStringLiteral("<%1 not shown>").arg(row);
        // Returns in its first pass, so only the first part of that name is read. A row without
        // such a part gives an empty string.
        for (QQuickItem *child : r->findChildren<QQuickItem *>(QString::fromLatin1(part)))
            return child->property("text").toString();
        return QString();
    }

    QString screen() const { return _navigator->property("currentScreen").toString(); }
    // Empty when no sheet is open; the waits for a sheet to close compare against that.
    QString sheet() const { return _navigator->property("sheet").toString(); }
    QString message() const { return _navigator->property("message").toString(); }

    void closeSheet()
    {
        // The undefined value stands for no choice made, so closing this way leaves the setting as
        // it was; themeChoice checks this. The two waits cover different moments: first the
        // navigator drops the sheet's name, then the panel leaves the screen, where it could still
        // cover the row to be clicked next.
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_COMPARE(sheet(), QString());
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

    // The options of the open choice sheet, by their label.
    QQuickItem *option(const QString &label) const
    {
        // Null until the option is on screen, so choose can poll this while the sheet is being
        // built.
        for (QQuickItem *o : visible(QStringLiteral("choiceOption")))
            if (o->property("label").toString() == label)
                return o;
        return nullptr;
    }

    QStringList checkedOptions() const
    {
        // Returned as a list so that a test sees no mark, or more than one, as clearly as a wrong
        // one: comparing with a list of one label proves that exactly that option is marked.
        QStringList checked;
        for (QQuickItem *o : visible(QStringLiteral("choiceOption")))
            for (QQuickItem *c : o->findChildren<QQuickItem *>(QStringLiteral("choiceCheck")))
                if (c->isVisible())
                    checked << o->property("label").toString();
        return checked;
    }

    // A value as the store's file holds it.
    QVariant stored(const char *key) const
    {
        // The file is opened anew on each call, so a QTRY_COMPARE around this polls the disk until
        // the write has arrived. A file that can't be opened and a key that is absent both give an
        // invalid QVariant. The key is looked up whole: the dot in "orvikvpn.locale" is part of
        // the name, not a path.
        QFile file(QDir(_store.path()).filePath(QString::fromLatin1(PreferenceStore::fileName)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String(key)).toVariant();
    }

    void showMenu()
    {
        // Undoes whatever the previous test left, in order: the message, an open sheet, then the
        // stack of pages. The reset to HomePage comes before the push, so the menu always has
        // exactly that page beneath it.
        QMetaObject::invokeMethod(_navigator, "hideMessage");
        if (!sheet().isEmpty())
            closeSheet();
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        QMetaObject::invokeMethod(_navigator, "push", Q_ARG(QString, QStringLiteral("MenuPage")),
                                  Q_ARG(QVariantMap, {}));
        // findChildren also counts pages that are not visible, so a menu page of the previous test
        // that is still being removed makes two and the wait goes on. Otherwise a lookup could
        // find the outgoing page.
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("menuPage")).size(), 1);
        QTRY_VERIFY(item(QStringLiteral("menuAbout")));
        // The page has slid into its place.
        QTRY_COMPARE(item(QStringLiteral("menuPage"))->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        // Cleared last, so that only links opened by the test itself are counted.
        _opened.urls.clear();
    }

    // Scrolls the menu so that the row is in the window.
    void reveal(const QString &row)
    {
        QQuickItem *scroller = item(QStringLiteral("menuScroller"));
        QQuickItem *r = item(row);
        QVERIFY(scroller && r);
        // Measured against the scrolled content and not the window, so the result does not depend
        // on how far the menu is already scrolled.
        const QPointF top = r->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        // The furthest the content can scroll: 900 high in a 640 high view gives 260. Content
        // shorter than the view would give a negative number, and std::clamp needs its upper bound
        // to be no less than the lower, hence the 0.
        const double most = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        // Leaves 40 above the row where there is room. With a limit of 260, a row at 200 scrolls
        // to 160, one at 20 stays at 0 and one at 500 stops at 260.
        scroller->setProperty("contentY", std::clamp(top.y() - 40, 0.0, most));
    }

    // Picks an option as a person does, from the row to the closed sheet. The label must be in the
    // language shown at that moment. On return the sheet's name is gone, but the effects of the
    // choice may still be on their way, so callers wait for those.
    void choose(const QString &row, const QString &label)
    {
        reveal(row);
        click(item(row));
        QTRY_COMPARE(sheet(), QStringLiteral("ChoiceSheet"));
        QTRY_VERIFY(option(label));
        // The sheet has finished rising.
        QTRY_COMPARE(item(QStringLiteral("sheetPanel"))->y() + item(QStringLiteral("sheetPanel"))->height(),
                     double(_window->height()));
        // The click goes to the option's centre, which is why the panel must have stopped moving
        // first. Unlike closeSheet, nothing asks the sheet to close afterwards: the choice has to
        // do that itself.
        click(option(label));
        QTRY_COMPARE(sheet(), QString());
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so the setting is renewed
    // for each of them.
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_store.isValid());
        // The store is filled before the module loads, so the window starts in English with mode
        // 2, which the theme row shows as Dark.
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        // From here on QDesktopServices::openUrl calls the record slot of _opened for these three
        // schemes instead of handing the link to the system.
        for (const char *scheme : {"https", "http", "tg"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &_opened, "record");
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);
        // Built in the window's own engine because QML singletons exist once per engine; in
        // another engine the probe would read a different AppSettings. Its properties are
        // bindings, so they follow each later change.
        QQmlComponent probe(&_engine);
        probe.setData("import QtQuick\nimport OrvikVpn\n"
                      "QtObject {\n"
                      "    readonly property string locale: AppSettings.locale\n"
                      "    readonly property int themeMode: AppSettings.themeMode\n"
                      "    readonly property bool dark: OrvikColors.isDark\n"
                      "    function setLocale(code) { AppSettingsActions.setLocale(code) }\n"
                      "}\n",
                      QUrl());
        _settings.reset(probe.create());
        QVERIFY2(_settings, qPrintable(probe.errorString()));
        // The stored language and theme have loaded.
        QTRY_COMPARE(_settings->property("themeMode").toInt(), 2);
    }

    void cleanupTestCase()
    {
        // The handlers point at a member of this fixture, so they are taken back before it is
        // destroyed.
        for (const char *scheme : {"https", "http", "tg"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        if (_window) {
            _window->close();
            // close returns whether the window did close, so the call is repeated until it says
            // so.
            QTRY_VERIFY(_window->close());
        }
    }

    void rowsLeadWhereTheySay_data()
    {
        // The kind picks the branch of the test, and the target is read accordingly: a sheet's
        // name, a page's name or a full link.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("add server") << "menuAddServer"
                                    << "sheet"
                                    << "AddConfigSheet";
        QTest::newRow("servers") << "menuServers"
                                 << "page"
                                 << "ServersPage";
        QTest::newRow("VPN settings") << "menuVpnSettings"
                                      << "page"
                                      << "VpnSettingsPage";
        QTest::newRow("share") << "menuShare"
                               << "sheet"
                               << "ShareSheet";
        // Links come from AppConfig, as the expected value must follow the configuration and not a
        // copy of it.
        QTest::newRow("rate") << "menuRate"
                              << "link" << AppConfig::storeUrl();
        QTest::newRow("channel") << "menuChannel"
                                 << "link" << AppConfig::channelUrl();
        QTest::newRow("privacy") << "menuPrivacy"
                                 << "page"
                                 << "PrivacyPolicyPage";
        QTest::newRow("terms") << "menuTerms"
                               << "page"
                               << "TermsOfServicePage";
        QTest::newRow("licences") << "menuLicenses"
                                  << "page"
                                  << "LicensesPage";
        QTest::newRow("about") << "menuAbout"
                               << "page"
                               << "AboutPage";
    }
    void rowsLeadWhereTheySay()
    {
        QFETCH(QString, row);
        QFETCH(QString, kind);
        QFETCH(QString, target);
        showMenu();
        reveal(row);
        if (kind == QLatin1String("link")) {
            click(item(row));
            // Compares the whole list, so the row must open this link once and nothing else.
            QTRY_COMPARE(_opened.urls, QStringList{target});
            QCOMPARE(screen(), QStringLiteral("MenuPage"));
            return;
        }
        if (kind == QLatin1String("sheet")) {
            click(item(row));
            QTRY_COMPARE(sheet(), target);
            closeSheet();
            QCOMPARE(screen(), QStringLiteral("MenuPage"));
            return;
        }
        // Pages built beside the menu: pushed by name; until they exist the navigator refuses the
        // name and the menu stays.
        if (!knows(target, Navigator::Kind::Page)) {
            // Announced before the click, because the warning comes during it. Qt Test also fails
            // the test when an announced message does not appear, so this line proves the refusal
            // as well as permitting the warning.
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("No such page: ") + target));
            click(item(row));
            QCOMPARE(screen(), QStringLiteral("MenuPage"));
            return;
        }
        click(item(row));
        QTRY_COMPARE(screen(), target);
        // Going back must uncover the menu, not merely change the name: the last row has to be on
        // screen again.
        QMetaObject::invokeMethod(_navigator, "pop");
        QTRY_COMPARE(screen(), QStringLiteral("MenuPage"));
        QTRY_VERIFY(item(QStringLiteral("menuAbout")));
    }

    // The choice applies as the sheet closes: every text of the menu switches, and the choice is
    // stored. Then back to English.
    void languageChoiceSwitchesTheMenu()
    {
        showMenu();
        QCOMPARE(shown(QStringLiteral("menuLanguage"), "rowValue"), QStringLiteral("English"));
        reveal(QStringLiteral("menuLanguage"));
        click(item(QStringLiteral("menuLanguage")));
        QTRY_COMPARE(sheet(), QStringLiteral("ChoiceSheet"));
        // Opens the sheet once without choosing, to see that the mark sits on the current language
        // before anything is changed.
        QTRY_COMPARE(checkedOptions(), QStringList{QStringLiteral("English")});
        closeSheet();

        choose(QStringLiteral("menuLanguage"), QStringLiteral("မြန်မာ"));
        QTRY_COMPARE(_settings->property("locale").toString(), QStringLiteral("my"));
        QTRY_COMPARE(shown(QStringLiteral("menuLanguage"), "rowValue"), QStringLiteral("မြန်မာ"));
        QCOMPARE(shown(QStringLiteral("menuLicenses"), "rowLabel"), QStringLiteral("ပွင့်လင်းရင်းမြစ် လိုင်စင်များ"));
        // The mode is still 2; only its name is translated. This catches a trailing value that
        // keeps the old language while the labels switch.
        QCOMPARE(shown(QStringLiteral("menuTheme"), "rowValue"), QStringLiteral("အမှောင်"));
        QCOMPARE(shown(QStringLiteral("menuAbout"), "rowLabel"), QStringLiteral("ကျွန်ုပ်တို့အကြောင်း"));
        QCOMPARE(shown(QStringLiteral("menuSectionGeneral"), "sectionText"), QStringLiteral("အထွေထွေ"));
        QTRY_COMPARE(stored("orvikvpn.locale"), QVariant(QStringLiteral("my")));

        // Back to the seeded language, because the other tests compare English texts in the same
        // window.
        choose(QStringLiteral("menuLanguage"), QStringLiteral("English"));
        QTRY_COMPARE(shown(QStringLiteral("menuLicenses"), "rowLabel"), QStringLiteral("Open source licenses"));
        QCOMPARE(shown(QStringLiteral("menuSectionGeneral"), "sectionText"), QStringLiteral("GENERAL"));
        QCOMPARE(shown(QStringLiteral("menuAbout"), "rowLabel"), QStringLiteral("About Us"));
        QTRY_COMPARE(stored("orvikvpn.locale"), QVariant(QStringLiteral("en")));
    }

    // Goes through the modes 2 (Dark), 1 (Light) and 0 (System default) and ends at 2, the seeded
    // one. Each choice is checked in the settings, on the row or in both.
    void themeChoice()
    {
        showMenu();
        QCOMPARE(shown(QStringLiteral("menuTheme"), "rowValue"), QStringLiteral("Dark"));
        reveal(QStringLiteral("menuTheme"));
        click(item(QStringLiteral("menuTheme")));
        QTRY_COMPARE(sheet(), QStringLiteral("ChoiceSheet"));
        QTRY_COMPARE(checkedOptions(), QStringList{QStringLiteral("Dark")});
        // Dismissed: nothing chosen.
        closeSheet();
        QCOMPARE(_settings->property("themeMode").toInt(), 2);

        choose(QStringLiteral("menuTheme"), QStringLiteral("Light"));
        QTRY_COMPARE(_settings->property("themeMode").toInt(), 1);
        // The mode is only the stored choice; dark is what the colours make of it, so it is
        // checked separately.
        QTRY_VERIFY(!_settings->property("dark").toBool());
        QCOMPARE(shown(QStringLiteral("menuTheme"), "rowValue"), QStringLiteral("Light"));
        QTRY_COMPARE(stored("orvikvpn.themeMode").toInt(), 1);

        choose(QStringLiteral("menuTheme"), QStringLiteral("System default"));
        QTRY_COMPARE(shown(QStringLiteral("menuTheme"), "rowValue"), QStringLiteral("System default"));
        // Opened again to see that the mark has moved with the choice and the earlier one is gone.
        reveal(QStringLiteral("menuTheme"));
        click(item(QStringLiteral("menuTheme")));
        QTRY_COMPARE(checkedOptions(), QStringList{QStringLiteral("System default")});
        closeSheet();

        // The current option again: the sheet closes and the mode stays.
        choose(QStringLiteral("menuTheme"), QStringLiteral("System default"));
        QCOMPARE(_settings->property("themeMode").toInt(), 0);

        choose(QStringLiteral("menuTheme"), QStringLiteral("Dark"));
        QTRY_COMPARE(_settings->property("themeMode").toInt(), 2);
    }

    void shareTargetsOpenTheirLinks_data()
    {
        const QString channel = AppConfig::channelUrl();
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("url");
        // The index is the target's place in drawing order, which the test confirms against the
        // list of names before using it.
        QTest::newRow("Telegram") << 0 << "shareTargetButton"
                                  << ShareLinks::messengerShare(AppConfig::messengerWebHost(), channel);
        QTest::newRow("Facebook") << 1 << "shareTargetButton"
                                  << ShareLinks::socialShare(AppConfig::socialWebHost(), channel);
        QTest::newRow("WhatsApp") << 2 << "shareTargetButton"
                                  << ShareLinks::chatShare(AppConfig::chatWebHost(), channel);
        // The same link as the row above, clicked on the caption instead of the button: both parts
        // must lead to it.
        QTest::newRow("WhatsApp by its name")
            << 2 << "shareTargetName" << ShareLinks::chatShare(AppConfig::chatWebHost(), channel);
    }
    void shareTargetsOpenTheirLinks()
    {
        QFETCH(int, index);
        QFETCH(QString, part);
        QFETCH(QString, url);
        openShareSheet();
        const QList<QQuickItem *> targets = visible(QStringLiteral("shareTarget"));
        QStringList names;
        for (QQuickItem *t : targets)
            names << t->property("name").toString();
        // Checked before the index is used: four names in this order mean that 0 to 2 are in range
        // and point at the intended targets.
        QCOMPARE(names, QStringList({"Telegram", "Facebook", "WhatsApp", "More"}));
        click(targets.at(index)->findChild<QQuickItem *>(part));
        QTRY_COMPARE(_opened.urls, QStringList{url});
        // The app stays as it was.
        QCOMPARE(sheet(), QStringLiteral("ShareSheet"));
        closeSheet();
    }

    void moreCopiesTheShareText()
    {
        openShareSheet();
        // Emptied first, so that text left by an earlier copy can't pass for this one.
        QGuiApplication::clipboard()->clear();
        // Place 3 is "More", after the three targets with links of their own. It closes the sheet,
        // copies and shows a message, while those three leave the sheet open.
        click(
            visible(QStringLiteral("shareTarget")).at(3)->findChild<QQuickItem *>(QStringLiteral("shareTargetButton")));
        QTRY_COMPARE(sheet(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), ShareLinks::plainShare(AppConfig::channelUrl()));
        QCOMPARE(message(), QStringLiteral("Share text copied. Paste it where you want to share it."));
        QVERIFY(_opened.urls.isEmpty());
    }

    void copyRowCopiesTheChannel()
    {
        openShareSheet();
        // The address on the row and the one copied are compared with the same configured value,
        // so what is shown is what is pasted.
        QCOMPARE(item(QStringLiteral("shareChannelUrl"))->property("text").toString(), AppConfig::channelUrl());
        QGuiApplication::clipboard()->clear();
        click(item(QStringLiteral("shareCopyRow")));
        QTRY_COMPARE(sheet(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), AppConfig::channelUrl());
        QCOMPARE(message(), QStringLiteral("Copied"));
    }

private:
    // Private but not a slot, so Qt Test does not run it as a test. It returns once the panel's
    // lower edge has met the window's, because a click on a panel still rising could miss its
    // target.
    void openShareSheet()
    {
        showMenu();
        reveal(QStringLiteral("menuShare"));
        click(item(QStringLiteral("menuShare")));
        QTRY_COMPARE(sheet(), QStringLiteral("ShareSheet"));
        QTRY_VERIFY(item(QStringLiteral("shareCopyRow")));
        QTRY_COMPARE(item(QStringLiteral("sheetPanel"))->y() + item(QStringLiteral("sheetPanel"))->height(),
                     double(_window->height()));
        _opened.urls.clear();
    }
};

// Creates the application object before the fixture, whose engine and window need one.
QTEST_MAIN(TestMenuPage)
#include "tst_menu_page.moc"
