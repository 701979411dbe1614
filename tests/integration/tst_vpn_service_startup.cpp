// Start-up of the connection service over a temporary store: what comes back after a restart,
// and how it copes with a store it cannot read.

#include "core/app_config.h"
#include "service/vpn_service.h"
#include "test_files.h"
#include "test_store.h"
#include "vpn_service_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

ConfigPtr entry(const QString &id, const QString &link, const std::optional<QString> &subscriptionId = std::nullopt)
{
    return std::make_shared<VpnConfig>(id, QStringLiteral("name ") + id, link, QStringLiteral("VLESS"),
                                       QStringLiteral("198.51.100.1"), 443, subscriptionId);
}

// Shortens the comparison of user entries by id. Tests that must also count the built-in server
// use configs().size() instead.
QStringList idsOf(const QList<ConfigPtr> &configs)
{
    return fixture::userIds(configs);
}

// Writes records as an earlier run of the client would have left them.
void seed(TestStore &t, const QList<ConfigPtr> &configs, const std::optional<QString> &selected,
          const QList<SubscriptionPtr> &subscriptions = {})
{
    // Goes through a real StorageService so the records have the format the service expects. The
    // reopen at the end comes after all saves, and callers take t.store.get() for the service only
    // once seed() has returned.
    StorageService storage(t.store.get());
    runTask(storage.init());
    runTask(storage.saveConfigs(configs));
    runTask(storage.saveSubscriptions(subscriptions));
    // The id is stored as given, with no check that an entry has it. The fallback test relies on
    // this by storing "removed"; nullopt stands for no selection.
    runTask(storage.setSelectedId(selected));
    t.reopen();
}

} // namespace

