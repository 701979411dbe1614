// The servers screen as a person uses it, in the real module over a store of its own: the empty
// view, a plan subscription with its card next to keys and free servers, the search, each server's
// actions (the built-in kind offers only the test), renaming, the card's refresh, copy and delete,
// a test run with its busy marks, the fastest server, and a tile press that selects and goes back.
// Servers are on this machine: a port that answers, closed ports that fail at once, and a port
// whose queue is full so that its probe waits.

#include "core/app_config.h"
#include "free_ports.h"
#include "local_http_server.h"
#include "view_harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Drives the servers screen of the loaded module with synthetic clicks and keys, and judges it by
// the visible items it finds by object name. Two channels reach behind the screen: the navigator
// object, for pages, sheets and messages, and a small QML bridge that turns the service's
// asynchronous calls into properties to wait on. The test slots run in the order of their
// declaration and share one store, so they build on each other: the listing test adds the servers,
// a later one deletes "Tokyo 1", the refresh brings it back, and deleting the subscription leaves
// two servers for the last tests. openServers gives them a common start, with a fresh page and no
// test run under way.
QString serverLink(int i, quint16 port, const QString &name, const QString &user = {})
{
    // The number is padded with zeros to twelve digits, so 10 ends the id in 000000000010.
    // Different numbers give different users, which keeps links apart even where they share a
    // port. A given user replaces the whole id, and the number then has no effect.
    const QString id =
        user.isEmpty() ? QStringLiteral("b831381d-6324-4d53-ad4f-%1").arg(i, 12, 10, QLatin1Char('0')) : user;
    // The name must be the last one filled in: encoded, "Tokyo 1" becomes "Tokyo%201", and a later
    // arg() would take that "%20" for a place marker of its own.
    return QStringLiteral("vless://%1@127.0.0.1:%2?type=tcp&security=none#%3")
        .arg(id)
        .arg(port)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

} // namespace

