// The navigator's rules: the page stack, the one sheet with its result, the message bar's queue
// and timeout, and the one toast.

#include "ui/view/navigator.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a Navigator without any QML screens and checks both its state and the signals it sends.
// Nearly all tests build a fresh one over this small table, so the names and kinds they rely on
// are fixed here and not by the client's own list. Page calls return whether they were accepted
// and report accepted changes through pageRequested. Sheet results and message actions come back
// through JavaScript functions, which one engine, shared by the tests, records in a global array.
const QList<Navigator::Screen> table = {
    {"HomePage", Navigator::Kind::Page},    {"ServersPage", Navigator::Kind::Page},
    {"MenuPage", Navigator::Kind::Page},    {"AddConfigSheet", Navigator::Kind::Sheet},
    {"ShareSheet", Navigator::Kind::Sheet},
};

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

    QJSEngine _js;

    // A JavaScript function that records what it is called with in the global `calls`.
    QJSValue recorder(const QString &tag)
    {
        // String(r) turns a missing result into "undefined", so a dismissal is recorded as
        // "add:undefined" and can be told from no call at all. The tag is pasted into a quoted
        // script literal, so it must contain no quote or backslash.
        return _js.evaluate(QStringLiteral("(function (r) { calls.push('%1:' + String(r)); })").arg(tag));
    }
    // A var evaluated at the top level becomes a property of the global object, which is why the
    // array can be read back here.
    QStringList calls() { return _js.globalObject().property("calls").toVariant().toStringList(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The engine outlives them, so
    // without the fresh array the calls of one test would show up in the next.
    void init() { _js.evaluate("var calls = []"); }

    void theClientsScreensIncludeTheFirst()
    {
        Navigator navigator;
        // A failed QVERIFY leaves the method, so the next line only dereferences a screen that was
        // found. The default constructor brings the client's own table, unlike the other tests.
        QVERIFY(navigator.find(Navigator::firstScreen()));
        QCOMPARE(navigator.find(Navigator::firstScreen())->kind, Navigator::Kind::Page);
    }

    void pageStack()
    {
        Navigator navigator(table);
        // Connected before the reset, so the reset is request 0, the pushes 1 and 2, the replace 3
        // and the pops 4 and 5.
        QSignalSpy requests(&navigator, &Navigator::pageRequested);
        QVERIFY(navigator.reset("HomePage"));
        QVERIFY(navigator.push("ServersPage", {{"filter", "sg"}}));
        QVERIFY(navigator.push("MenuPage"));
        QCOMPARE(navigator.stack(), (QStringList{"HomePage", "ServersPage", "MenuPage"}));
        // Only the top entry changes, and the same screen may lie on the stack twice in a row.
        QVERIFY(navigator.replace("ServersPage"));
        QCOMPARE(navigator.stack(), (QStringList{"HomePage", "ServersPage", "ServersPage"}));
        QVERIFY(navigator.pop());
        QVERIFY(navigator.pop());
        QCOMPARE(navigator.currentScreen(), QString("HomePage"));

        QCOMPARE(requests.size(), 6);
        QCOMPARE(requests[1][0].value<Navigator::Operation>(), Navigator::Push);
        QCOMPARE(requests[1][1].toString(), QString("ServersPage"));
        QCOMPARE(requests[1][2].toMap().value("filter").toString(), QString("sg"));
        QCOMPARE(requests[3][0].value<Navigator::Operation>(), Navigator::Replace);
        QCOMPARE(requests[5][0].value<Navigator::Operation>(), Navigator::Pop);
    }

    void theBottomPageStays()
    {
        Navigator navigator(table);
        // With an empty stack there is nothing to pop; with one page, below, the pop is refused as
        // well, so a started stack keeps at least its bottom page.
        QVERIFY(!navigator.pop());
        navigator.reset("HomePage");
        // Connected after the reset, so the count of zero is about the refused pop alone.
        QSignalSpy requests(&navigator, &Navigator::pageRequested);
        QVERIFY(!navigator.pop());
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(requests.size(), 0);
    }

    void unknownNamesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such screen") << "NoPage";
        QTest::newRow("a sheet is not a page") << "AddConfigSheet";
        QTest::newRow("empty") << "";
    }

    void unknownNamesChangeNothing()
    {
        QFETCH(QString, name);
        Navigator navigator(table);
        navigator.reset("HomePage");
        QSignalSpy requests(&navigator, &Navigator::pageRequested);
        // The expectation must be set before the call that warns, and it covers a single message,
        // so it is repeated for replace. A warning that never comes fails the test too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such page"));
        QVERIFY(!navigator.push(name));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such page"));
        QVERIFY(!navigator.replace(name));
        QCOMPARE(navigator.stack(), QStringList{"HomePage"});
        QCOMPARE(requests.size(), 0);
    }

    // The first screen hands over to the main one: whatever lay under it goes too.
    void aHandOverLeavesNoWayBack()
    {
        Navigator navigator(table);
        navigator.reset("ServersPage");
        navigator.push("MenuPage");
        QSignalSpy requests(&navigator, &Navigator::pageRequested);
        // Three things happen in one request: the two old pages go, the new one becomes the
        // bottom, and the view hears a single HandOver instead of several pops and a push.
        QVERIFY(navigator.handOver("HomePage"));
        QCOMPARE(navigator.stack(), QStringList{"HomePage"});
        QVERIFY(!navigator.pop());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0][0].value<Navigator::Operation>(), Navigator::HandOver);
        QCOMPARE(requests[0][1].toString(), QString("HomePage"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such page"));
        // A name that is refused must leave the old stack in place, otherwise the user would be
        // left with no page.
        QVERIFY(!navigator.handOver("AddConfigSheet"));
        QCOMPARE(navigator.stack(), QStringList{"HomePage"});
    }

    void replaceOnAnEmptyStackStartsIt()
    {
        Navigator navigator(table);
        // There is no top page to take away, so the new one simply becomes the bottom.
        QVERIFY(navigator.replace("HomePage"));
        QCOMPARE(navigator.stack(), QStringList{"HomePage"});
    }

    void aSheetClosesWithItsResult()
    {
        Navigator navigator(table);
        QVERIFY(navigator.openSheet("AddConfigSheet", {{"mode", "paste"}}, recorder("add")));
        QCOMPARE(navigator.sheet(), QString("AddConfigSheet"));
        QCOMPARE(navigator.sheetProperties().value("mode").toString(), QString("paste"));
        navigator.closeSheet(QJSValue(true));
        QCOMPARE(navigator.sheet(), QString());
        QCOMPARE(calls(), QStringList{"add:true"});
        // Closing again does not call anyone twice.
        navigator.closeSheet(QJSValue(false));
        QCOMPARE(calls(), QStringList{"add:true"});
    }

    void oneSheetAtATime()
    {
        Navigator navigator(table);
        // The order of the recorded calls matters: the first sheet's handler runs with undefined
        // when the second opens, and the second's handler waits for its own close.
        navigator.openSheet("AddConfigSheet", {}, recorder("add"));
        navigator.openSheet("ShareSheet", {}, recorder("share"));
        // The first sheet was dismissed, without a result.
        QCOMPARE(calls(), QStringList{"add:undefined"});
        QCOMPARE(navigator.sheet(), QString("ShareSheet"));
        navigator.closeSheet();
        QCOMPARE(calls(), (QStringList{"add:undefined", "share:undefined"}));
    }

    void aResultHandlerMayOpenTheNextSheet()
    {
        Navigator navigator(table);
        _js.globalObject().setProperty("nav", _js.newQObject(&navigator));
        // newQObject gives an object without a parent to the JavaScript garbage collector, which
        // could then delete this local variable. C++ ownership prevents that.
        QJSEngine::setObjectOwnership(&navigator, QJSEngine::CppOwnership);
        // The handler runs inside closeSheet and opens a sheet from there. The closing sheet must
        // therefore be cleared before its handler is called; clearing it afterwards would wipe out
        // ShareSheet.
        navigator.openSheet("AddConfigSheet", {}, _js.evaluate("(function () { nav.openSheet('ShareSheet') })"));
        navigator.closeSheet();
        QCOMPARE(navigator.sheet(), QString("ShareSheet"));
    }

    void unknownSheet()
    {
        Navigator navigator(table);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such sheet"));
        // MenuPage is in the table but as a page, so the kind is checked along with the name.
        QVERIFY(!navigator.openSheet("MenuPage"));
        QCOMPARE(navigator.sheet(), QString());
    }

    void sheetDrag_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a little") << 40.0 << 300.0 << false;
        // The limit is strict: 150 of 300 stays open and 151 closes.
        QTest::newRow("exactly half") << 150.0 << 300.0 << false;
        QTest::newRow("more than half") << 151.0 << 300.0 << true;
        // A height of 0 needs its own answer, since 10 is more than half of nothing.
        QTest::newRow("no sheet") << 10.0 << 0.0 << false;
    }

    void sheetDrag()
    {
        QFETCH(double, offset);
        QFETCH(double, height);
        QFETCH(bool, closes);
        QCOMPARE(Navigator::sheetDragCloses(offset, height), closes);
    }

    void messagesReplaceOrQueue()
    {
        Navigator navigator(table);
        navigator.showMessage("first");
        navigator.queueMessage("second");
        navigator.queueMessage("third");
        QCOMPARE(navigator.message(), QString("first"));
        // Hiding moves the queue on by one, oldest first: "second" comes up and "third" still
        // waits.
        navigator.hideMessage();
        QCOMPARE(navigator.message(), QString("second"));
        // Showing takes the place of the bar on screen and of those waiting.
        navigator.showMessage("now");
        QCOMPARE(navigator.message(), QString("now"));
        navigator.hideMessage();
        // "third" was dropped by showMessage, so hiding "now" leaves nothing to show.
        QCOMPARE(navigator.message(), QString());
        // With nothing on screen a queued message shows at once.
        navigator.queueMessage("alone");
        QCOMPARE(navigator.message(), QString("alone"));
    }

    void theSameTextAgainIsANewBar()
    {
        Navigator navigator(table);
        navigator.showMessage("Copied");
        const int serial = navigator.messageSerial();
        navigator.showMessage("Copied");
        // The text is equal both times, so the serial is the only sign that a new bar was asked
        // for.
        QVERIFY(navigator.messageSerial() != serial);
    }

    void plainBarsTimeOutActionBarsStay()
    {
        Navigator navigator(table);
        navigator.showMessage("Copied");
        QVERIFY(navigator.messageTimer().isActive());
        QCOMPARE(navigator.messageTimer().interval(), 4000);

        // The plain bar's timer is still running here. It has to be stopped, or it would take the
        // action bar away after the rest of the 4 seconds.
        navigator.showActionMessage("Ends in 10 minutes", "Keep connected", recorder("keep"));
        QVERIFY(!navigator.messageTimer().isActive());
        QCOMPARE(navigator.messageAction(), QString("Keep connected"));
        // Triggering calls the handler without an argument and hides the bar, so the second
        // trigger below finds no action left to run.
        navigator.triggerMessageAction();
        QCOMPARE(calls(), QStringList{"keep:undefined"});
        QCOMPARE(navigator.message(), QString());
        navigator.triggerMessageAction();
        QCOMPARE(calls(), QStringList{"keep:undefined"});
    }

    void aTimedOutBarMakesWayForTheNext()
    {
        Navigator navigator(table);
        navigator.showMessage("one");
        navigator.queueMessage("two");
        QSignalSpy changed(&navigator, &Navigator::messageChanged);
        // The spy starts after both messages, so the change awaited is the one made by the
        // timeout. The wait runs the event loop for at most 4000 + 2000 = 6000 ms, which leaves
        // room for a slow machine.
        QVERIFY(changed.wait(Navigator::messageMs + 2000));
        QCOMPARE(navigator.message(), QString("two"));
    }

    void oneToastAtATime()
    {
        Navigator navigator(table);
        const int first = navigator.showToast("2 server(s) added", "Selected – just tap Connect");
        const int second = navigator.showToast("Already added");
        QCOMPARE(navigator.toastTitle(), QString("Already added"));
        // The second toast has no subtitle, and must not keep the first one's.
        QCOMPARE(navigator.toastSubtitle(), QString());
        // The first toast's late dismissal leaves the second.
        navigator.dismissToast(first);
        QCOMPARE(navigator.toastTitle(), QString("Already added"));
        navigator.dismissToast(second);
        QCOMPARE(navigator.toastTitle(), QString());
    }
};

// The timers need an application object and its event loop, but no display.
QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