// Each slot builds its own store and service, so no test depends on what another left behind or on
// the order they run in.
class TestVpnServiceStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStoreStartsWithDefaultsAndMarksTheFirstRun()
    {
        TestStore t;
        // The service gets a raw pointer to the store, so the store is declared first and outlives
        // it. The same order holds in the other tests.
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        QSignalSpy spy(&service, &VpnService::changed);
        runTask(service.init());
        // Only the built-in free server, added and selected (and stored) by the start-up.
        QCOMPARE(service.configs().size(), 1);
        QVERIFY(AppConfig::isDeviceFreeServer(service.configs()[0]->link));
        // Compares shared pointers, so the selection must be the very object in the list and not
        // an equal copy.
        QCOMPARE(service.selected(), service.configs()[0]);
        QCOMPARE(t.store->getString(QString::fromLatin1(StorageService::selectedIdKey)), service.configs()[0]->id);
        QVERIFY(service.subscriptions().isEmpty());
        QVERIFY(service.settings() == VpnSettings());
        QCOMPARE(service.state(), VpnState::disconnected);
        // Attached before init(), the spy sees what start-up emits. Only a lower bound is checked,
        // as start-up may signal more than once.
        QVERIFY(spy.count() >= 1);
        // Comparing with an optional tells a stored true from a key that was never written.
        QCOMPARE(t.store->getBool(QString::fromLatin1(StorageService::firstRunKey)), std::optional<bool>(true));
    }

    void secondInitDoesNothing()
    {
        TestStore t;
        seed(t, {entry(QStringLiteral("a"), QStringLiteral("vless://a@h:1"))}, QStringLiteral("a"));
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        runTask(service.init());
        QCOMPARE(idsOf(service.configs()), QStringList{"a"});

        // The store changes behind the service's back; a second init must not reload it.
        {
            // Empties the entry list through a separate StorageService on the same store. A second
            // init() that reloaded would then lose "a".
            StorageService other(t.store.get());
            runTask(other.init());
            runTask(other.saveConfigs({}));
        }
        // Created after the first init(), so a count of 0 speaks for the second call alone.
        QSignalSpy spy(&service, &VpnService::changed);
        runTask(service.init());
        QCOMPARE(idsOf(service.configs()), QStringList{"a"});
        QCOMPARE(spy.count(), 0);
    }

    void everythingComesBackAfterARestart()
    {
        TestStore t;
        auto sub = std::make_shared<Subscription>();
        sub->id = QStringLiteral("s");
        sub->url = QStringLiteral("https://sub.example/token");
        // 10 * 2^30 = 10737418240 does not fit in 32 bits, so the later comparison also shows that
        // the total is stored and read at full width.
        sub->total = 10LL << 30;
        sub->updatedAt = QDateTime::currentDateTime(); // not due for the automatic update
        const ConfigPtr b = entry(QStringLiteral("b"), QStringLiteral("vless://b@h:1"), QStringLiteral("s"));
        b->ping = 80; // measured: no latency retry at start-up
        seed(t, {entry(QStringLiteral("a"), QStringLiteral("vless://a@h:1")), b}, QStringLiteral("b"), {sub});
        {
            // The inner scope destroys the first service before the store is reopened under it.
            VpnService first(t.store.get(), nullptr, {}, fixture::environment());
            runTask(first.init());
            VpnSettings settings = first.settings();
            settings.bypassLan = false;
            settings.dnsPreset = QStringLiteral("quad9");
            QSignalSpy spy(&first, &VpnService::changed);
            runTask(first.saveSettings(settings));
            // The spy starts after init(), so one save must give exactly one signal, even with two
            // fields changed.
            QCOMPARE(spy.count(), 1);
        }
        t.reopen();
        VpnService second(t.store.get(), nullptr, {}, fixture::environment());
        runTask(second.init());
        QCOMPARE(idsOf(second.configs()), QStringList({"a", "b"}));
        // "b" is second in the list, so this cannot pass through the fallback to the first entry.
        QCOMPARE(second.selected()->id, QStringLiteral("b"));
        QCOMPARE(second.configs()[1]->subscriptionId, QStringLiteral("s"));
        QCOMPARE(second.subscriptions().size(), 1);
        QCOMPARE(second.subscriptions()[0]->total, 10LL << 30);
        QVERIFY(!second.settings().bypassLan);
        // Only the preset name was saved; the two addresses are worked out from "quad9" when asked
        // for.
        QCOMPARE(second.settings().dnsServers(), QStringList({"9.9.9.9", "149.112.112.112"}));
    }

    void missingSelectionFallsBackToTheFirstListedEntryInMemoryOnly()
    {
        TestStore t;
        // A hidden free server is never listed, so it is never the fallback.
        const QString hidden = QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId() + "@h:1";
        // The hidden entry is put first on purpose: a fallback that took the first of all configs,
        // not of the listed ones, would select it and fail here.
        seed(t,
             {entry(QStringLiteral("hidden"), hidden), entry(QStringLiteral("a"), QStringLiteral("vless://a@h:1")),
              entry(QStringLiteral("b"), QStringLiteral("vless://b@h:1"))},
             QStringLiteral("removed"));
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        runTask(service.init());
        QCOMPARE(idsOf(service.listedConfigs()), QStringList({"a", "b"}));
        QCOMPARE(service.selected()->id, QStringLiteral("a"));
        // The stored id stays "removed": the fallback to "a" is not written back, unlike the
        // selection made on an empty store.
        QCOMPARE(t.store->getString(QString::fromLatin1(StorageService::selectedIdKey)), QStringLiteral("removed"));
    }

    void noSelectionWithOnlyHiddenEntries()
    {
        TestStore t;
        const QString retired = QStringLiteral("vless://") + AppConfig::retiredFreeUserIds().first() + "@h:1";
        seed(t, {entry(QStringLiteral("r"), retired)}, std::nullopt);
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        // The retired entry is kept though it is not listed, so the count is 2: "r" plus the
        // built-in server.
        runTask(service.init());
        // Nothing listed to fall back to: the built-in free server comes in and is selected.
        QCOMPARE(service.configs().size(), 2);
        QVERIFY(AppConfig::isDeviceFreeServer(service.selected()->link));
    }

    void unreadableStoreStillStartsAndKeepsTheOldFile()
    {
        TestStore t;
        t.writeRaw("{\"orvikvpn.orvik_configs_v1\": \"[{"); // cut off mid-write
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        // Must be set before the call that warns. It also acts as a check, since Qt Test fails a
        // test whose expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preference store unreadable")));
        runTask(service.init());
        QVERIFY(idsOf(service.configs()).isEmpty());
        QVERIFY(service.settings() == VpnSettings());
        // The damaged file is kept in the same folder under a name with a varying suffix, hence
        // the wildcard; exactly one copy is expected.
        QCOMPARE(QDir(t.folder()).entryList({QStringLiteral("preferences.json.unreadable-*")}).size(), 1);
    }

    void settingsOfTheWrongTypeFallBackOneByOne()
    {
        TestStore t;
        const Json settings{{"bypassLan", "yes"}, {"sniffing", false}, {"pingUrl", 42}};
        // The file is JSON whose values are themselves JSON text, so the settings are dumped once
        // as a string and again with the file. The key prefix is added by hand because writeRaw()
        // bypasses the store.
        const Json file{{std::string(PreferenceStore::keyPrefix) + StorageService::settingsKey, settings.dump()}};
        t.writeRaw(QByteArray::fromStdString(file.dump()));
        VpnService service(t.store.get(), nullptr, {}, fixture::environment());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Stored settings of the wrong type")));
        runTask(service.init());
        QVERIFY(service.settings().bypassLan); // default
        QVERIFY(!service.settings().sniffing); // read
        QCOMPARE(service.settings().pingUrl, VpnSettings::defaultPingUrl());
    }

    void storeThatCannotBeWrittenStillStarts()
    {
        QTemporaryDir dir;
        PreferenceStore store(uncreatableFolder(dir));
        VpnService service(&store, nullptr, {}, fixture::environment());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preference store write failed")));
        runTask(service.init());
        VpnSettings settings = service.settings();
        settings.sniffing = false;
        // Each ignoreMessage() covers one message, so the failed write of this save needs its own,
        // besides the one for start-up.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preference store write failed")));
        runTask(service.saveSettings(settings));
        QVERIFY(!service.settings().sniffing); // the in-memory state stays
    }
};

QTEST_GUILESS_MAIN(TestVpnServiceStartup)
#include "tst_vpn_service_startup.moc"
