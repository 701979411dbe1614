// Every screen from the keyboard and to a screen reader, in the real module: Tab reaches every
// control in turn and the focus ring shows where it is; Space and Enter press; Escape, Alt+Left
// and the mouse's back button go back; the servers search takes Ctrl+F, /, and Escape; Tab leaves
// the link field. Through Qt's accessibility interface every control shown has a role and a name
// in both languages, and the message bar and toast are alerts.

#include "free_ports.h"
#include "view_harness.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What a control is to the keyboard: the item that takes focus on Tab.
bool takesTab(QQuickItem *i)
{
    // Qt Quick counts visibility and enabled state through the parents, so a control inside a
    // hidden or disabled container does not pass here even if its own flags are set.
    return i->activeFocusOnTab() && i->isVisible() && i->isEnabled();
}

// The nearest item with a name, for reports.
QString nameOf(QQuickItem *i)
{
    for (QQuickItem *p = i; p; p = p->parentItem())
        if (!p->objectName().isEmpty())
            return p == i ? p->objectName()
                          : p->objectName() + QLatin1String("/") + QString::fromLatin1(i->metaObject()->className());
    return i ? QString::fromLatin1(i->metaObject()->className()) : QStringLiteral("<none>");
}

QString pageLink(int i, quint16 port, const QString &name)
{
    // The number fills the last group of the id, padded to 12 decimal digits: 1 becomes
    // 000000000001, so each number gives another id. The name goes in last, so a percent sign in
    // it is not taken for a marker, and it must be fit for a URL fragment as it stands.
    return QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@127.0.0.1:%2?type=tcp&security=none#%3")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(port)
        .arg(name);
}

} // namespace