// Helpers that contain QVERIFY or a QTRY macro return only from themselves when they fail. The
// failure is recorded, but the calling slot goes on with its next line.
class TestServersPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    // Declared after the engine, so it is destroyed before the engine its bindings run in.
    std::unique_ptr<QObject> _service;
    LocalHttpServer _http;
    // Answers every probe at once.
    QTcpServer _answering;
    // Queue full: a probe to it waits until it gives up.
    QTcpServer _waiting;
    // Has to stay connected for the whole run, since it is this one connection that holds the
    // place in the queue of _waiting.
    QTcpSocket _filler;
    QString _subscriptionUrl;
    QStringList _planLinks;

    // Visible items by name, through the item tree: rows made by loaders are items of the list
    // but no QObject children of it.
    static void collect(QQuickItem *from, const QString &name, QList<QQuickItem *> &out)
    {
        // Parents come before their children in the result. An invisible item is skipped with all
        // that is under it, but visibility says nothing of opacity or position: an item that is
        // transparent or scrolled out of view is still collected.
        for (QQuickItem *child : from->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                out.append(child);
            collect(child, name, out);
        }
    }
    // Without `under` the search covers the whole window. The starting item itself is not tested,
    // only what lies below it.
    QList<QQuickItem *> shown(const QString &name, QQuickItem *under = nullptr) const
    {
        QList<QQuickItem *> out;
        collect(under ? under : _window->contentItem(), name, out);
        return out;
    }
    // Gives the first match in tree order, or null, so that a test can wait for an item to come or
    // go by using the result as a condition.
    QQuickItem *item(const QString &name) const
    {
        const QList<QQuickItem *> all = shown(name);
        return all.isEmpty() ? nullptr : all.first();
    }
    // A missing item gives a text such as "<heroName not shown>", so a failed comparison tells an
    // absent item from one with a wrong text.
    QString text(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
    }
    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(target);
        view_harness::clickCentre(_window, target, button);
    }

    // The tiles' names from top to bottom.
    QStringList tileNames() const
    {
        QList<QQuickItem *> names = shown(QStringLiteral("tileName"));
        // The order in the item tree need not be the order on screen, so the names are sorted by
        // their height in the scene. Names at the same height would come out in no fixed order.
        std::sort(names.begin(), names.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        QStringList out;
        for (QQuickItem *n : names)
            out << n->property("text").toString();
        return out;
    }
    // Returns the whole card and not its name label, because callers click it or look for other
    // labels inside it. The text must match exactly; of two tiles with one name the first in tree
    // order wins.
    QQuickItem *tile(const QString &name) const
    {
        for (QQuickItem *t : shown(QStringLiteral("serverTileCard")))
            for (QQuickItem *n : shown(QStringLiteral("tileName"), t))
                if (n->property("text").toString() == name)
                    return t;
        return nullptr;
    }
    QString latencyOf(const QString &name) const
    {
        // A missing tile and a tile without a latency label give the same "<no tile ...>" answer.
        QQuickItem *card = tile(name);
        const QList<QQuickItem *> labels = card ? shown(QStringLiteral("tileLatency"), card) : QList<QQuickItem *>();
        QQuickItem *label = labels.isEmpty() ? nullptr : labels.first();
        return label ? label->property("shown").toString() : QStringLiteral("<no tile %1>").arg(name);
    }
    // The sheet panel has slid up into the window.
    bool sheetSettled() const
    {
        // While the sheet slides in, its lower edge is below that of the window. In a window 1100
        // high it counts as settled once that edge is at 1100.5 or above; the half pixel allows
        // for fractional positions. Clicks aimed before that could miss, as the rows are still
        // moving.
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        return panel && panel->y() + panel->height() <= _window->height() + 0.5;
    }
    QStringList sheetRows() const
    {
        // An empty list until the sheet is settled makes a waiting comparison poll on. After that
        // the names follow the fixed order of the loop below and not the order on screen, so
        // expected lists must be written as ping, copy, qr, rename, delete.
        if (!sheetSettled())
            return {};
        QStringList rows;
        for (const char *r : {"ping", "copy", "qr", "rename", "delete"})
            if (item(QStringLiteral("serverAction_") + QLatin1String(r)))
                rows << QLatin1String(r);
        return rows;
    }

    // Runs one of the bridge's functions and waits for its outcome. The bridge stores the result
    // first and then raises `done` by one, so with 4 before the call, 5 means that `last` belongs
    // to this call. This holds only while calls run one at a time.
    void call(const char *method, const QVariant &argument = {})
    {
        const int before = _service->property("done").toInt();
        // An invalid QVariant stands for "no argument". Untyped parameters of a QML function are
        // QVariants to the meta-object system, so the argument has to be passed as that type.
        if (argument.isValid())
            QVERIFY(QMetaObject::invokeMethod(_service.get(), method, Q_ARG(QVariant, argument)));
        else
            QVERIFY(QMetaObject::invokeMethod(_service.get(), method));
        QTRY_COMPARE_WITH_TIMEOUT(_service->property("done").toInt(), before + 1, 10000);
        const QVariantMap result = _service->property("last").toMap();
        QVERIFY2(result.value("ok").toBool(), qPrintable(result.value("error").toString()));
    }
    // Types as the keyboard does, into the item with focus.
    void type(const QString &text)
    {
        // Only Latin-1 characters can be typed this way; toLatin1() turns others into a zero
        // character.
        for (const QChar c : text)
            QTest::keyClick(_window, c.toLatin1());
    }
    bool pinging() const { return _service->property("pinging").toBool(); }
    QString message() const { return _navigator->property("message").toString(); }

    // Goes by way of the home page, so that each call gets a newly made servers page, whatever the
    // slot before left open.
    void openServers()
    {
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QMetaObject::invokeMethod(_navigator, "hideMessage");
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        // Searches the object tree, hidden items included, and waits until the old page is
        // destroyed. Otherwise the lookups below could find the page that is still leaving.
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("serversPage")).size(), 0);
        QMetaObject::invokeMethod(_navigator, "push", Q_ARG(QString, QStringLiteral("ServersPage")),
                                  Q_ARG(QVariantMap, {}));
        QTRY_VERIFY(item(QStringLiteral("serversPage")));
        // The first frame's latency run over what has no result yet.
        QTRY_VERIFY(item(QStringLiteral("serversPage"))->property("_shown").toBool());
        // Waiting for the run to end lets callers rely on finished latencies and on `pinging`
        // being false, so that a run seen later is one they started.
        QTRY_VERIFY_WITH_TIMEOUT(!pinging(), 10000);
        // The page has slid into place.
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("serversPage"))
                         .first()
                         ->parentItem()
                         ->parentItem()
                         ->property("progress")
                         .toDouble(),
                     1.0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        QVERIFY(_answering.listen(QHostAddress::LocalHost));
        // Must come before listen(), which is when the size is handed to the system.
        _waiting.setListenBacklogSize(0);
        QVERIFY(_waiting.listen(QHostAddress::LocalHost));
        // The server object takes no connection: the filler stays in the system's queue and fills it.
        _waiting.pauseAccepting();
        _filler.connectToHost(QHostAddress::LocalHost, _waiting.serverPort());
        // The connection succeeds although nobody accepts it, since the system completes it on its
        // own and keeps it in the queue.
        QVERIFY(_filler.waitForConnected(2000));

        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        _window->resize(600, 1100);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        QQmlComponent bridge(&_engine);
        bridge.setData("import QtQuick\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property var last: null\n"
                       "    property int done: 0\n"
                       "    readonly property bool hasSelection: VpnService.hasSelection\n"
                       "    readonly property bool pinging: VpnService.pinging\n"
                       "    readonly property int pingTotal: VpnService.pingTotal\n"
                       "    readonly property int listedCount: VpnService.listedCount\n"
                       "    readonly property string selectedName: VpnService.selectedServer.name ?? ''\n"
                       "    function run(task) { task.then(r => { last = { ok: r.ok, error: r.error }; done++ }) }\n"
                       "    function init() { run(VpnService.init()) }\n"
                       "    function importText(t) { run(VpnService.importText(t)) }\n"
                       "    function addSubscription(u) { run(VpnService.addSubscription(u)) }\n"
                       "    function removeSelected() { run(VpnService.removeConfig(VpnService.selectedServer.id)) }\n"
                       "}\n",
                       QUrl());
        _service.reset(bridge.create());
        QVERIFY2(_service, qPrintable(bridge.errorString()));
        call("init");
        // Start from an empty list: the built-in free server goes too, once start-up has added it.
        QTRY_VERIFY_WITH_TIMEOUT(_service->property("hasSelection").toBool(), 10000);
        // Removes whatever is selected until no selection is left, so no server ids are needed
        // here.
        while (_service->property("hasSelection").toBool())
            call("removeSelected");

        const quint16 closed = freePort();
        // "Tokyo 1" and "Paris" share the closed port and only "Tokyo 2" can answer. It stands
        // second in the plan on purpose of the listing test: seeing it first shows that the tiles
        // are sorted by result.
        _planLinks = {serverLink(1, closed, QStringLiteral("Tokyo 1")),
                      serverLink(2, _answering.serverPort(), QStringLiteral("Tokyo 2")),
                      serverLink(3, closed, QStringLiteral("Paris"))};
        LocalHttpServer::Response plan;
        // Upload and download are added up: 536870912 twice is 1073741824 bytes, shown as 1.00,
        // and the total of 10737418240 bytes is ten times that, hence "1.00 / 10.00 GB" on the
        // card.
        plan.headers = {{"subscription-userinfo", "upload=536870912; download=536870912; total=10737418240"},
                        {"profile-title", "My Provider"}};
        plan.body = _planLinks.join(QLatin1Char('\n')).toUtf8().toBase64();
        _http.route("/plan", plan);
        _subscriptionUrl = _http.url(QStringLiteral("/plan"));
    }

    void cleanupTestCase()
    {
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        if (_window) {
            _window->close();
            // close() returns false while the window refuses to go, so it is repeated until it is
            // accepted.
            QTRY_VERIFY(_window->close());
        }
    }

    // Has to stay the first test, since the store is empty only until the next one fills it.
    void emptyViewOffersToAdd()
    {
        openServers();
        QVERIFY(item(QStringLiteral("serversEmpty")));
        QVERIFY(!item(QStringLiteral("serversSearch")));
        // Nothing to test or choose from.
        QVERIFY(!item(QStringLiteral("serversTestAll"))->property("interactive").toBool());
        QVERIFY(!item(QStringLiteral("serversFastest"))->property("interactive").toBool());
        // The sheet is left open here; the next openServers closes it.
        click(item(QStringLiteral("serversEmptyAdd")));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QStringLiteral("AddConfigSheet"));
    }

    void listsPlanServersBeforeKeysAndFreeServers()
    {
        call("importText", serverLink(10, freePort(), QStringLiteral("My key")));
        // The user id is what sets this link apart from the key above; the name is only a label.
        // Being imported second, it is listed before "My key".
        call("importText", serverLink(11, freePort(), QStringLiteral("Free SG"), AppConfig::deviceFreeUserId()));
        call("addSubscription", _subscriptionUrl);
        openServers();
        QVERIFY(!item(QStringLiteral("serversEmpty")));

        QStringList sections;
        for (QQuickItem *t : shown(QStringLiteral("sectionTitle")))
            sections << t->property("text").toString();
        QCOMPARE(sections, QStringList({"PREMIUM SERVERS", "FREE SERVERS"}));
        QCOMPARE(text(QStringLiteral("heroName")), QStringLiteral("My Provider"));
        QCOMPARE(text(QStringLiteral("heroUsage")), QStringLiteral("1.00 / 10.00 GB"));
        QCOMPARE(text(QStringLiteral("heroServersChip")), QStringLiteral("3 servers"));
        // The answering server first, the failed ones after it; keys and free servers newest first.
        QCOMPARE(tileNames(), QStringList({"Tokyo 2", "Tokyo 1", "Paris", "Free SG", "My key"}));
        QVERIFY(latencyOf(QStringLiteral("Tokyo 2")).endsWith(QLatin1String(" ms")));
        QCOMPARE(latencyOf(QStringLiteral("Paris")), QStringLiteral("timeout"));
    }

    void searchNarrowsTheListAndClears()
    {
        openServers();
        click(item(QStringLiteral("serversSearchField")));
        // The spaces around the word and its capitals must not matter to the search.
        type(QStringLiteral("  TOKYO "));
        QTRY_COMPARE(tileNames(), QStringList({"Tokyo 2", "Tokyo 1"}));
        // The card still counts all of its servers.
        QCOMPARE(text(QStringLiteral("heroServersChip")), QStringLiteral("3 servers"));
        // Typed behind the text already there, so the field now holds "  TOKYO zz", which matches
        // no server.
        type(QStringLiteral("zz"));
        QTRY_VERIFY(item(QStringLiteral("serversNoResults")));
        QCOMPARE(text(QStringLiteral("serversNoResultsText")), QStringLiteral("No servers found"));
        click(item(QStringLiteral("serversSearchClear")));
        // Five are the three plan servers and the two imported ones.
        QTRY_COMPARE(tileNames().size(), 5);
        QCOMPARE(item(QStringLiteral("serversSearchField"))->property("text").toString(), QString());
        QVERIFY(!item(QStringLiteral("serversNoResults")));
    }

    void serverSheetsOfferWhatTheServerAllows_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("plan server") << "Tokyo 1" << QStringList({"ping", "copy", "qr", "rename", "delete"});
        QTest::newRow("own key") << "My key" << QStringList({"ping", "copy", "qr", "rename"});
        QTest::newRow("free server") << "Free SG" << QStringList({"ping"});
    }
    void serverSheetsOfferWhatTheServerAllows()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, rows);
        openServers();
        click(tile(server), Qt::RightButton);
        QTRY_COMPARE(_navigator->property("sheet").toString(), QStringLiteral("ServerActionsSheet"));
        // The whole list is compared, so an action that should not be offered fails the test just
        // as a missing one does.
        QTRY_COMPARE(sheetRows(), rows);
        QCOMPARE(text(QStringLiteral("serverActionsTitle")), server);
        // The test row measures this one server.
        click(item(QStringLiteral("serverAction_ping")));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QString());
        // Five servers are listed at this point, so a total of 1 shows that the run covered only
        // the chosen one.
        QTRY_COMPARE(_service->property("pingTotal").toInt(), 1);
        QTRY_VERIFY(!pinging());
    }

    void copyRenameAndDeleteAServer()
    {
        openServers();
        click(tile(QStringLiteral("Tokyo 1")), Qt::RightButton);
        // The row exists as soon as the sheet starts to slide in, but a click on its centre is
        // reliable only once the sheet stands still.
        QTRY_VERIFY(item(QStringLiteral("serverAction_copy")) && sheetSettled());
        click(item(QStringLiteral("serverAction_copy")));
        QTRY_COMPARE(message(), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), _planLinks.at(0));

        // The same link as a QR code, under the server's name.
        click(tile(QStringLiteral("Tokyo 1")), Qt::RightButton);
        QTRY_VERIFY(item(QStringLiteral("serverAction_qr")) && sheetSettled());
        click(item(QStringLiteral("serverAction_qr")));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QStringLiteral("QrCodeSheet"));
        QTRY_VERIFY(item(QStringLiteral("qrCodeSheet")));
        QCOMPARE(item(QStringLiteral("qrCodeSheet"))->property("text").toString(), _planLinks.at(0));
        QCOMPARE(item(QStringLiteral("qrCodeSheet"))->property("title").toString(), QStringLiteral("Tokyo 1"));
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QString());

        // A blank name changes nothing; a name with spaces around is trimmed.
        for (const QString &typed : {QStringLiteral("   "), QStringLiteral("  Osaka ")}) {
            click(tile(QStringLiteral("Tokyo 1")), Qt::RightButton);
            QTRY_VERIFY(item(QStringLiteral("serverAction_rename")) && sheetSettled());
            click(item(QStringLiteral("serverAction_rename")));
            QTRY_VERIFY(item(QStringLiteral("renameField")));
            QQuickItem *field = item(QStringLiteral("renameField"));
            QCOMPARE(field->property("text").toString(), QStringLiteral("Tokyo 1"));
            QTRY_VERIFY(field->hasActiveFocus());
            // Selects the old name so that typing replaces it and does not add to it.
            QTest::keyClick(_window, Qt::Key_A, Qt::ControlModifier);
            type(typed);
            click(item(QStringLiteral("renameSave")));
            QTRY_VERIFY(!item(QStringLiteral("renameField")));
        }
        QTRY_VERIFY(tile(QStringLiteral("Osaka")));
        QVERIFY(!tile(QStringLiteral("Tokyo 1")));

        // Taken before the deletion, so that the check needs only the difference and no fixed
        // number of servers.
        const int listed = _service->property("listedCount").toInt();
        click(tile(QStringLiteral("Osaka")), Qt::RightButton);
        QTRY_VERIFY(item(QStringLiteral("serverAction_delete")) && sheetSettled());
        click(item(QStringLiteral("serverAction_delete")));
        QTRY_COMPARE(_service->property("listedCount").toInt(), listed - 1);
        QTRY_VERIFY(!tile(QStringLiteral("Osaka")));
    }

    void fastestChoosesTheAnsweringPlanServer()
    {
        openServers();
        click(item(QStringLiteral("serversFastest")));
        // The measured time differs from run to run, so only the two ends of the message are
        // compared, as in "Fastest: Tokyo 2 (3 ms)".
        QTRY_VERIFY_WITH_TIMEOUT(message().startsWith(QLatin1String("Fastest: Tokyo 2 (")), 10000);
        QVERIFY(message().endsWith(QLatin1String(" ms)")));
        QCOMPARE(_service->property("selectedName").toString(), QStringLiteral("Tokyo 2"));
    }

    void subscriptionCardRefreshesCopiesAndDeletes()
    {
        openServers();
        // Refreshing brings the deleted server back; the card spins meanwhile.
        LocalHttpServer::Response slow;
        // Other usage figures than in the first answer, so that "0.00 / 10.00 GB" on the card
        // proves that the new headers were taken over.
        slow.headers = {{"subscription-userinfo", "upload=0; download=0; total=10737418240"}};
        slow.body = _planLinks.join(QLatin1Char('\n')).toUtf8().toBase64();
        // Long enough for the wait below to catch the spinner, which an immediate answer could
        // hide again between two looks.
        slow.delay = std::chrono::milliseconds(600);
        _http.route("/plan", slow);
        click(item(QStringLiteral("heroRefresh")));
        QTRY_VERIFY(item(QStringLiteral("heroSpinner")));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("heroSpinner")), 10000);
        // The server deleted as "Osaka" comes from the plan's first link, so the refresh adds it
        // under the name in that link.
        QTRY_VERIFY(tile(QStringLiteral("Tokyo 1")));
        QCOMPARE(text(QStringLiteral("heroUsage")), QStringLiteral("0.00 / 10.00 GB"));

        // A failed refresh says why and keeps the servers.
        LocalHttpServer::Response broken;
        broken.status = 500;
        _http.route("/plan", broken);
        // Clears any earlier message, so that the text awaited below can only come from the failed
        // refresh.
        QMetaObject::invokeMethod(_navigator, "hideMessage");
        click(item(QStringLiteral("heroRefresh")));
        QTRY_VERIFY_WITH_TIMEOUT(!message().isEmpty(), 10000);
        QVERIFY(!message().startsWith(QLatin1String("Exception: ")));
        QVERIFY(tile(QStringLiteral("Tokyo 1")));

        QMetaObject::invokeMethod(_navigator, "hideMessage");
        click(item(QStringLiteral("heroMenuButton")));
        QTRY_VERIFY(item(QStringLiteral("heroMenu_copy")));
        click(item(QStringLiteral("heroMenu_copy")));
        QTRY_COMPARE(message(), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), _subscriptionUrl);

        click(item(QStringLiteral("heroMenuButton")));
        QTRY_VERIFY(item(QStringLiteral("heroMenu_qr")));
        click(item(QStringLiteral("heroMenu_qr")));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QStringLiteral("QrCodeSheet"));
        QTRY_VERIFY(item(QStringLiteral("qrCodeSheet")));
        QCOMPARE(item(QStringLiteral("qrCodeSheet"))->property("text").toString(), _subscriptionUrl);
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_COMPARE(_navigator->property("sheet").toString(), QString());

        click(item(QStringLiteral("heroMenuButton")));
        QTRY_VERIFY(item(QStringLiteral("heroMenu_delete")));
        click(item(QStringLiteral("heroMenu_delete")));
        QTRY_VERIFY(!item(QStringLiteral("subscriptionHero")));
        // The plan's servers go together with their subscription, the selected "Tokyo 2" among
        // them, while the imported ones stay.
        QCOMPARE(tileNames(), QStringList({"Free SG", "My key"}));
    }

    void aTestRunShowsItsProgressAndEndsWithTheScreen()
    {
        call("importText", serverLink(20, _waiting.serverPort(), QStringLiteral("Slow")));
        openServers(); // "Slow" was never measured: the first frame's run waits on it...
        QTRY_VERIFY(!pinging());
        // ...but it ends: the probe gives up. Now test everything by hand.
        click(item(QStringLiteral("serversTestAll")));
        QTRY_VERIFY(pinging());
        QTRY_VERIFY(item(QStringLiteral("serversTestAllSpinner")));
        // While a run is on, neither button may start another.
        QVERIFY(!item(QStringLiteral("serversTestAll"))->property("interactive").toBool());
        QVERIFY(!item(QStringLiteral("serversFastest"))->property("interactive").toBool());
        QTRY_COMPARE(latencyOf(QStringLiteral("Slow")), QStringLiteral("…"));
        // Leaving the screen cancels the run; the probe in flight ends it.
        click(item(QStringLiteral("scaffoldBack")));
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("serversPage")).size(), 0);
        // The run belongs to the service and not to the page, so it can outlast the page by the
        // time its last probe takes to give up.
        QTRY_VERIFY_WITH_TIMEOUT(!pinging(), 10000);
    }

    void pressingATileSelectsAndGoesBack()
    {
        openServers();
        click(tile(QStringLiteral("My key")));
        // openServers left the home page with the servers page on top of it; a depth of 1 means
        // that only the home page remains.
        QTRY_COMPARE(_navigator->property("depth").toInt(), 1);
        QTRY_COMPARE(_service->property("selectedName").toString(), QStringLiteral("My key"));
        // Nothing was connected: no hint.
        QCOMPARE(message(), QString());
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Made after the application object, which its engine and sockets need, and destroyed before
    // it.
    TestServersPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_servers_page.moc"
