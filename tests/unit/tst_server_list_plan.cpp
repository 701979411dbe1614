// Order, sections and search of the servers screen's rows, and the latency classes.

#include "core/app_config.h"
#include "core/latency_class.h"
#include "ui/models/server_list_plan.h"

#include <QTest>

namespace {

// A compact fixture: "name@address:port" with optional subscription, ping and addedAt.
ConfigPtr entry(const QString &id, const QString &name, const QString &address, int port = 443,
                std::optional<QString> subscription = std::nullopt, std::optional<int> ping = std::nullopt,
                qint64 addedAt = 0, const QString &protocol = QStringLiteral("VLESS"))
{
    // The id is added to the link as its fragment, so two entries with the same address and port
    // still have different links.
    return std::make_shared<VpnConfig>(id, name, QStringLiteral("vless://u@") + address + QLatin1Char(':')
                                           + QString::number(port) + QLatin1Char('#') + id,
                                       protocol, address, port, subscription, ping, addedAt);
}

// The id also serves as the name and the end of the URL. The total is what the tests vary, since
// it decides below whether a subscription counts as a plan.
SubscriptionPtr subscription(const QString &id, qint64 total)
{
    auto s = std::make_shared<Subscription>();
    s->id = id;
    s->name = id;
    s->url = QStringLiteral("https://provider.example/") + id;
    s->total = total;
    return s;
}

// Given to the plan as its test for premium subscriptions, which keeps that decision outside the
// row builder: a total of 10 makes a plan, 0 does not.
bool planByQuota(const Subscription &s) { return s.total > 0; }

// Rows as short text: "H:PREMIUM SERVERS", "S:sub", "c:id", "g:16", "none".
QStringList describe(const QList<ServerListPlan::Row> &rows)
{
    // Turning the rows into text lets one comparison check their order, the gaps and the absence
    // of extra rows, and a failure shows readable text.
    QStringList out;
    for (const auto &row : rows) {
        // Each branch reads just the field that goes with its kind. There is no default branch, so
        // a compiler can warn when a new kind is added but not described.
        switch (row.kind) {
        case ServerListPlan::Kind::header:
            out << QStringLiteral("H:") + row.title;
            break;
        case ServerListPlan::Kind::subscription:
            out << QStringLiteral("S:") + row.subscription->id;
            break;
        case ServerListPlan::Kind::server:
            out << QStringLiteral("c:") + row.config->id;
            break;
        case ServerListPlan::Kind::gap:
            out << QStringLiteral("g:") + QString::number(row.gap);
            break;
        case ServerListPlan::Kind::noResults:
            out << QStringLiteral("none");
            break;
        }
    }
    return out;
}

} // namespace

class TestServerListPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of each limit: no value is untested, 0 and below failed, 1 to 299
    // good, 300 to 799 medium, and 800 or more poor.
    void latencyClasses_data()
    {
        QTest::addColumn<std::optional<int>>("ping");
        QTest::addColumn<QString>("name");
        QTest::newRow("never measured") << std::optional<int>() << "untested";
        QTest::newRow("failure") << std::optional<int>(-1) << "failed";
        QTest::newRow("zero counts as failed") << std::optional<int>(0) << "failed";
        QTest::newRow("1 ms") << std::optional<int>(1) << "good";
        QTest::newRow("299") << std::optional<int>(299) << "good";
        QTest::newRow("300") << std::optional<int>(300) << "medium";
        QTest::newRow("799") << std::optional<int>(799) << "medium";
        QTest::newRow("800") << std::optional<int>(800) << "poor";
    }
    void latencyClasses()
    {
        QFETCH(std::optional<int>, ping);
        QFETCH(QString, name);
        // Goes through the name, so the class and its text are checked together.
        QCOMPARE(latencyClassName(latencyClassOf(ping)), name);
    }

    void sections()
    {
        // Both this one and "older" have a quota and so get a card; the total of "third" is 0, so
        // its servers go to the free section without one.
        const auto plan = subscription(QStringLiteral("plan"), 10);
        const auto older = subscription(QStringLiteral("older"), 5);
        const auto thirdParty = subscription(QStringLiteral("third"), 0); // not a plan
        ServerListPlan::Input input;
        // Stored as older, then plan, but shown the other way round, because cards run from the
        // last added to the first.
        input.subscriptions = {older, plan, thirdParty};
        input.isPlanSubscription = planByQuota;
        // The entries share one addedAt, so the free section lists them in reverse stored order:
        // gone, free, t1. The "removed" subscription does not exist, and its entry is treated like
        // one from a third party. A gap of 16 follows each card, 12 closes the premium section and
        // 10 the free one.
        input.listed = {
            entry("p1", "Tokyo", "jp.provider.example", 443, QStringLiteral("plan")),
            entry("o1", "Paris", "fr.provider.example", 443, QStringLiteral("older")),
            entry("t1", "Third", "x.other.example", 443, QStringLiteral("third")),
            entry("own", "Own key", AppConfig::ownServerHosts().first()),
            entry("free", "Orvik Free", AppConfig::ownServerHosts().first()), // own address + "free"
            entry("gone", "Dangling", "y.other.example", 443, QStringLiteral("removed")),
        };
        // The subscription added last comes first; a premium server of no subscription after the
        // cards; third-party and free servers in the free section, newest (here: stored last) first.
        QCOMPARE(describe(ServerListPlan::build(input)),
                 QStringList({"H:PREMIUM SERVERS", "S:plan", "c:p1", "g:16", "S:older", "c:o1", "g:16", "c:own",
                              "g:12", "H:FREE SERVERS", "c:gone", "c:free", "c:t1", "g:10"}));
    }

    void ordering_data()
    {
        // The same six servers are used in both rows; only this flag differs, so a change in order
        // comes from the flag alone.
        QTest::addColumn<bool>("testRun");
        QTest::addColumn<QStringList>("rows");
        // Free servers: base order newest first (equal times: stored later first); sorted by
        // ping unless a run is under way.
        QTest::newRow("sorted by latency") << false
                                           << QStringList({"H:FREE SERVERS", "c:fast", "c:slow", "c:new", "c:newTie",
                                                           "c:old", "c:failed", "g:10"});
        // Newest first: the two at 400, then 300, the two at 200, then 100. With equal times the
        // one stored later leads, so new precedes newTie and slow precedes fast. Results arriving
        // during a run therefore don't move the rows.
        QTest::newRow("base order during a run")
            << true
            << QStringList({"H:FREE SERVERS", "c:new", "c:newTie", "c:failed", "c:slow", "c:fast", "c:old", "g:10"});
    }
    void ordering()
    {
        QFETCH(bool, testRun);
        QFETCH(QStringList, rows);
        ServerListPlan::Input input;
        input.testRun = testRun;
        // Covers measured, failed and untested servers. Sorted, the pings 40 and 900 come first,
        // then the untested ones, and -1 comes last. The untested ones keep their newest-first
        // order, so the sort must be stable.
        input.listed = {
            entry("old", "a", "a.example", 1, std::nullopt, std::nullopt, 100),
            entry("fast", "b", "b.example", 1, std::nullopt, 40, 200),
            entry("slow", "c", "c.example", 1, std::nullopt, 900, 200),
            entry("failed", "d", "d.example", 1, std::nullopt, -1, 300),
            entry("newTie", "e", "e.example", 1, std::nullopt, std::nullopt, 400),
            entry("new", "f", "f.example", 1, std::nullopt, std::nullopt, 400),
        };
        QCOMPARE(describe(ServerListPlan::build(input)), rows);
    }

    // Within a card the base order is the stored one, not newest first: the addedAt values 900,
    // 100 and 500 would otherwise give a, c, b.
    void premiumKeepsStoredOrderThenSortsByPing()
    {
        ServerListPlan::Input input;
        input.subscriptions = {subscription(QStringLiteral("plan"), 1)};
        input.isPlanSubscription = planByQuota;
        input.listed = {entry("a", "a", "a.example", 1, QStringLiteral("plan"), -1, 900),
                        entry("b", "b", "b.example", 1, QStringLiteral("plan"), std::nullopt, 100),
                        entry("c", "c", "c.example", 1, QStringLiteral("plan"), 120, 500)};
        // Sorted by ping, c with 120 leads, the untested b follows and the failed a is last. With
        // no free servers, the free header and its gap are left out.
        QCOMPARE(describe(ServerListPlan::build(input)),
                 QStringList({"H:PREMIUM SERVERS", "S:plan", "c:c", "c:b", "c:a", "g:16", "g:12"}));
        // Only the flag changes between the two builds, which brings back the stored order a, b,
        // c.
        input.testRun = true;
        QCOMPARE(describe(ServerListPlan::build(input)),
                 QStringList({"H:PREMIUM SERVERS", "S:plan", "c:a", "c:b", "c:c", "g:16", "g:12"}));
    }

    // The query is trimmed and compared without regard to case, and it may match inside the name,
    // address, protocol or port.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        // Both hits come from the protocol, as neither has "vless" in its name or address. The
        // other entries are given different protocols to keep them out.
        QTest::newRow("protocol in another case, spaces around") << "  VLESS " << QStringList({"c:v", "c:port"});
        // Each hit has another reason: port 443, the name, the address, and port 8443, which
        // contains the digits. The remaining entry, on port 80, stays out.
        QTest::newRow("port or digits in name/address") << "443" << QStringList({"c:v", "c:n443", "c:a443", "c:port"});
        QTest::newRow("address") << "trojan.example" << QStringList({"c:t"});
        // A search without hits gives one "none" row, not an empty list.
        QTest::newRow("no match") << "nothing" << QStringList({"none"});
        // Only spaces are left out of account, so after trimming this is the same as no search.
        QTest::newRow("empty matches all") << "   " << QStringList({"c:v", "c:t", "c:n443", "c:a443", "c:port"});
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        ServerListPlan::Input input;
        input.query = query;
        input.testRun = true; // keep stored order: this table is about matching
        // Equal addedAt and reversed stored order, so newest-first gives the order written here.
        input.listed = {entry("port", "p", "p.example", 8443), entry("a443", "Alpha", "h443.example", 80, {}, {}, 0,
                                                                       QStringLiteral("VMess")),
                        entry("n443", "Node 443", "n.example", 80, {}, {}, 0, QStringLiteral("VMess")),
                        entry("t", "Trojan box", "trojan.example", 80, {}, {}, 0, QStringLiteral("Trojan")),
                        entry("v", "v", "v.example", 443)};
        // Drops the header and the closing gap, so the tables name just the servers; a "none" row
        // is kept. The input is captured by reference, so the search keys set later take effect in
        // the following calls.
        auto found = [&] {
            QStringList servers = describe(ServerListPlan::build(input));
            servers.removeAll(QStringLiteral("H:FREE SERVERS"));
            servers.removeAll(QStringLiteral("g:10"));
            return servers;
        };
        QCOMPARE(found(), rows);
        // The same with the texts kept per entry: made on the first search, reused on the next.
        ServerSearchKeys keys;
        // The plan gets a pointer to the keys, so they have to outlive the builds. The first call
        // fills them and the second reads them; both must agree with the search made without them.
        input.searchKeys = &keys;
        QCOMPARE(found(), rows);
        QCOMPARE(found(), rows);
    }

    // A kept text follows its entry: a change of what the search looks in is found at once.
    void searchFollowsChangedEntries_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("query");
        // The new values contain capitals and the queries do not, so the kept text has to be
        // folded to one case whenever it is made again.
        QTest::newRow("renamed") << "name"
                                 << "Berlin Exit"
                                 << "berlin";
        QTest::newRow("address changed") << "address"
                                         << "Node.EXAMPLE.org"
                                         << "example.org";
        QTest::newRow("protocol changed") << "protocol"
                                          << "Trojan"
                                          << "troj";
        // The port is searched as text: "6500" is found inside "65001". The value is a string in
        // the table and becomes a number when assigned.
        QTest::newRow("port changed") << "port"
                                      << "65001"
                                      << "6500";
    }
    void searchFollowsChangedEntries()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, query);
        const ConfigPtr server = entry("a", "Tokyo", "a.example", 1);
        ServerSearchKeys keys;
        // This first match makes the kept text. Without it, the text would be made only after the
        // change and a stale one could not show up.
        QVERIFY(keys.matches(*server, QStringLiteral("tokyo")));
        // The query must miss before the change, so that the later hit can only come from the new
        // value.
        QVERIFY(!keys.matches(*server, query));
        // The entry is edited in place and stays the same object, so its address or id is not
        // enough to tell that a kept text is out of date.
        if (field == QLatin1String("name"))
            server->name = value;
        else if (field == QLatin1String("address"))
            server->address = value;
        else if (field == QLatin1String("protocol"))
            server->protocol = value;
        else
            server->port = value.toInt();
        QVERIFY(keys.matches(*server, query));
        // The old name must still be found unless it was the field that changed. This shows both
        // that a rebuilt text keeps the other fields and that a replaced name is gone.
        QCOMPARE(keys.matches(*server, QStringLiteral("tokyo")), field != QLatin1String("name"));
    }

    void cardOnlyWhenOneOfItsServersMatches()
    {
        ServerListPlan::Input input;
        input.subscriptions = {subscription(QStringLiteral("plan"), 1)};
        input.isPlanSubscription = planByQuota;
        input.listed = {entry("a", "Tokyo", "a.example", 1, QStringLiteral("plan"))};
        // No server of the card matches, so the card goes together with its section header and
        // gaps, leaving the single "none" row.
        input.query = QStringLiteral("paris");
        QCOMPARE(describe(ServerListPlan::build(input)), QStringList({"none"}));
        // Part of "Tokyo" in another case is enough to bring back the card, with the matching
        // server beneath it.
        input.query = QStringLiteral("tok");
        QCOMPARE(describe(ServerListPlan::build(input)), QStringList({"H:PREMIUM SERVERS", "S:plan", "c:a", "g:16", "g:12"}));
    }

    // A default input has no servers and no query, which differs from a query without hits: that
    // one gives a "none" row.
    void nothingListedShowsNoRows()
    {
        // The empty view is the screen's decision; the plan gives no rows and no "no results".
        QVERIFY(ServerListPlan::build({}).isEmpty());
    }
};

// The row plan needs no GUI application, so this runs without a display.
QTEST_GUILESS_MAIN(TestServerListPlan)
#include "tst_server_list_plan.moc"
