// The server list and subscriptions through the service: imports, subscription downloads from a
// local HTTP server, refreshes that fail, the start-up update by age, removal and renaming.

#include "core/app_config.h"
#include "local_http_server.h"
#include "test_store.h"
#include "vpn_service_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QString link(int i)
{
    return QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@198.51.100.%2:443#Node%20%2")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i);
}

// Puts one link on each line and keeps the order of the numbers, which the tests rely on when they
// compare whole lists. An empty list gives an empty body.
QByteArray body(const QList<int> &numbers)
{
    QByteArray text;
    for (int i : numbers)
        text += link(i).toUtf8() + "\n";
    return text;
}

// A subscription answer with its metadata in the headers and the links in the body.
// addingASubscription expects the title, the total and the device limit given here, so a change to
// these values has to be made there too.
LocalHttpServer::Response listOf(const QList<int> &numbers)
{
    LocalHttpServer::Response r;
    r.headers = {{"subscription-userinfo", "upload=100; download=200; total=1073741824; expire=4102444800"},
                 {"profile-title", "My Provider"},
                 {"x-devices-used", "2"},
                 {"x-devices-limit", "3"}};
    r.body = body(numbers);
    return r;
}

// Lets tests compare entries by link and order. Pointers or ids would not do after a refresh,
// which makes new entries for the same servers.
QStringList linksOf(const QList<ConfigPtr> &configs)
{
    QStringList out;
    for (const ConfigPtr &c : configs)
        out.append(c->link);
    return out;
}

// The service with the store and the clock it runs on. The service holds a plain pointer to the
// store, so it is declared last and therefore destroyed first. Store and clock outlive a call to
// start(), which is how a test restarts the service on the data it left.
struct Rig
{
    TestStore t;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<VpnService> service;

    Rig() { start(); }
    // Runs a complete start-up on the current store and clock. For a restart, a test calls
    // t.reopen() and then start(); the assignment below drops the previous service before init()
    // runs on the new one.
    void start()
    {
        // The probe result of 50 is the value that the wait at the end of this function looks for
        // in the raw store, so the two have to change together.
        VpnServiceEnvironment env = fixture::environment(clock, fixture::instantProbes(50));
        env.fetchLimits.time = 1500ms; // the timeout case must not wait 25 s
        service = std::make_unique<VpnService>(t.store.get(), nullptr, DesktopEngine::Options{}, env);
        runTask(service->init());
        // The start-up's latency retry of the selected entry has stored its result: nothing of the
        // start-up writes during a test.
        QTRY_VERIFY(t.readRaw().contains("\\\"ping\\\":50"));
    }
    // Writes the records as an earlier run left them, for the next start.
    void store(const QList<ConfigPtr> &configs, const QList<SubscriptionPtr> &subscriptions,
               std::optional<QString> selectedId = std::nullopt)
    {
        // Writes through a storage object of its own, past the running service. The service's
        // lists in memory do not follow; the records count from the next start().
        StorageService storage(t.store.get());
        runTask(storage.init());
        runTask(storage.saveConfigs(configs));
        runTask(storage.saveSubscriptions(subscriptions));
        // Without an id the stored selection is left as it is, not cleared.
        if (selectedId)
            runTask(storage.setSelectedId(selectedId));
    }
    // The user's entries, without the built-in free server.
    QStringList userLinks() const
    {
        QStringList out;
        for (const ConfigPtr &c : service->configs())
            if (!AppConfig::isDeviceFreeServer(c->link))
                out.append(c->link);
        return out;
    }
};

