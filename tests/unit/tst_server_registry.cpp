// How the selection follows imports, refreshes and removals.

#include "core/app_config.h"
#include "service/server_registry.h"

#include <QTest>

namespace {

// The id doubles as the name, which keeps the tables short. Ping and addedAt are left at their
// defaults, since the tests here look at ids, links and selection.
VpnConfig entry(const QString &id, const QString &link, const std::optional<QString> &sub = std::nullopt)
{
    return VpnConfig(id, id, link, QStringLiteral("VLESS"), QStringLiteral("198.51.100.7"), 443, sub);
}

// Entries written as "id:link" or "id:link:subscription".
ServerRegistry registry(const QStringList &entries, const std::optional<QString> &selected)
{
    ServerRegistry r;
    for (const QString &e : entries) {
        // The colon separates the parts, so a link written this way can't contain one. Full links
        // are therefore put into the registry separately.
        const QStringList parts = e.split(QLatin1Char(':'));
        r.configs.append(std::make_shared<VpnConfig>(
            entry(parts[0], parts[1], parts.size() > 2 ? std::optional<QString>(parts[2]) : std::nullopt)));
    }
    // The registry gets the subscription "s" even when no entry belongs to it, so tests can rely
    // on subscriptions[0].
    auto sub = std::make_shared<Subscription>();
    sub->id = QStringLiteral("s");
    sub->url = QStringLiteral("https://p.example/s");
    r.subscriptions.append(sub);
    // Stored as given, without a check that such an entry exists; the lookups test uses this to
    // select a missing one.
    r.selectedId = selected;
    return r;
}

// Keeps the list order, so comparisons check the order as well as the contents.
QStringList ids(const QList<ConfigPtr> &configs)
{
    QStringList out;
    for (const ConfigPtr &c : configs)
        out.append(c->id);
    return out;
}

} // namespace

class TestServerRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "x" is skipped because "la" is already stored, and "d" because "b" brought the same link
    // earlier in the batch. Links added during the call thus count as known at once, and the first
    // one wins.
    void appendFreshKeepsOrderAndSkipsKnownLinks()
    {
        ServerRegistry r = registry({"a:la"}, QStringLiteral("a"));
        const QList<ConfigPtr> fresh =
            r.appendFresh({entry("x", "la"), entry("b", "lb"), entry("c", "lc"), entry("d", "lb")});
        // The returned list holds just the added entries, in their delivered order.
        QCOMPARE(ids(fresh), QStringList({"b", "c"}));
        QCOMPARE(ids(r.configs), QStringList({"a", "b", "c"}));
    }

    void refreshMovesTheSelection_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("delivered"); // "id:link"
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selectedAfter"); // empty: none
        QTest::addColumn<bool>("written");
        // A refresh brings new ids, so the selection is followed by link: s2 had l2, which now
        // belongs to n1. "written" tells whether the selected id was changed.
        QTest::newRow("selected link still delivered: follows it")
            << QStringList{"a:la", "s1:l1:s", "s2:l2:s"} << "s2" << QStringList{"n1:l2", "n2:l3"}
            << QStringList{"a", "n1", "n2"} << "n1" << true;
        // The fallback is the first entry of the whole list, here the hand-made "a", and not the
        // first of the refreshed subscription.
        QTest::newRow("selected link gone: first entry of the whole list")
            << QStringList{"a:la", "s1:l1:s"} << "s1" << QStringList{"n1:l9"} << QStringList{"a", "n1"} << "a" << true;
        // The hand-made "a" is outside the refreshed subscription and keeps its place and
        // selection, so nothing is written.
        QTest::newRow("selection elsewhere: untouched")
            << QStringList{"a:la", "s1:l1:s"} << "a" << QStringList{"n1:l1"} << QStringList{"a", "n1"} << "a" << false;
        QTest::newRow("nothing left: none")
            << QStringList{"s1:l1:s"} << "s1" << QStringList{} << QStringList{} << "" << true;
        // The hand-made "h" is not replaced and stands before n1 in the new list. Both have l1,
        // and the first match takes the selection.
        QTest::newRow("hand-made entry with the same link wins as the first with it")
            << QStringList{"s1:l1:s", "h:l1"} << "s1" << QStringList{"n1:l1"} << QStringList{"h", "n1"} << "h" << true;
    }
    void refreshMovesTheSelection()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, selected);
        QFETCH(QStringList, delivered);
        QFETCH(QStringList, after);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, written);
        ServerRegistry r = registry(before, selected);
        QList<VpnConfig> fresh;
        // The delivered entries are marked as belonging to "s", the subscription being refreshed.
        for (const QString &d : delivered)
            fresh.append(entry(d.section(':', 0, 0), d.section(':', 1, 1), QStringLiteral("s")));
        // Holds a shared pointer, so the entry and the link taken from it stay alive while the
        // refresh removes the entry from the list. Each row selects an existing entry, so it is
        // not null.
        const ConfigPtr current = r.selected();
        QCOMPARE(r.replaceEntriesOf(*r.subscriptions[0], fresh, current->link), written);
        QCOMPARE(ids(r.configs), after);
        // No selection is turned into an empty string, as in the table's last column.
        QCOMPARE(r.selectedId.value_or(QString()), selectedAfter);
    }

    void removals_data()
    {
        QTest::addColumn<QString>("what"); // "sub" or an entry id
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<bool>("written");
        const QStringList all{"a:la", "s1:l1:s", "b:lb", "s2:l2:s"};
        // Both s1 and s2 go with the subscription. The selection was among them and moves to "a",
        // the first entry left.
        QTest::newRow("subscription of the selection") << "sub"
                                                       << "s2" << QStringList{"a", "b"} << "a" << true;
        QTest::newRow("subscription, selection elsewhere") << "sub"
                                                           << "b" << QStringList{"a", "b"} << "b" << false;
        // The first of the remaining entries takes over, even though it belongs to a subscription.
        QTest::newRow("selected entry") << "a"
                                        << "a" << QStringList{"s1", "b", "s2"} << "s1" << true;
        QTest::newRow("other entry") << "b"
                                     << "a" << QStringList{"a", "s1", "s2"} << "a" << false;
        // An unknown id changes nothing and reports no write, so the caller need not check first.
        QTest::newRow("unknown entry") << "zz"
                                       << "a" << QStringList{"a", "s1", "b", "s2"} << "a" << false;
    }
    void removals()
    {
        QFETCH(QString, what);
        QFETCH(QString, selected);
        QFETCH(QStringList, after);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, written);
        ServerRegistry r = registry({"a:la", "s1:l1:s", "b:lb", "s2:l2:s"}, selected);
        // "sub" is a marker in the table for removing the whole subscription; other values are
        // entry ids.
        const bool w = what == "sub" ? r.removeSubscription(QStringLiteral("s")) : r.removeConfig(what);
        QCOMPARE(w, written);
        QCOMPARE(ids(r.configs), after);
        QCOMPARE(r.selectedId.value_or(QString()), selectedAfter);
        // Removing a subscription takes both its entries and its own record.
        if (what == "sub")
            QVERIFY(r.subscriptions.isEmpty());
    }

    // With no entry to fall back to, the selection is cleared, and that counts as a write too.
    void removingTheLastEntryLeavesNoSelection()
    {
        ServerRegistry r = registry({"a:la"}, QStringLiteral("a"));
        QVERIFY(r.removeConfig(QStringLiteral("a")));
        QVERIFY(!r.selectedId);
    }

    void lookups()
    {
        const QString hidden = QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId() + "@h:1";
        ServerRegistry r = registry({"a:la", "s1:l1:s", "b:lb:gone"}, QStringLiteral("missing"));
        // Added in front, so the hidden entry would be the first choice of a careless fallback. It
        // also shifts the indexes used below: a is 1, s1 is 2 and b is 3.
        r.configs.prepend(std::make_shared<VpnConfig>(entry("h", hidden)));
        // A selected id that matches no entry gives null.
        QVERIFY(!r.selected());
        // An entry whose subscription is gone is still listed; only the hidden one is left out.
        QCOMPARE(ids(r.listedConfigs()), QStringList({"a", "s1", "b"}));
        QCOMPARE(ids(r.configsOf(*r.subscriptions[0])), QStringList({"s1"}));
        // Compares the pointers, so the answer has to be the registry's own object and not a copy.
        QCOMPARE(r.subscriptionOf(r.configs[2]), r.subscriptions[0]);
        QVERIFY(!r.subscriptionOf(r.configs[1])); // hand-made
        QVERIFY(!r.subscriptionOf(r.configs[3])); // its subscription is gone
        QVERIFY(!r.subscriptionOf(nullptr));
        r.fallBackToFirstListed();
        QCOMPARE(r.selectedId, QStringLiteral("a")); // never the hidden one
    }

    // The kept answers follow an entry whose link, address or name changed in place, and agree
    // with the checks they stand for.
    void traitsFollowTheEntry()
    {
        const QString own = AppConfig::ownServerHosts().first();
        const QString hidden = QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId() + "@h:1";
        ServerRegistry r = registry({"a:la", "b:lb"}, std::nullopt);
        // The list holds shared pointers, so this reference changes the very entry the registry
        // knows, without telling it.
        VpnConfig &a = *r.configs[0];
        // Asks the registry first, then works out the same answers directly from AppConfig. The
        // second request shows that a kept answer equals the fresh one. A failure in here leaves
        // only the lambda, but the test is still marked as failed.
        auto check = [&](const char *step) {
            const ServerTraits t = r.traitsOf(a);
            const ServerTraits expected{
                AppConfig::isHiddenFreeServer(a.link), AppConfig::isFreeServer(a.address, a.name, a.link),
                AppConfig::isLockedFreeServer(a.link, a.address, a.name), AppConfig::isOwnServer(a.address)};
            QVERIFY2(t == expected, step);
            QVERIFY2(r.traitsOf(a) == t, step); // asked again: the same
        };
        check("imported");
        QCOMPARE(r.listedCount(), 2);
        // An own address alone is not free, as the name is still "a". Renaming it next makes it
        // both free and locked, so address and name each have to renew the kept answers.
        a.address = own;
        check("moved to an own host");
        QVERIFY(r.traitsOf(a).own && !r.traitsOf(a).free);
        a.name = QStringLiteral("Free Tokyo");
        check("renamed to a free server");
        QVERIFY(r.traitsOf(a).free && r.traitsOf(a).locked);
        a.link = hidden;
        check("given a hidden link");
        QVERIFY(r.traitsOf(a).hidden);
        // The count drops from 2 to 1 after the link alone changed, so counting must also use
        // up-to-date answers and agree with the list below.
        QCOMPARE(r.listedCount(), 1);
        QCOMPARE(ids(r.listedConfigs()), QStringList({"b"}));
    }
};

QTEST_GUILESS_MAIN(TestServerRegistry)
#include "tst_server_registry.moc"