// Loads the module once and drives the one window with simulated keys and mouse clicks. The tests
// share the engine, window, navigator and store, so each one starts with show(), which brings the
// navigator back to a known page whatever the test before it left behind. QML services are reached
// through the bridge object, and controls() and tabRound() give the two lists that the focus tests
// compare.
class TestKeyboard : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    // Owned here and declared after _engine: members are destroyed in reverse order, so the bridge
    // goes before the engine it was created in.
    std::unique_ptr<QObject> _bridge;

    // Looked up afresh on each call and not cached, because pages and sheets come and go; the
    // tests read a null result as "not shown".
    QQuickItem *item(const QString &name) const { return view_harness::visibleItem(_window, name); }
    QString screen() const { return _navigator->property("currentScreen").toString(); }
    QString sheet() const { return _navigator->property("sheet").toString(); }

    // The control that has the keyboard focus: the focus item or its nearest ancestor that takes Tab.
    QQuickItem *focused() const
    {
        // The active focus may sit on an inner item that does not itself take Tab, so the search
        // climbs to the control around it. Null means that no control has the focus, which ends
        // tabRound().
        for (QQuickItem *i = _window->activeFocusItem(); i; i = i->parentItem())
            if (i->activeFocusOnTab())
                return i;
        return nullptr;
    }
    QString focusedName() const
    {
        QQuickItem *f = focused();
        return f ? nameOf(f) : QStringLiteral("<none>");
    }

    void key(const QString &stroke)
    {
        // The stroke is written as in a shortcut: "Alt+Left" becomes the Left key with the Alt
        // modifier. A text that parses to no stroke or to several fails here, but QVERIFY2 returns
        // from this helper only and the calling test goes on.
        const QKeySequence sequence(stroke);
        QVERIFY2(sequence.count() == 1, qPrintable(stroke));
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(_window, combination.key(), combination.keyboardModifiers());
    }

    void type(const QString &text)
    {
        // One click for each character. toLatin1() gives 0 for a character outside Latin-1, so the
        // text must keep to that set.
        for (const QChar c : text)
            QTest::keyClick(_window, c.toLatin1());
    }

    void call(const char *method, const QVariant &argument = {})
    {
        // The count is read before the call, because a bridge function may raise it at once, as
        // setLocale does, or later when a promise is fulfilled. A rejected promise does not raise
        // it, so a failed task shows up as a timeout after 10 seconds.
        const int before = _bridge->property("done").toInt();
        // An invalid QVariant stands for "no argument". Untyped parameters of QML functions are
        // QVariant to the meta-object system, hence the type in Q_ARG.
        if (argument.isValid())
            QMetaObject::invokeMethod(_bridge.get(), method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(_bridge.get(), method);
        QTRY_VERIFY_WITH_TIMEOUT(_bridge->property("done").toInt() > before, 10000);
    }

    // The page alone over the home screen, in its place, with the focus nowhere yet.
    void show(const QString &page, const QString &objectName)
    {
        // The sheet must be gone first: controls() looks at the sheet instead of the page as long
        // as the navigator names one.
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
        // Other pages are pushed on top of HomePage instead of replacing it, so that going back
        // has somewhere to lead; backKeys and keysPress rely on this.
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        if (page != QLatin1String("HomePage"))
            QMetaObject::invokeMethod(_navigator, "push", Q_ARG(QString, page), Q_ARG(QVariantMap, {}));
        QTRY_VERIFY(item(objectName));
        // Being visible is not enough, since a page can be on its way in. Its top left corner at
        // the scene's origin and the page stack no longer busy mean that it has settled.
        QTRY_COMPARE(item(objectName)->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        QTRY_VERIFY(!_window->findChild<QQuickItem *>(QStringLiteral("orvikVpnApp"))
                         ->property("pages")
                         .value<QObject *>()
                         ->property("busy")
                         .toBool());
        // Takes the focus from whatever control the last test left it on, so that the first Tab
        // starts from the same place each time.
        _window->contentItem()->forceActiveFocus();
    }

    void openSheet(const QString &name)
    {
        QMetaObject::invokeMethod(_navigator, "openSheet", Q_ARG(QString, name), Q_ARG(QVariantMap, {}),
                                  Q_ARG(QJSValue, QJSValue()));
        QTRY_VERIFY(item(QStringLiteral("sheetPanel")));
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        // The sheet is in place once its lower edge meets the window's: in a window 1000 high, a
        // panel 400 high has to reach y = 600. Controls are examined only after that.
        QTRY_COMPARE(panel->y() + panel->height(), double(_window->height()));
    }

    // The controls of what is on top: the sheet when one is open, else the current page.
    QList<QQuickItem *> controls() const
    {
        // Chosen by the navigator's state, not by stacking order. If neither a sheet panel nor a
        // current page is found, the list stays empty, and callers check for that so that their
        // loops do not pass with nothing to test.
        QQuickItem *top = nullptr;
        if (!sheet().isEmpty()) {
            top = item(QStringLiteral("sheetPanel"));
        } else {
            auto *pages = _window->findChild<QQuickItem *>(QStringLiteral("orvikVpnApp"))
                              ->property("pages")
                              .value<QQuickItem *>();
            top = pages->property("currentItem").value<QQuickItem *>();
        }
        QList<QQuickItem *> found;
        // Depth first, parent before children. The result is used as a set: childItems() gives the
        // item tree's order, which need not be the order Tab follows, so order is tested with
        // tabRound() instead.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            // Nothing below a hidden item can be seen, so the whole branch is dropped.
            if (!i->isVisible())
                return;
            if (takesTab(i))
                found << i;
            for (QQuickItem *child : i->childItems())
                walk(child);
        };
        if (top)
            walk(top);
        return found;
    }

    // Tab from nowhere round the whole screen: the controls in the order the focus visits them.
    QList<QQuickItem *> tabRound()
    {
        QList<QQuickItem *> visited;
        // Ends at the first control met a second time, when the round has closed, or when no
        // control has the focus. The limit of 80 keeps the loop finite; a screen with more
        // controls than that would need a higher one, or the surplus would be reported as never
        // focused.
        for (int i = 0; i < 80; ++i) {
            key(QStringLiteral("Tab"));
            QQuickItem *f = focused();
            if (!f || visited.contains(f))
                break;
            visited << f;
        }
        return visited;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of its data, so the
    // check on QML warnings is set up anew every time.
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_store.isValid());
        // The store is chosen before the module loads, so that the module starts on this temporary
        // data.
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        // Accessibility normally becomes active when an assistive tool connects. None does here,
        // so it is switched on by hand, before the window and its items exist.
        QAccessible::setActive(true);
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        _window->resize(600, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // Exposure alone does not give the window the keyboard; the focus checks need it to be the
        // active window as well.
        _window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        // Compiled in the window's own engine, because QML singletons exist once per engine:
        // another engine would have its own VpnService and the page would not see what is done to
        // it. The bridge gives C++ plain functions to invoke and the done counter that call()
        // waits on.
        QQmlComponent bridge(&_engine);
        bridge.setData("import QtQuick\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property int done: 0\n"
                       "    readonly property int listedCount: VpnService.listedCount\n"
                       "    function run(task) { task.then(() => done++) }\n"
                       "    function init() { run(VpnService.init()) }\n"
                       "    function importText(t) { run(VpnService.importText(t)) }\n"
                       "    function setLocale(code) { AppSettingsActions.setLocale(code); done++ }\n"
                       "}\n",
                       QUrl());
        // create() returns null when the text does not compile or an import is not found;
        // errorString() then says why.
        _bridge.reset(bridge.create());
        QVERIFY2(_bridge, qPrintable(bridge.errorString()));
        // The order matters: call() returns after init has been fulfilled, and only then is a
        // server imported. Its link points to the loopback address.
        call("init");
        call("importText", pageLink(1, freePort(), QStringLiteral("Tokyo")));
        QTRY_VERIFY(_bridge->property("listedCount").toInt() >= 2);
    }

    void cleanupTestCase()
    {
        // The pointer is still null when initTestCase stopped before the module was loaded.
        if (_window) {
            _window->close();
            // QWindow::close() returns false while the window refuses to close, so it is asked
            // again until it agrees.
            QTRY_VERIFY(_window->close());
        }
    }

    // Tab visits every control of the screen once, each with its ring shown while it has the
    // focus; Shift+Tab goes back the same way.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sheetName");
        // Holds only the beginning of the expected Tab order, as prefixes of what nameOf()
        // returns. Controls after the listed ones must still be reached, but their order is left
        // open, so adding one at the end of a page needs no change here.
        QTest::addColumn<QStringList>("firstInOrder");
        QTest::newRow("home") << "HomePage"
                              << "homePage"
                              << "" << QStringList{"homePremium", "homeMenu"};
        QTest::newRow("menu") << "MenuPage"
                              << "menuPage"
                              << "" << QStringList{"scaffoldBack", "menuAddServer", "menuServers", "menuVpnSettings"};
        QTest::newRow("servers") << "ServersPage"
                                 << "serversPage"
                                 << ""
                                 << QStringList{"scaffoldBack", "serversAdd", "serversFastest", "serversTestAll",
                                                "serversSearchField"};
        QTest::newRow("connection settings") << "VpnSettingsPage"
                                             << "vpnSettingsPage"
                                             << "" << QStringList{"scaffoldBack", "settingSwitch"};
        QTest::newRow("premium") << "PremiumPage"
                                 << "premiumPage"
                                 << "" << QStringList{"scaffoldBack"};
        QTest::newRow("about") << "AboutPage"
                               << "aboutPage"
                               << "" << QStringList{"scaffoldBack"};
        QTest::newRow("licences") << "LicensesPage"
                                  << "licensesPage"
                                  << "" << QStringList{"scaffoldBack"};
        QTest::newRow("add-server sheet") << "HomePage"
                                          << "homePage"
                                          << "AddConfigSheet" << QStringList{"addConfigClipboard", "addConfigEnter"};
        QTest::newRow("share sheet") << "HomePage"
                                     << "homePage"
                                     << "ShareSheet" << QStringList{"shareTargetButton"};
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        QFETCH(QString, sheetName);
        QFETCH(QStringList, firstInOrder);
        show(page, shown);
        if (!sheetName.isEmpty())
            openSheet(sheetName);
        // Taken before the first Tab, from the item tree and not from focus handling, so that a
        // control which Tab misses is noticed.
        const QList<QQuickItem *> all = controls();
        QVERIFY(!all.isEmpty());
        const QList<QQuickItem *> round = tabRound();
        QStringList order;
        for (QQuickItem *i : round)
            order << nameOf(i);
        for (QQuickItem *control : all)
            QVERIFY2(round.contains(control),
                     qPrintable(nameOf(control) + QLatin1String(" never takes the focus; order: ") +
                                order.join(QLatin1String(", "))));
        // value(i) gives an empty string past the end, so a round with fewer controls than
        // expected fails the check instead of reading out of range.
        for (int i = 0; i < firstInOrder.size(); ++i)
            QVERIFY2(order.value(i).startsWith(firstInOrder[i]), qPrintable(order.join(QLatin1String(", "))));
        // Within the sheet while one is open: Tab does not wander onto the page beneath. (A control
        // may have become pressable meanwhile, as Fastest does once the first test has run.)
        const QList<QQuickItem *> later = controls();
        // Compared with both snapshots: a control that became enabled during the round is only in
        // the later one, and one that was disabled meanwhile only in the first. A control of the
        // page under a sheet is in neither.
        for (QQuickItem *i : round)
            QVERIFY2(all.contains(i) || later.contains(i), qPrintable(nameOf(i) + QLatin1String(" is not on top")));

        // The ring: shown around the control with the focus, on no other.
        for (QQuickItem *control : round) {
            // The focus is set directly but with the Tab reason, so that the control sees it as
            // coming from the keyboard.
            control->forceActiveFocus(Qt::TabFocusReason);
            const QList<QQuickItem *> rings = control->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
            if (rings.isEmpty())
                continue; // a text field shows its focus in its own box
            QVERIFY2(rings.first()->isVisible(), qPrintable(nameOf(control)));
            // A ring can count as visible and still draw nothing if its size is zero.
            QVERIFY(rings.first()->width() > 0 && rings.first()->height() > 0);
        }
        // The focus is still on the last control of the round, so at most its ring may show in the
        // whole window. None is right too, when that control is a text field.
        const QList<QQuickItem *> shownRings = view_harness::shownItems(_window, QStringLiteral("focusRing"));
        QVERIFY(shownRings.size() <= 1);

        // Shift+Tab walks back.
        round.last()->forceActiveFocus(Qt::TabFocusReason);
        key(QStringLiteral("Shift+Tab"));
        if (round.size() > 1)
            QCOMPARE(focused(), round[round.size() - 2]);
    }

    // From the keyboard alone: the key strokes and where they lead.
    void keysPress_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("control");
        // Written as key() reads it. Qt tells the main Enter key, "Return", from the one on the
        // keypad, "Enter", so both appear in the rows.
        QTest::addColumn<QString>("stroke");
        QTest::addColumn<QString>("screenAfter");
        QTest::addColumn<QString>("sheetAfter");
        QTest::newRow("home: Enter on the menu button") << "HomePage"
                                                        << "homePage"
                                                        << "homeMenu"
                                                        << "Return"
                                                        << "MenuPage"
                                                        << "";
        QTest::newRow("home: Space on premium") << "HomePage"
                                                << "homePage"
                                                << "homePremium"
                                                << "Space"
                                                << "PremiumPage"
                                                << "";
        QTest::newRow("menu: Enter on Servers") << "MenuPage"
                                                << "menuPage"
                                                << "menuServers"
                                                << "Return"
                                                << "ServersPage"
                                                << "";
        // A sheet opens over the page, so the current screen keeps its name and only the sheet's
        // name changes.
        QTest::newRow("menu: Space on add server") << "MenuPage"
                                                   << "menuPage"
                                                   << "menuAddServer"
                                                   << "Space"
                                                   << "MenuPage"
                                                   << "AddConfigSheet";
        QTest::newRow("menu: keypad Enter on the back button") << "MenuPage"
                                                               << "menuPage"
                                                               << "scaffoldBack"
                                                               << "Enter"
                                                               << "HomePage"
                                                               << "";
        QTest::newRow("servers: Space on add") << "ServersPage"
                                               << "serversPage"
                                               << "serversAdd"
                                               << "Space"
                                               << "ServersPage"
                                               << "AddConfigSheet";
        QTest::newRow("menu: a letter does nothing") << "MenuPage"
                                                     << "menuPage"
                                                     << "menuServers"
                                                     << "A"
                                                     << "MenuPage"
                                                     << "";
    }
    void keysPress()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        QFETCH(QString, control);
        QFETCH(QString, stroke);
        QFETCH(QString, screenAfter);
        QFETCH(QString, sheetAfter);
        show(page, shown);
        // Tab to the control, as a person would.
        for (int i = 0; i < 40 && !focusedName().startsWith(control); ++i)
            key(QStringLiteral("Tab"));
        // The loop also ends after 40 strokes without success; this check then names the control
        // that has the focus instead.
        QVERIFY2(focusedName().startsWith(control), qPrintable(focusedName()));
        key(stroke);
        // Polled, since the navigator may change only after the key event has been handled.
        QTRY_COMPARE(screen(), screenAfter);
        QTRY_COMPARE(sheet(), sheetAfter);
    }

    // Escape, Alt+Left and the mouse's back button: the sheet first, then the screen, never the
    // first screen.
    void backKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("screenAfter");
        QTest::addColumn<QString>("sheetAfter");
        // Each way of going back runs through the same six cases, 18 rows in all. The text is both
        // the row's label and the stroke for key(), except "back button", which backKeys() turns
        // into a mouse click.
        for (const char *how : {"Esc", "Alt+Left", "back button"}) {
            const QString h = QString::fromLatin1(how);
            QTest::addRow("menu, %s", how) << "MenuPage"
                                           << "menuPage"
                                           << "" << h << "HomePage"
                                           << "";
            QTest::addRow("servers, %s", how) << "ServersPage"
                                              << "serversPage"
                                              << "" << h << "HomePage"
                                              << "";
            QTest::addRow("premium, %s", how) << "PremiumPage"
                                              << "premiumPage"
                                              << "" << h << "HomePage"
                                              << "";
            QTest::addRow("connection settings, %s", how) << "VpnSettingsPage"
                                                          << "vpnSettingsPage"
                                                          << "" << h << "HomePage"
                                                          << "";
            // HomePage is the bottom of the stack, so going back has to leave it there.
            QTest::addRow("home stays, %s", how) << "HomePage"
                                                 << "homePage"
                                                 << "" << h << "HomePage"
                                                 << "";
            // A single step back closes the sheet and must leave MenuPage beneath it; going on to
            // HomePage would mean that one stroke was handled twice.
            QTest::addRow("sheet over the menu, %s", how) << "MenuPage"
                                                          << "menuPage"
                                                          << "ShareSheet" << h << "MenuPage"
                                                          << "";
        }
    }
    void backKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        QFETCH(QString, sheetName);
        QFETCH(QString, how);
        QFETCH(QString, screenAfter);
        QFETCH(QString, sheetAfter);
        show(page, shown);
        if (!sheetName.isEmpty())
            openSheet(sheetName);
        // Wherever the focus is: on a control of the screen.
        key(QStringLiteral("Tab"));
        // Clicked in the middle of the window, at (300, 500) when it is 600 by 1000, and so not
        // aimed at any particular control.
        if (how == QLatin1String("back button"))
            QTest::mouseClick(_window, Qt::BackButton, {}, QPoint(_window->width() / 2, _window->height() / 2));
        else
            key(how);
        QTRY_COMPARE(sheet(), sheetAfter);
        QTRY_COMPARE(screen(), screenAfter);
        // The navigator's name changing does not prove that the page is on screen, so the page
        // item is looked for too. Where the expected screen is not HomePage, the test must still
        // be on the page it started from.
        QTRY_VERIFY(item(screenAfter == QLatin1String("HomePage") ? QStringLiteral("homePage") : shown));
    }

    // Ctrl+F or / finds; Escape in the field clears, then leaves the field, then leaves the screen.
    void searchKeys_data()
    {
        QTest::addColumn<QString>("find");
        QTest::newRow("Ctrl+F") << "Ctrl+F";
        QTest::newRow("slash") << "/";
    }
    void searchKeys()
    {
        QFETCH(QString, find);
        show(QStringLiteral("ServersPage"), QStringLiteral("serversPage"));
        QQuickItem *field = item(QStringLiteral("serversSearchField"));
        QVERIFY(field);
        // The focus is not in the field yet, so "/" works as a shortcut here. The comparison with
        // "tok" below also proves that this first stroke was not typed into the field, which would
        // give "/tok".
        key(find);
        QTRY_VERIFY(field->hasActiveFocus());
        type(QStringLiteral("tok"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("tok"));
        // "/" typed into the field is text, not the shortcut.
        key(QStringLiteral("/"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("tok/"));
        // Each Escape undoes one thing: the first empties "tok/" and keeps the focus, the second
        // gives up the focus and keeps the page, the third leaves for HomePage. The checks after
        // each stroke make sure that none does two steps at once.
        key(QStringLiteral("Esc"));
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(screen(), QStringLiteral("ServersPage"));
        key(QStringLiteral("Esc"));
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(screen(), QStringLiteral("ServersPage"));
        key(QStringLiteral("Esc"));
        QTRY_COMPARE(screen(), QStringLiteral("HomePage"));
    }

    // Tab in the link field moves on and types nothing; Shift+Tab comes back.
    void linkFieldTabMovesOn()
    {
        show(QStringLiteral("HomePage"), QStringLiteral("homePage"));
        openSheet(QStringLiteral("AddConfigSheet"));
        QQuickItem *enter = item(QStringLiteral("addConfigEnter"));
        QVERIFY(enter);
        // The field is not shown until this button has been pressed, so it can be looked up only
        // afterwards.
        enter->forceActiveFocus(Qt::TabFocusReason);
        key(QStringLiteral("Return"));
        QTRY_VERIFY(item(QStringLiteral("addConfigField")));
        QQuickItem *field = item(QStringLiteral("addConfigField"));
        field->forceActiveFocus(Qt::TabFocusReason);
        type(QStringLiteral("vless://x"));
        key(QStringLiteral("Tab"));
        // A tab character typed into the field would make the text longer and fail this
        // comparison.
        QCOMPARE(field->property("text").toString(), QStringLiteral("vless://x"));
        QVERIFY(!field->hasActiveFocus());
        // The focus must have moved on to another control, not merely left the field.
        QVERIFY(focused());
        key(QStringLiteral("Shift+Tab"));
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("vless://x"));
    }

    // Through the accessibility interface, as a screen reader walks it: every control shown has
    // a role and a name, in each language.
    void everyControlHasARoleAndAName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sheetName");
        // Eight screens in each of two languages make 16 rows; the language code also starts the
        // row's name, which keeps the names distinct.
        for (const char *language : {"en", "my"}) {
            const QString l = QString::fromLatin1(language);
            QTest::addRow("%s home", language) << l << "HomePage"
                                               << "homePage"
                                               << "";
            QTest::addRow("%s menu", language) << l << "MenuPage"
                                               << "menuPage"
                                               << "";
            QTest::addRow("%s servers", language) << l << "ServersPage"
                                                  << "serversPage"
                                                  << "";
            QTest::addRow("%s settings", language) << l << "VpnSettingsPage"
                                                   << "vpnSettingsPage"
                                                   << "";
            QTest::addRow("%s premium", language) << l << "PremiumPage"
                                                  << "premiumPage"
                                                  << "";
            QTest::addRow("%s about", language) << l << "AboutPage"
                                                << "aboutPage"
                                                << "";
            QTest::addRow("%s add server", language) << l << "HomePage"
                                                     << "homePage"
                                                     << "AddConfigSheet";
            QTest::addRow("%s share", language) << l << "HomePage"
                                                << "homePage"
                                                << "ShareSheet";
        }
    }
    void everyControlHasARoleAndAName()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, shown);
        QFETCH(QString, sheetName);
        // Runs at once, as the bridge lives in this thread, so the language is set before the page
        // is shown. The counter it raises disturbs nothing, because call() reads a fresh starting
        // value each time.
        QMetaObject::invokeMethod(_bridge.get(), "setLocale", Q_ARG(QVariant, language));
        show(page, shown);
        if (!sheetName.isEmpty())
            openSheet(sheetName);

        // Everything the window's accessible tree holds.
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(_window);
        QVERIFY(root);
        // Maps each object to its interface, so that the controls found in the item tree can be
        // looked up among those a screen reader can get to from the window.
        QHash<QObject *, QAccessibleInterface *> reachable;
        const std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *i, int depth) {
            // The depth limit keeps the walk finite even if an interface should lead back to one
            // of its ancestors.
            if (!i || depth > 60)
                return;
            // An interface need not have an object behind it. Such a node is left out of the map,
            // but its children are still visited.
            if (i->object())
                reachable.insert(i->object(), i);
            for (int c = 0; c < i->childCount(); ++c)
                walk(i->child(c), depth + 1);
        };
        walk(root, 0);

        const QList<QQuickItem *> all = controls();
        QVERIFY(!all.isEmpty());
        for (QQuickItem *control : all) {
            // value() gives null for a control that the walk did not meet, which the next check
            // reports by name.
            QAccessibleInterface *i = reachable.value(control);
            QVERIFY2(i, qPrintable(nameOf(control) + QLatin1String(" is not in the accessible tree")));
            // Client is the general role for a plain area: it would not tell a listener that this
            // is a button, a switch or a field.
            QVERIFY2(i->role() != QAccessible::NoRole && i->role() != QAccessible::Client, qPrintable(nameOf(control)));
            const QString name = i->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(nameOf(control) + QLatin1String(" has no name")));
            // JavaScript puts this word into a text when a missing value is joined to it, so a
            // name can be filled in and still be wrong.
            QVERIFY2(!name.contains(QLatin1String("undefined")),
                     qPrintable(nameOf(control) + QLatin1String(": ") + name));
            // One sample of translation: the back button's name must not be the English word when
            // the language is "my".
            if (language == QLatin1String("my") && control->objectName() == QLatin1String("scaffoldBack"))
                QVERIFY(name != QLatin1String("Back"));
        }
        // The settings are shared by the whole run, so English is restored for the tests that
        // follow.
        QMetaObject::invokeMethod(_bridge.get(), "setLocale", Q_ARG(QVariant, QStringLiteral("en")));
    }

    // A message bar and a toast are alerts with their text for a screen reader.
    void statusTextsAreAlerts()
    {
        show(QStringLiteral("HomePage"), QStringLiteral("homePage"));
        QMetaObject::invokeMethod(_navigator, "showMessage", Q_ARG(QString, QStringLiteral("Copied")));
        QTRY_VERIFY(item(QStringLiteral("messageBar")));
        QQuickItem *bar = item(QStringLiteral("messageBar"));
        // The bar's accessible name has to be the message itself, since that is what a screen
        // reader speaks for an alert.
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), QStringLiteral("Copied"));
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::AlertMessage);

        QMetaObject::invokeMethod(_navigator, "showToast", Q_ARG(QString, QStringLiteral("Added")),
                                  Q_ARG(QString, QStringLiteral("Tokyo")));
        QTRY_VERIFY(item(QStringLiteral("toastCard")));
        // The toast has two texts, and its name joins them with a full stop and a space: "Added"
        // and "Tokyo" become "Added. Tokyo".
        QCOMPARE(QAccessible::queryAccessibleInterface(item(QStringLiteral("toastCard")))->text(QAccessible::Name),
                 QStringLiteral("Added. Tokyo"));
        QMetaObject::invokeMethod(_navigator, "hideMessage");
    }
};

// Creates the GUI application before the test object, which the engine held as a member needs. The
// moc file is included below because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