// Runs the task and tells whether it threw an E or a type derived from it. A task that ends
// normally gives false, and so does one that throws something else: that exception is swallowed
// here, so the caller's QVERIFY fails instead of the exception leaving the test. The message is
// filled in only when the type matches.
template <typename E> bool failsWith(QCoro::Task<int> task, QString *message = nullptr)
{
    try {
        runTask(std::move(task));
    } catch (const E &e) {
        if (message)
            *message = errorText(e);
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// Each test builds a Rig of its own, so no entries, selection or time carry over between tests. A
// function ending in _data supplies the rows for the test of the same name, which Qt Test then
// runs once per row. Where a test has a local server, it is created before the Rig so that it
// outlives the service.
class TestVpnServiceServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importingAddsNewLinksAndSelectsTheFirst()
    {
        Rig rig;
        QCOMPARE(runTask(rig.service->importText(link(1))), 1);
        QCOMPARE(rig.service->selected()->link, link(1));
        // One known and two new: two added, the first new one selected.
        QCOMPARE(runTask(rig.service->importText(link(1) + "\n" + link(2) + " " + link(3))), 2);
        // The known link is not added twice, and new ones go to the end in the order of the text,
        // whether a line break or a space separates them.
        QCOMPARE(rig.userLinks(), QStringList({link(1), link(2), link(3)}));
        QCOMPARE(rig.service->selected()->link, link(2));
        // The selection has to reach the store as well, or the next start would come up with
        // another entry.
        QCOMPARE(rig.t.store->getString(QString::fromLatin1(StorageService::selectedIdKey)),
                 rig.service->selected()->id);
        // An entry imported by hand belongs to no subscription.
        QVERIFY(!rig.service->configs().last()->subscriptionId);
    }

    void importingKnownLinksSelectsTheExistingEntry()
    {
        Rig rig;
        runTask(rig.service->importText(link(1)));
        const ConfigPtr first = rig.service->selected();
        runTask(rig.service->importText(link(2)));
        // The import reports the link as known by throwing, yet it still moves the selection back
        // from link(2) to the entry that was there. The spaces and the line break around the link
        // must not hide the match.
        QVERIFY(failsWith<AlreadyAddedException>(rig.service->importText("  " + link(1) + "\n")));
        QCOMPARE(rig.service->selected(), first);
        QCOMPARE(rig.userLinks().size(), 2);
    }

    void importingNothingUsable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("No valid VPN link found");
        QTest::newRow("plain text") << "hello there" << none;
        QTest::newRow("empty") << "   " << none;
        // This row and the next are well-formed links. They are turned down for their user id
        // alone, with the same message as text that holds no link.
        QTest::newRow("hidden free server")
            << QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId() + "@198.51.100.1:443?type=tcp#x" << none;
        QTest::newRow("retired free server")
            << QStringLiteral("vless://") + AppConfig::retiredFreeUserIds().first() + "@198.51.100.1:443?type=tcp#x"
            << none;
        // Has no user id, and its port lies above the highest possible one, 65535.
        QTest::newRow("malformed link") << "vless://@:99999" << none;
        // A link the core cannot use says why.
        QTest::newRow("hysteria 1")
            << "hysteria://h.example:443?auth=x#a"
            << "Hysteria 1 links (hysteria://, hy://) are not supported: the core connects only to Hysteria 2 servers";
        // With its escapes read, the plugin value is obfs-local;obfs=http. The message names just
        // the part before the semicolon.
        QTest::newRow("shadowsocks plugin")
            << "ss://YWVzLTI1Ni1nY206cGFzcw@h.example:8388?plugin=obfs-local%3Bobfs%3Dhttp#a"
            << "The Shadowsocks plugin \"obfs-local\" (plugin) is not supported by the core";
    }
    void importingNothingUsable()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Rig rig;
        // Comparing the raw bytes shows that a failed import writes nothing at all. This works
        // because start() has already waited for the start-up's own last write.
        const QByteArray before = rig.t.readRaw();
        QString got;
        QVERIFY(failsWith<VpnException>(rig.service->importText(text), &got));
        QCOMPARE(got, message);
        QCOMPARE(rig.t.readRaw(), before);
    }

    void addingASubscription()
    {
        LocalHttpServer server;
        server.route("/sub", listOf({1, 2, 3}));
        Rig rig;
        QSignalSpy spy(rig.service.get(), &VpnService::changed);
        bool sawRefreshing = false;
        // The set of refreshing subscriptions is filled only while the download runs and is empty
        // again once the task ends, so it has to be looked at from within the signal.
        QObject::connect(rig.service.get(), &VpnService::changed,
                         [&] { sawRefreshing = sawRefreshing || !rig.service->refreshing().isEmpty(); });
        // A pasted subscription URL is added as one.
        QCOMPARE(runTask(rig.service->importText("  " + server.url(QStringLiteral("/sub")) + " ")), 3);
        QVERIFY(sawRefreshing);
        QVERIFY(rig.service->refreshing().isEmpty());
        QCOMPARE(rig.service->subscriptions().size(), 1);
        const SubscriptionPtr s = rig.service->subscriptions().first();
        QCOMPARE(s->name, QStringLiteral("My Provider"));
        QCOMPARE(s->total, 1073741824);
        QCOMPARE(s->devicesLimit, 3);
        // Exact equality is possible because the manual clock moves only when a test advances it.
        QCOMPARE(s->updatedAt, rig.clock->now());
        QCOMPARE(linksOf(rig.service->configsOf(*s)), QStringList({link(1), link(2), link(3)}));
        QCOMPARE(rig.service->selected()->link, link(1));
        QCOMPARE(rig.service->subscriptionOf(rig.service->selected()), s);
        QVERIFY(rig.service->isPlanSubscription(*s));
        QCOMPARE(rig.service->activeSubscription(), s);

        // The same URL again refreshes it and returns its new count.
        server.route("/sub", listOf({1, 2, 3, 4}));
        // The result is the length of the delivered list, 4, not the single entry that is new.
        QCOMPARE(runTask(rig.service->addSubscription(server.url(QStringLiteral("/sub")))), 4);
        QCOMPARE(rig.service->subscriptions().size(), 1);

        // Everything is in the store.
        rig.t.reopen();
        rig.start();
        QCOMPARE(rig.service->subscriptions().size(), 1);
        QCOMPARE(rig.userLinks(), QStringList({link(1), link(2), link(3), link(4)}));
    }

    void aSubscriptionThatFailsIsNotAdded()
    {
        LocalHttpServer server;
        Rig rig;
        const QByteArray before = rig.t.readRaw();
        QString message;
        // The server has no route for this path and answers 404. The subscription must not be left
        // behind, neither in the list nor in the store.
        QVERIFY(
            failsWith<std::exception>(rig.service->addSubscription(server.url(QStringLiteral("/missing"))), &message));
        QCOMPARE(message, QStringLiteral("HTTP 404"));
        QVERIFY(rig.service->subscriptions().isEmpty());
        QVERIFY(rig.service->refreshing().isEmpty());
        QCOMPARE(rig.t.readRaw(), before);
    }

    void refreshFollowsTheSelectedLink()
    {
        LocalHttpServer server;
        server.route("/sub", listOf({1, 2, 3}));
        Rig rig;
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/sub"))));
        const SubscriptionPtr s = rig.service->subscriptions().first();
        runTask(rig.service->select(rig.service->configsOf(*s).at(1)));
        // Taken before the refresh, which replaces the entries even where the link stays the same.
        const QString oldId = rig.service->selected()->id;

        // Link 2 is delivered again but no longer comes with link 1, and 5 now leads the list. A
        // selection that fell back to the first delivered entry would show up as link(5).
        server.route("/sub", listOf({5, 2}));
        QCOMPARE(runTask(rig.service->refreshSubscription(s)), 2);
        QCOMPARE(linksOf(rig.service->configsOf(*s)), QStringList({link(5), link(2)}));
        QCOMPARE(rig.service->selected()->link, link(2)); // the same server, a new entry
        QVERIFY(rig.service->selected()->id != oldId);
        // As the entry has a new id, the stored selection must be rewritten too; the old id would
        // match nothing at the next start.
        QCOMPARE(rig.t.store->getString(QString::fromLatin1(StorageService::selectedIdKey)),
                 rig.service->selected()->id);

        // No longer delivered: the first entry of the whole list.
        server.route("/sub", listOf({6}));
        runTask(rig.service->refreshSubscription(s));
        QCOMPARE(rig.service->selected(), rig.service->configs().first());
    }

    void aFailedRefreshKeepsEverything_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("404") << "404";
        QTest::newRow("refused") << "refused";
        QTest::newRow("timeout") << "timeout";
        QTest::newRow("empty list") << "empty";
    }
    void aFailedRefreshKeepsEverything()
    {
        QFETCH(QString, failure);
        auto server = std::make_unique<LocalHttpServer>();
        server->route("/sub", listOf({1, 2}));
        Rig rig;
        runTask(rig.service->addSubscription(server->url(QStringLiteral("/sub"))));
        const SubscriptionPtr s = rig.service->subscriptions().first();
        // A copy by value, since s points to the object that the service itself works on and would
        // change along with it.
        const Subscription copy = *s;
        const QList<ConfigPtr> entries = rig.service->configsOf(*s);
        const QByteArray stored = rig.t.readRaw();
        // Moves the time on, so that a failed refresh that still set updatedAt would differ from
        // the copy. With the clock standing still, both times would be equal and the check below
        // would prove nothing.
        rig.clock->advance(4h);

        if (failure == "404") {
            server->route("/sub", LocalHttpServer::Response{404, {}, {}});
        } else if (failure == "refused") {
            // The address has to be read while the server still exists.
            const QString url = server->url(QStringLiteral("/sub"));
            server.reset(); // nothing listens there any more
            s->url = url;
        } else if (failure == "timeout") {
            LocalHttpServer::Response slow = listOf({9});
            // Well beyond the 1500 ms that Rig allows for a download, so the limit ends it first.
            slow.delay = 5s;
            server->route("/sub", slow);
        } else {
            // A successful answer without a single link counts as a failure too; otherwise it
            // would wipe the list.
            server->route("/sub", LocalHttpServer::Response{200, {}, "nothing here\n"});
        }
        QVERIFY(failsWith<std::exception>(rig.service->refreshSubscription(s)));
        QCOMPARE(s->toJson().dump(), copy.toJson().dump());
        // Compares pointers: the very same entries must remain, not equal ones built anew.
        QCOMPARE(rig.service->configsOf(*s), entries);
        QVERIFY(rig.service->refreshing().isEmpty());
        QCOMPARE(rig.t.readRaw(), stored); // nothing written
    }

    void aSubscriptionRemovedWhileDownloadingStaysRemoved()
    {
        LocalHttpServer server;
        server.route("/sub", listOf({1, 2}));
        Rig rig;
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/sub"))));
        const SubscriptionPtr s = rig.service->subscriptions().first();
        LocalHttpServer::Response slow = listOf({3});
        // Long enough for the removal to come first, and short enough to stay within the 1500 ms
        // limit, so the download itself succeeds.
        slow.delay = 300ms;
        server.route("/sub", slow);
        // A QCoro task starts running when it is called, so the download is already under way when
        // the removal begins.
        QCoro::Task<int> refresh = rig.service->refreshSubscription(s);
        runTask(rig.service->removeSubscription(s));
        // The refresh still returns the number of links it downloaded, 1, but puts neither the
        // subscription nor its entry back.
        QCOMPARE(runTask(std::move(refresh)), 1);
        QVERIFY(rig.service->subscriptions().isEmpty());
        QCOMPARE(rig.userLinks(), QStringList());
    }

    void startUpUpdatesSubscriptionsByAge()
    {
        LocalHttpServer server;
        server.route("/old", listOf({1}));
        server.route("/young", listOf({2}));
        server.route("/never", listOf({3}));
        Rig rig;
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/old"))));
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/young"))));
        runTask(rig.service->addSubscription(server.url(QStringLiteral("/never"))));
        // Stored as a run some hours ago left them.
        rig.service->subscriptions()[0]->updatedAt = rig.clock->now().addSecs(-3 * 3600);
        // 2 h 59 min is 10740 s, one minute short of the 10800 s of the first subscription. The
        // pair pins the limit: three hours are due, a minute less is not.
        rig.service->subscriptions()[1]->updatedAt = rig.clock->now().addSecs(-(2 * 3600 + 59 * 60));
        // A subscription without an update time counts as due.
        rig.service->subscriptions()[2]->updatedAt.reset();
        rig.store(rig.service->configs(), rig.service->subscriptions());

        // The server has already logged the three downloads made while adding, so only requests
        // from this index on belong to the restart.
        const qsizetype before = server.requests().size();
        rig.t.reopen();
        rig.start();
        QTRY_COMPARE(server.requests().size(), before + 2);
        // A request is logged before its answer has been handled, so the updates must also finish
        // before updatedAt is checked.
        QTRY_VERIFY(rig.service->refreshing().isEmpty());
        QStringList paths;
        for (qsizetype i = before; i < server.requests().size(); ++i)
            paths.append(QString::fromLatin1(server.requests()[i].target));
        QCOMPARE(paths, QStringList({"/old", "/never"})); // one after the other, in order
        QCOMPARE(rig.service->subscriptions()[0]->updatedAt, rig.clock->now());
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("freeServer");
        QTest::addColumn<QString>("expected"); // empty: unchanged
        QTest::newRow("trimmed") << "  Home  " << false << "Home";
        QTest::newRow("only spaces") << "   " << false << "";
        QTest::newRow("locked free server") << "Mine" << true << "";
    }
    void renaming()
    {
        QFETCH(QString, name);
        QFETCH(bool, freeServer);
        QFETCH(QString, expected);
        Rig rig;
        // A fresh Rig has the built-in free server selected, and an import selects the new entry.
        // This line alone therefore decides which kind of entry is renamed.
        if (!freeServer)
            runTask(rig.service->importText(link(1)));
        const ConfigPtr target = rig.service->selected();
        QCOMPARE(AppConfig::isDeviceFreeServer(target->link), freeServer);
        // Kept by value, because the rename changes the same object that target points to.
        const QString old = target->name;
        runTask(rig.service->renameConfig(target, name));
        QCOMPARE(target->name, expected.isEmpty() ? old : expected);
    }

    void removingEntriesMovesTheSelection()
    {
        Rig rig;
        runTask(rig.service->importText(link(1) + "\n" + link(2)));
        // The import selected link(1), the first new entry. Removing it moves the selection to the
        // head of the whole list, which need not be the neighbouring entry.
        const ConfigPtr selected = rig.service->selected();
        runTask(rig.service->removeConfig(selected));
        QCOMPARE(rig.service->selected(), rig.service->configs().first());
        QCOMPARE(rig.userLinks(), QStringList({link(2)}));
    }

    void theFreeServerComesBackAndReplacesAHiddenSelection()
    {
        Rig rig;
        // Holding the pointer keeps the removed entry alive, so its id can still be compared after
        // the restart.
        const ConfigPtr free = rig.service->selected();
        QVERIFY(AppConfig::isDeviceFreeServer(free->link));
        runTask(rig.service->removeConfig(free));
        QVERIFY(rig.service->configs().isEmpty());
        // A hidden free server stored as the selection, as an older build may have left it.
        const QString hidden =
            QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId() + "@198.51.100.1:443?type=tcp#old%20free";
        auto entry =
            std::make_shared<VpnConfig>(QStringLiteral("h"), QStringLiteral("old free"), hidden,
                                        QStringLiteral("VLESS"), QStringLiteral("198.51.100.1"), 443, std::nullopt);
        // The service's list is empty by now, so the store ends up with the hidden entry alone,
        // selected by its id.
        rig.store(rig.service->configs() + QList<ConfigPtr>{entry}, rig.service->subscriptions(), entry->id);

        rig.t.reopen();
        rig.start();
        // The stored hidden entry plus the free server that start-up adds again. The hidden entry
        // stays in the list but loses the selection.
        QCOMPARE(rig.service->configs().size(), 2);
        QVERIFY(AppConfig::isDeviceFreeServer(rig.service->selected()->link));
        QVERIFY(rig.service->selected()->id != free->id); // a new entry
    }
};

// Runs the tests with a QCoreApplication: the sockets and timers get their event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestVpnServiceServers)
#include "tst_vpn_service_servers.moc"
