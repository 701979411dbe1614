// The preference store and the services that keep their state in it, over a temporary folder.

#include "store/app_settings.h"
#include "store/preference_store.h"
#include "store/storage_service.h"
#include "store/usage_store.h"
#include "test_files.h"
#include "test_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

// Looks for two name forms: one that begins with "unreadable-", and one with ".unreadable-" after
// another name, as in preferences.json.unreadable-20260101-120000. QDir::Files leaves folders out,
// so the count covers copies alone.
QStringList unreadableCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("unreadable-*"), QStringLiteral("*.unreadable-*")}, QDir::Files);
}

// The raw text of a stored value under the store's own key name.
QByteArray storedEntry(const QString &key, const QByteArray &valueJson)
{
    // `valueJson` goes in as it stands, so it must already be a JSON value. A text has to pass
    // through quoted() first, otherwise the whole store file fails to parse instead of the one
    // value under test. The key is not escaped either, so it must hold no quotes or backslashes.
    return "{\"" + QByteArray(PreferenceStore::keyPrefix) + key.toUtf8() + "\":" + valueJson + "}";
}

// Makes a JSON string literal out of any text, escapes included: [1] becomes "[1]" and {"a"
// becomes "{\"a\"". This is how JSON text, or broken JSON text, is put inside a store file that is
// itself well formed.
QByteArray quoted(const QByteArray &text)
{
    return QByteArray::fromStdString(Json(text.toStdString()).dump());
}

// Gives `depth` arrays one inside the other, so nested(3) is [[[]]]. The depth must be at least 1,
// since 0 gives an empty text, which is not a JSON value.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// Runs `work` on a thread with the 1 MiB stack that the main thread of a Windows program has;
// returns once it has finished.
void onSmallStack(const std::function<void()> &work)
{
    // QThread::create only prepares the thread. The stack size has to be set before start(), as it
    // has no effect on a running thread.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setStackSize(1024 * 1024);
    thread->start();
    // Blocks the caller until `work` is done, so `work` may capture the caller's locals by
    // reference. It also lets the thread object be deleted on return, which must not happen while
    // the thread runs.
    QVERIFY(thread->wait());
}

// Every reader of the store, as start-up runs them, then every writer, as a session may.
struct EveryKey
{
    QList<ConfigPtr> configs;
    QList<SubscriptionPtr> subscriptions;
    Json settings;
    std::optional<QString> selectedId;
    bool firstRunDone = false;
    QString locale;
    // The -1 here and in `usage` is a value the tests do not expect from a reading (they compare
    // with 2 and 0), so a field that was not filled in cannot pass for a default.
    int themeMode = -1;
    bool agreedTerms = false;
    qint64 usage = -1;

    // Fills the fields through services made for this call. The store is not opened by hand:
    // init() and load() are enough for the stored values to be there. The order matters within
    // each service, as the storage service throws when a list is loaded before init().
    void readAll(PreferenceStore *store)
    {
        StorageService storage(store);
        runTask(storage.init());
        configs = storage.loadConfigs();
        subscriptions = storage.loadSubscriptions();
        settings = storage.loadSettings();
        selectedId = storage.selectedId();
        firstRunDone = storage.firstRunDone();
        AppSettings app(store);
        runTask(app.load());
        locale = app.locale();
        themeMode = app.themeModeValue();
        agreedTerms = app.agreedTerms();
        UsageStore usageStore(store);
        runTask(usageStore.load());
        // Reads the entry "a" over a period of 30 days, the same entry that writeAll() adds to and
        // that the usage rows store.
        usage = usageStore.usedBytes(QStringLiteral("a"), 30);
    }

    // Replaces each value that readAll() reads, with empty lists and an empty object where the
    // type allows. It needs no fields, so it is static. Callers look for the locale "my"
    // afterwards as the sign that the writes went through.
    static void writeAll(PreferenceStore *store)
    {
        StorageService storage(store);
        runTask(storage.init());
        runTask(storage.saveConfigs({}));
        runTask(storage.saveSubscriptions({}));
        runTask(storage.saveSettings(Json::object()));
        runTask(storage.setSelectedId(QStringLiteral("x")));
        runTask(storage.setFirstRunDone());
        AppSettings app(store);
        runTask(app.load());
        runTask(app.setLocale(QStringLiteral("my")));
        runTask(app.setThemeMode(AppSettings::ThemeMode::Light));
        runTask(app.agreeToTerms());
        UsageStore usageStore(store);
        // The load has to come before the save: usage saved without an earlier load is not stored.
        runTask(usageStore.load());
        usageStore.add(QStringLiteral("a"), 1);
        runTask(usageStore.save());
    }
};

} // namespace

// Each private slot is a test, and a slot whose name ends in _data fills the table for the slot of
// the same name, which then runs once per row. A typical test puts raw bytes in a temporary folder
// or writes through a service, then calls reopen(), which destroys the store and makes a new one.
// What is read after that comes from the file and not from memory. No store passes from one test
// to the next.
class TestLocalStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderNamesAreMadeSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "com.orvik.orvikvpn"
                               << "com.orvik.orvikvpn";
        QTest::newRow("reserved characters") << "a<b>c:d\"e/f\\g|h?i*j"
                                             << "a_b_c_d_e_f_g_h_i_j";
        // Dots at the end are dropped, not replaced. Windows strips them from names itself, so a
        // folder made with them would go by another name.
        QTest::newRow("trailing dots") << "name..."
                                       << "name";
        // 300 characters are cut to 255, the longest single name that common file systems take.
        QTest::newRow("long") << QString(300, QLatin1Char('x')) << QString(255, QLatin1Char('x'));
    }

    void folderNamesAreMadeSafe()
    {
        QFETCH(QString, name);
        // QTEST compares with the column named in its second argument, so the expected text needs
        // no QFETCH.
        QTEST(PreferenceStore::safeFolderName(name), "safe");
    }

    void defaultFolderIsPerUserUnderCompanyAndProduct()
    {
        // Cleared so that a value set in the environment of the run cannot decide the result. It
        // stays cleared for the rest of the process.
        qunsetenv("ORVIKVPN_PREFS_DIR");
        // Only the end of the path is compared, because the part before it depends on the user and
        // the platform.
        QVERIFY(PreferenceStore::defaultFolder().endsWith(QStringLiteral("/com.orvik.orvikvpn/orvikvpn")));
    }

    void valuesSurviveARestartAndWritesKeepTheirOrder()
    {
        TestStore t;
        runTask(t.store->open());
        // Writes made together: the last one for a key wins, and all reach the file.
        auto a = t.store->setString(QStringLiteral("k"), QStringLiteral("first"));
        // 5,000,000,000 does not fit in 32 bits (the unsigned limit is 4,294,967,295), so a number
        // narrowed anywhere on the way to the file and back would show up in the comparison below.
        auto b = t.store->setInt(QStringLiteral("n"), 5'000'000'000LL);
        auto c = t.store->setString(QStringLiteral("k"), QStringLiteral("second"));
        auto d = t.store->setBool(QStringLiteral("gone"), true);
        // Set and removed in one batch: if the two changed places, the key would be in the file
        // after the restart.
        auto e = t.store->remove(QStringLiteral("gone"));
        // None of the five tasks was waited for until here, so the changes were all made before
        // the first result is taken. Each must report true, also the one for "first", whose value
        // was replaced before it could matter. A task cannot be copied, hence the moves.
        QVERIFY(runTask(std::move(a)) && runTask(std::move(b)) && runTask(std::move(c)) && runTask(std::move(d)) &&
                runTask(std::move(e)));
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("second")); // reads come from memory

        // The old store object is gone after this, so a service or pointer taken from it before
        // must not be used again.
        t.reopen();
        runTask(t.store->open());
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("second"));
        QCOMPARE(t.store->getInt(QStringLiteral("n")), std::optional<qint64>(5'000'000'000LL));
        QVERIFY(!t.store->contains(QStringLiteral("gone")));
        QVERIFY(t.readRaw().contains(QByteArray(PreferenceStore::keyPrefix) + "k"));
        QVERIFY(!t.store->getBool(QStringLiteral("k"))); // a value of another type reads as missing
#ifndef Q_OS_WIN
        // In QFileDevice::Permissions the mask 0x0077 covers read, write and execute for the group
        // and for others. None may be set: a file with mode 0600 passes and one with 0640 fails.
        // The check is left out on Windows, where Qt does not map access rights to these bits by
        // default.
        QCOMPARE(QFileInfo(t.store->filePath()).permissions() & 0x0077, QFileDevice::Permissions());
#endif
    }

    void unreadableStoreFileIsMovedAsideNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("\x00\xff{{not json", 14);
        // The text holds a complete locale entry before it breaks off. The test expects the locale
        // to be missing all the same, so nothing is taken from a file that does not parse to its
        // end.
        QTest::newRow("truncated") << QByteArray(R"({"orvikvpn.locale":"my",)");
        // Well-formed JSON, but the top level has to be an object for the keys to be found in it.
        QTest::newRow("array") << QByteArray("[1,2]");
    }

    void unreadableStoreFileIsMovedAsideNotOverwritten()
    {
        QFETCH(QByteArray, content);
        TestStore t;
        t.writeRaw(content);
        runTask(t.store->open());
        QVERIFY(!t.store->contains(QStringLiteral("locale")));
        // This write creates a new preferences.json. If the old file were still in place, its
        // content would be lost here, which is what the comparison with the copy below rules out.
        QVERIFY(runTask(t.store->setString(QStringLiteral("locale"), QStringLiteral("en"))));
        // A file moved aside keeps its full name in front of the suffix, so the pattern names it
        // and would not count the copy of a single value.
        const QStringList aside = QDir(t.folder()).entryList({QStringLiteral("preferences.json.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(QDir(t.folder()).filePath(aside.first())), content);
    }

    // A kill between writing the temporary copy and renaming it leaves the copy, credentials and all.
    void leftoverTemporaryCopiesAreRemovedOnOpen()
    {
        TestStore t;
        t.writeRaw(R"({"orvikvpn.k":"kept"})");
        const QDir folder(t.folder());
        // The names to be removed are the store file's name, a dot and exactly six letters or
        // digits, the form Qt gives its temporary files.
        const QStringList leftovers{QStringLiteral("preferences.json.a1B2c3"),
                                    QStringLiteral("preferences.json.ZZZZZZ")};
        // Each of these misses that form in one way: the suffix of a file moved aside, seven
        // characters instead of six, a "-" among the six, and another file's name in front. A
        // looser pattern in the store would delete one of them.
        const QStringList others{QStringLiteral("preferences.json.unreadable-20260101-120000"),
                                 QStringLiteral("preferences.json.a1B2c3d"), QStringLiteral("preferences.json.a1-2c3"),
                                 QStringLiteral("other.json.a1B2c3")};
        // All files get the same content, so the name alone can decide which are removed.
        for (const QString &name : leftovers + others)
            writeFile(folder.filePath(name), R"({"orvikvpn.password":"s3cret"})");

        runTask(t.store->open());
        for (const QString &name : leftovers)
            QVERIFY2(!folder.exists(name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(folder.exists(name), qPrintable(name));
        // The clean-up must leave the real file alone, and its values must still be read in the
        // same open().
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("kept"));
    }

    void emptyStoreFileIsJustEmpty()
    {
        TestStore t;
        // Blanks and a line break are not valid JSON, yet they hold nothing worth keeping. The
        // store treats them as no content and makes no copy.
        t.writeRaw("  \n");
        runTask(t.store->open());
        QVERIFY(!t.store->contains(QStringLiteral("locale")));
        QVERIFY(unreadableCopies(t.folder()).isEmpty());
    }

    void writeFailureKeepsMemoryAndReportsFalse()
    {
        QTemporaryDir dir;
        // The folder cannot be created, so opening finds nothing to read and the first write is
        // bound to fail. open() must still complete.
        PreferenceStore store(uncreatableFolder(dir));
        runTask(store.open());
        // Has to stand before the call that logs. Qt Test also fails the test if the announced
        // message does not come, so this checks the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preference store write failed")));
        QVERIFY(!runTask(store.setString(QStringLiteral("k"), QStringLiteral("v"))));
        QCOMPARE(store.getString(QStringLiteral("k")), QStringLiteral("v"));
    }

    // The file is written on a thread. Whatever was set before the application quits (or the
    // store goes) is in the file afterwards: a write under way is waited for, and changes made
    // while it ran, or not yet handed to a write, are written at once.
    void lastChangesReachTheFileAtTheEnd_data()
    {
        QTest::addColumn<bool>("writeUnderWay");
        QTest::addColumn<bool>("quit"); // else the store is destroyed
        QTest::newRow("application quits, a write under way") << true << true;
        QTest::newRow("store destroyed, a write under way") << true << false;
        QTest::newRow("store destroyed, nothing under way") << false << false;
    }

    void lastChangesReachTheFileAtTheEnd()
    {
        QFETCH(bool, writeUnderWay);
        QFETCH(bool, quit);
        TestStore t;
        runTask(t.store->open());
        // `started` counts the writes that have reached the gate, and `gate` holds each of them
        // until it gets a permit. Together they let the test stop a write at a known point without
        // relying on timing.
        QSemaphore started, gate;
        t.store->setWriteGate([&] {
            started.release();
            gate.acquire();
        });
        const auto letWritesThrough = qScopeGuard([&] { gate.release(100); }); // also when a check fails
        // Optional because the row with nothing under way makes no first write.
        std::optional<QCoro::Task<bool>> first;
        if (writeUnderWay) {
            first = t.store->setString(QStringLiteral("k"), QStringLiteral("one"));
            // Keeps the event loop turning until the write thread has arrived at the gate. Going
            // on earlier could put "two" into the first write, and the case of a change during a
            // write would not be tested.
            QTRY_COMPARE(started.available(), 1); // the write of "one" is held on its thread
            QVERIFY(t.store->isWriting());
        }
        // This task and the next are not waited for anywhere in the test. The values can reach the
        // file only through what the store does when the application quits or the store is
        // destroyed.
        auto last = t.store->setString(QStringLiteral("k"), QStringLiteral("two"));
        auto other = t.store->setInt(QStringLiteral("n"), 7);
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("two")); // reads come from memory
        // 100 permits are far more than the few writes of this test use, so later writes pass the
        // gate without stopping.
        gate.release(100);
        if (quit) {
            // quit() has no effect before the event loop runs, so it is queued and takes effect
            // once exec() has started.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
            // Read while the store object lives on, as the shared store does until the process ends.
            PreferenceStore next(t.folder());
            runTask(next.open());
            QCOMPARE(next.getString(QStringLiteral("k")), QStringLiteral("two"));
            QCOMPARE(next.getInt(QStringLiteral("n")), std::optional<qint64>(7));
        }
        // For the rows without a quit this is the step under test: it destroys the store while
        // changes are still waiting. After a quit it checks that destroying the store leaves the
        // file as it was.
        t.reopen();
        runTask(t.store->open());
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("two"));
        QCOMPARE(t.store->getInt(QStringLiteral("n")), std::optional<qint64>(7));
    }

    // Writes stay in order while each runs on a thread: a change made during a write goes into
    // the next one, and each completes once the file holds it.
    void changesDuringAWriteGoIntoTheNext()
    {
        TestStore t;
        runTask(t.store->open());
        QSemaphore started, gate;
        t.store->setWriteGate([&] {
            started.release();
            gate.acquire();
        });
        const auto letWritesThrough = qScopeGuard([&] { gate.release(100); }); // also when a check fails
        // With the write of "one" stopped at the gate, the two changes below find a write under
        // way and have to wait for the next.
        auto first = t.store->setString(QStringLiteral("k"), QStringLiteral("one"));
        QTRY_COMPARE(started.available(), 1);
        // Made while the first write is still held, so the signal for that write is counted too.
        QSignalSpy flushed(t.store.get(), &PreferenceStore::flushed);
        auto second = t.store->setString(QStringLiteral("k"), QStringLiteral("two"));
        auto third = t.store->setBool(QStringLiteral("b"), true);
        QVERIFY(flushed.isEmpty()); // the event loop turns while the write is held
        gate.release(100);
        QVERIFY(runTask(std::move(first)));
        QVERIFY(runTask(std::move(second)) && runTask(std::move(third)));
        QCOMPARE(flushed.size(), 2); // the held write, then one for both later changes
        // The signal's first argument is a number that grows from write to write. The first signal
        // must carry the smaller one, which shows that the two writes were reported in order.
        QVERIFY(flushed.at(0).at(0).toULongLong() < flushed.at(1).at(0).toULongLong());
        t.reopen();
        runTask(t.store->open());
        QCOMPARE(t.store->getString(QStringLiteral("k")), QStringLiteral("two"));
        QCOMPARE(t.store->getBool(QStringLiteral("b")), std::optional<bool>(true));
    }

    // A write that fails reports false and keeps memory as set; the next write that succeeds
    // writes everything, the failed change too.
    void theWriteAfterAFailedOneWritesEverything()
    {
        TestStore t;
        runTask(t.store->open());
        // A folder with the store file's name blocks the write, because a file cannot be renamed
        // over a folder. The store's own folder stays usable, so the obstacle can be taken away
        // again.
        QVERIFY(QDir(t.folder()).mkdir(QString::fromLatin1(PreferenceStore::fileName))); // in the file's way
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Preference store write failed")));
        QVERIFY(!runTask(t.store->setString(QStringLiteral("a"), QStringLiteral("lost?"))));
        QCOMPARE(t.store->getString(QStringLiteral("a")), QStringLiteral("lost?"));
        // rmdir() works on an empty folder only, so this also shows that the failed write put
        // nothing inside it.
        QVERIFY(QDir(t.folder()).rmdir(QString::fromLatin1(PreferenceStore::fileName)));
        // Only "b" is set here. That "a" is in the file afterwards shows that a write takes the
        // whole of memory and not just the latest change.
        QVERIFY(runTask(t.store->setString(QStringLiteral("b"), QStringLiteral("later"))));
        t.reopen();
        runTask(t.store->open());
        QCOMPARE(t.store->getString(QStringLiteral("a")), QStringLiteral("lost?"));
        QCOMPARE(t.store->getString(QStringLiteral("b")), QStringLiteral("later"));
    }

    // The stored list is the JSON array of the entries, whatever changed since the last save; an
    // entry's text is made again only when the entry changed (or is another object).
    void storedServerListIsTheArrayOfItsEntries_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("made");
        QTest::addColumn<QString>("name"); // for "rename"
        QTest::newRow("nothing") << "nothing" << 0 << QString();
        QTest::newRow("a latency") << "ping" << 1 << QString();
        QTest::newRow("renamed, quotes and non-ASCII") << "rename" << 1 << QStringLiteral("\"Tōkyō\" \\ / ၁ ☃ 😀");
        QTest::newRow("renamed, control characters")
            << "rename" << 1 << QStringLiteral("a\tb\nc\rd\be\ff") + QChar(0x01) + QChar(0x1f) + QChar(0x7f);
        // 0xD800 is the first half of a surrogate pair, here followed by "y" instead of the second
        // half. It has no proper UTF-8 form, so it tests that the stored text still equals the
        // plain dump.
        QTest::newRow("renamed, a lone surrogate") << "rename" << 1 << QStringLiteral("x") + QChar(0xd800) + u'y';
        // The content is equal but the object is new, so its text is made again: a kept text
        // belongs to one object.
        QTest::newRow("replaced by an equal copy") << "copy" << 1 << QString();
        QTest::newRow("removed") << "remove" << 0 << QString();
        QTest::newRow("added") << "add" << 1 << QString();
        // Reordering changes the array but no entry, so all five kept texts can be used again.
        QTest::newRow("moved to the front") << "move" << 0 << QString();
    }

    void storedServerListIsTheArrayOfItsEntries()
    {
        QFETCH(QString, change);
        QFETCH(int, made);
        QFETCH(QString, name);
        TestStore t;
        StorageService storage(t.store.get());
        runTask(storage.init());
        QList<ConfigPtr> list;
        // The entries differ in their optional members: those with an odd index have a
        // subscription id, the others have none, and only entry 3 has the optional number -1. Both
        // the present and the absent form are therefore written and read back.
        for (int i = 0; i < 5; ++i)
            list.append(std::make_shared<VpnConfig>(QStringLiteral("c%1").arg(i), QStringLiteral("Node %1").arg(i),
                                                    QStringLiteral("vless://u@h%1:443#Node").arg(i),
                                                    QStringLiteral("VLESS"), QStringLiteral("h%1").arg(i), 443,
                                                    i % 2 ? std::optional<QString>(QStringLiteral("s")) : std::nullopt,
                                                    i == 3 ? std::optional<int>(-1) : std::nullopt, 1000 + i));
        runTask(storage.saveConfigs(list));
        // The first save has no kept texts to use, so all five are made. This is the base for the
        // counts after the change.
        QCOMPARE(storage.configsMadeLastSave(), 5);

        // The changes to a latency or a name are made inside objects the service was already
        // given. The pointer in the list stays the same, so the second save has to notice the
        // changed content.
        if (change == QLatin1String("ping"))
            list[2]->ping = 120;
        else if (change == QLatin1String("rename"))
            list[1]->name = name;
        else if (change == QLatin1String("copy"))
            list[4] = std::make_shared<VpnConfig>(*list[4]);
        else if (change == QLatin1String("remove"))
            list.removeAt(0);
        else if (change == QLatin1String("add"))
            list.append(std::make_shared<VpnConfig>(QStringLiteral("new"), QStringLiteral("New"),
                                                    QStringLiteral("trojan://p@n:1"), QStringLiteral("Trojan"),
                                                    QStringLiteral("n"), 1, std::nullopt, 5, 9));
        else if (change == QLatin1String("move"))
            list.move(3, 0);
        runTask(storage.saveConfigs(list));
        QCOMPARE(storage.configsMadeLastSave(), made);

        // Builds the expected text from scratch, without the service's kept texts. A stale text, a
        // missing comma or a wrong order in the stored list would make the two differ.
        Json array = Json::array();
        for (const ConfigPtr &config : list)
            array.push_back(config->toJson());
        QCOMPARE(t.store->getString(QString::fromLatin1(StorageService::configsKey)), json::dump(array));
        if (name.contains(QChar(0xd800)))
            return; // not a character: it cannot come back as it was
        t.reopen();
        // A new service on the reopened store has no kept texts, so the entries are read from the
        // file.
        StorageService again(t.store.get());
        runTask(again.init());
        const QList<ConfigPtr> loaded = again.loadConfigs();
        QCOMPARE(loaded.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            QVERIFY2(*loaded.at(i) == *list.at(i), qPrintable(list.at(i)->id));
    }

    void emptyStoreGivesDefaults()
    {
        TestStore t;
        StorageService storage(t.store.get());
        runTask(storage.init());
        QVERIFY(storage.loadConfigs().isEmpty());
        QVERIFY(storage.loadSubscriptions().isEmpty());
        QVERIFY(!storage.selectedId());
        QVERIFY(!storage.firstRunDone());
        // Missing settings read as an empty object and not as null, so callers can look up members
        // without a check first.
        QVERIFY(storage.loadSettings() == Json::object());

        AppSettings settings(t.store.get());
        runTask(settings.load());
        QCOMPARE(settings.locale(), QStringLiteral("en"));
        QCOMPARE(settings.themeMode(), AppSettings::ThemeMode::Dark);
        QVERIFY(!settings.agreedTerms());
    }

    void storageUsedBeforeInitIsAnError()
    {
        TestStore t;
        StorageService storage(t.store.get());
        // init() must have finished before a list is asked for. The service throws in that case
        // instead of returning an empty list, which a caller could take for real data and save
        // over the stored one.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, storage.loadConfigs());
    }

    void storedRecordsComeBack()
    {
        TestStore t;
        {
            // The block ends the service's life before reopen() destroys the store it points to.
            StorageService storage(t.store.get());
            runTask(storage.init());
            auto config =
                std::make_shared<VpnConfig>(QStringLiteral("c1"), QStringLiteral("A"), QStringLiteral("vless://x"),
                                            QStringLiteral("VLESS"), QStringLiteral("h"), 443, QStringLiteral("s1"));
            auto sub = std::make_shared<Subscription>();
            sub->id = QStringLiteral("s1");
            sub->url = QStringLiteral("https://sub.example/a");
            runTask(storage.saveConfigs({config}));
            runTask(storage.saveSubscriptions({sub}));
            runTask(storage.setSelectedId(QStringLiteral("c1")));
            // The double braces make an object with one member.
            runTask(storage.saveSettings(Json{{"bypassLan", false}}));
            runTask(storage.setFirstRunDone());
        }
        t.reopen();
        StorageService storage(t.store.get());
        runTask(storage.init());
        QCOMPARE(storage.loadConfigs().size(), 1);
        QCOMPARE(storage.loadConfigs().first()->subscriptionId, QStringLiteral("s1"));
        QCOMPARE(storage.loadSubscriptions().first()->url, QStringLiteral("https://sub.example/a"));
        QCOMPARE(storage.selectedId(), QStringLiteral("c1"));
        // The inner parentheses keep the comma in the braces from being taken as a separator
        // between macro arguments.
        QVERIFY(storage.loadSettings() == (Json{{"bypassLan", false}}));
        QVERIFY(storage.firstRunDone());

        // No value clears the selection, so the id reads as missing again.
        runTask(storage.setSelectedId(std::nullopt));
        QVERIFY(!storage.selectedId());
    }

    void unreadableListReadsEmptyAndItsTextIsKept_data()
    {
        QTest::addColumn<QByteArray>("listText");
        // The first entry is complete and the second has no link. One bad entry makes the whole
        // list read as empty, and the good one is kept only in the copy.
        QTest::newRow("element without link") << QByteArray(R"([{"id":"a","link":"x"},{"id":"b"}])");
        QTest::newRow("not json") << QByteArray(R"([{"id":"a")");
        QTest::newRow("not an array") << QByteArray(R"({"id":"a","link":"l"})");
        // The port is a text where a number is expected. It is not converted, and the list counts
        // as unreadable.
        QTest::newRow("element of wrong type") << QByteArray(R"([{"id":"a","link":"l","port":"443"}])");
    }

    void unreadableListReadsEmptyAndItsTextIsKept()
    {
        QFETCH(QByteArray, listText);
        TestStore t;
        // The list is stored as a text inside the store's JSON. The store file itself is valid and
        // opens normally, and the fault shows only when the inner text is parsed.
        t.writeRaw(storedEntry(QString::fromLatin1(StorageService::configsKey), quoted(listText)));
        StorageService storage(t.store.get());
        runTask(storage.init());
        // Covers a single message, which is why it is set up again before the second reading.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Stored list unreadable")));
        QVERIFY(storage.loadConfigs().isEmpty());
        const QStringList copies = unreadableCopies(t.folder());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(QDir(t.folder()).filePath(copies.first())), listText);

        // Reading again (the next start-up) keeps the one copy; a save then replaces the list.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Stored list unreadable")));
        QVERIFY(storage.loadConfigs().isEmpty());
        QCOMPARE(unreadableCopies(t.folder()).size(), 1);
        // Replaces the bad text in the store. The copy has to outlive this, since it is then the
        // only place where the old list exists.
        runTask(storage.saveConfigs({}));
        QCOMPARE(unreadableCopies(t.folder()).size(), 1);
    }

    void settingsTextThatIsNotAnObjectReadsEmpty()
    {
        // Three ways to miss: a valid array, text that does not parse, and a valid JSON string.
        // Each gets a store of its own, so no earlier case can influence the next.
        for (const QByteArray &text : {QByteArray("[1]"), QByteArray("{oops"), QByteArray("\"x\"")}) {
            TestStore t;
            t.writeRaw(storedEntry(QString::fromLatin1(StorageService::settingsKey), quoted(text)));
            StorageService storage(t.store.get());
            runTask(storage.init());
            QVERIFY(storage.loadSettings() == Json::object());
        }
    }

    void appSettingsReadStoredValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("themeMode");
        QTest::addColumn<bool>("agreed");
        const QByteArray p = PreferenceStore::keyPrefix;
        QTest::newRow("burmese, light, agreed 2")
            << "{\"" + p + "locale\":\"my\",\"" + p + "themeMode\":1,\"" + p + "agreedTermsVersion\":2}"
            << "my" << 1 << true;
        // Shows the upper bounds: a mode above the range reads as 2, and a terms version newer
        // than 2 still counts as agreed.
        QTest::newRow("theme 7 reads dark, terms 3") << "{\"" + p + "themeMode\":7,\"" + p + "agreedTermsVersion\":3}"
                                                     << "en" << 2 << true;
        // Shows the lower bounds: a mode below the range reads as 0 and not as the default 2, and
        // terms version 1 is too old to count.
        QTest::newRow("theme -3 reads system, old terms")
            << "{\"" + p + "themeMode\":-3,\"" + p + "agreedTermsVersion\":1}"
            << "en" << 0 << false;
        // The locale is compared with regard to case, so "My" does not match "my" and falls back
        // to "en".
        QTest::newRow("other locale reads en") << "{\"" + p + "locale\":\"My\"}"
                                               << "en" << 2 << false;
        // Texts that look like numbers are not converted. With "1" turned into a number the mode
        // would be 1, and with "2" the terms would count as agreed.
        QTest::newRow("wrong types take defaults")
            << "{\"" + p + "locale\":5,\"" + p + "themeMode\":\"1\",\"" + p + "agreedTermsVersion\":\"2\"}"
            << "en" << 2 << false;
    }

    void appSettingsReadStoredValues()
    {
        QFETCH(QByteArray, file);
        TestStore t;
        t.writeRaw(file);
        AppSettings settings(t.store.get());
        // Connected before load(), so a signal sent during the load would be counted.
        QSignalSpy spy(&settings, &AppSettings::changed);
        runTask(settings.load());
        QTEST(settings.locale(), "locale");
        QTEST(settings.themeModeValue(), "themeMode");
        QTEST(settings.agreedTerms(), "agreed");
        QCOMPARE(spy.count(), 0); // load does not notify
    }

    void appSettingsNotifyBeforeStoring()
    {
        TestStore t;
        AppSettings settings(t.store.get());
        runTask(settings.load());
        // Starts with a value, so finding it empty later proves two things: the listener ran, and
        // the store had no theme mode at that moment.
        std::optional<qint64> storedAtNotify = -1;
        connect(&settings, &AppSettings::changed, this,
                [&] { storedAtNotify = t.store->getInt(QStringLiteral("themeMode")); });
        runTask(settings.setThemeMode(AppSettings::ThemeMode::Light));
        QVERIFY(!storedAtNotify); // listeners ran before the value was stored
        runTask(settings.setLocale(QStringLiteral("my")));
        // Made after the theme and locale changes, so it counts signals from the agreement alone,
        // which is expected to send none.
        QSignalSpy spy(&settings, &AppSettings::changed);
        runTask(settings.agreeToTerms());
        QCOMPARE(spy.count(), 0);

        t.reopen();
        AppSettings again(t.store.get());
        runTask(again.load());
        QCOMPARE(again.themeMode(), AppSettings::ThemeMode::Light);
        QCOMPARE(again.locale(), QStringLiteral("my"));
        QVERIFY(again.agreedTerms());
        QCOMPARE(t.store->getInt(QStringLiteral("agreedTermsVersion")), std::optional<qint64>(2));
    }

    void usageCountsPerPeriod()
    {
        TestStore t;
        UsageStore usage(t.store.get());
        const QDateTime now = QDateTime::currentDateTime();
        usage.add(QStringLiteral("a"), 1000.4, now);
        usage.add(QStringLiteral("a"), 500.2, now.addSecs(1));
        // 1000.4 and 500.2 add up to 1500.6, which reads as 1501. Rounding each amount when it is
        // added would give 1000 + 500 = 1500, so fractions must be kept until the reading.
        QCOMPARE(usage.usedBytes(QStringLiteral("a"), 30, now.addDays(30)), 1501); // at most 30 days: still counted
        // The period begins with the first amount; the second one, a second later, does not move
        // it.
        QCOMPARE(usage.startOf(QStringLiteral("a"), 30, now.addDays(1)), now);
        QCOMPARE(usage.usedBytes(QStringLiteral("none"), 30, now), 0);
        QVERIFY(!usage.startOf(QStringLiteral("none"), 30, now));

        // The period is over: the entry restarts at the time of the reading.
        const QDateTime later = now.addDays(31);
        // 31 days is past the period of 30, so this reading drops the old 1501 bytes and starts a
        // new period at `later`, as the next line shows. A reading can therefore change the entry.
        QCOMPARE(usage.usedBytes(QStringLiteral("a"), 30, later), 0);
        QCOMPARE(usage.startOf(QStringLiteral("a"), 30, later), later);
    }

    void usageSavesOnlyAfterLoadAndComesBack()
    {
        TestStore t;
        {
            UsageStore usage(t.store.get());
            usage.add(QStringLiteral("a"), 7.5);
            runTask(usage.save());
            // Saving before the load writes nothing, because it would replace stored usage that
            // has not been read yet.
            QVERIFY(!t.store->contains(QString::fromLatin1(UsageStore::key)));
            // The load adds what is stored to what was counted before it. The 7.5 bytes of "a"
            // stay in memory and go into the save below.
            runTask(usage.load());
            usage.add(QStringLiteral("b"), 3e12);
            runTask(usage.save());
        }
        t.reopen();
        UsageStore usage(t.store.get());
        runTask(usage.load());
        // 7.5 bytes, stored with the fraction and rounded up on reading.
        QCOMPARE(usage.usedBytes(QStringLiteral("a"), 30), 8);
        // 3,000,000,000,000 bytes is far beyond 32 bits, and the count has to come back exact.
        QCOMPARE(usage.usedBytes(QStringLiteral("b"), 30), 3'000'000'000'000LL);
    }

    // Nesting in the store file or in a stored text. Within the limit a value reads as before;
    // beyond it the file is moved aside (or the text kept aside), and the client starts and
    // writes with the defaults. Run on a 1 MiB stack: the deep rows overflow it when any step walks
    // the value recursively.
    void deepNestingOnASmallStack_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("readable");
        // Taken from the parser's own constant, so the rows at the limit and one past it move
        // along when the limit changes.
        const int limit = json::defaultMaxDepth;
        for (const char *where : {"file", "configs text", "settings text", "usage text"}) {
            const QByteArray name(where);
            QTest::addRow("%s, 10", where) << QString::fromLatin1(name) << 10 << true;
            QTest::addRow("%s, at the limit", where) << QString::fromLatin1(name) << limit << true;
            QTest::addRow("%s, one past the limit", where) << QString::fromLatin1(name) << limit + 1 << false;
            QTest::addRow("%s, 60000", where) << QString::fromLatin1(name) << 60000 << false;
            QTest::addRow("%s, 1000000", where) << QString::fromLatin1(name) << 1000000 << false;
        }
    }

    void deepNestingOnASmallStack()
    {
        QFETCH(QString, where);
        QFETCH(int, depth);
        QFETCH(bool, readable);
        TestStore t;
        // Every row nests to `depth` counted from the top of what is parsed: the store file's
        // object, or the stored text.
        QByteArray file;
        QByteArray text; // the stored text, for the rows that nest inside one
        QString key;
        if (where == QLatin1String("file")) {
            // The store file's object is the first level, so the arrays make up the rest: for
            // depth 10, one object and nine arrays.
            file = storedEntry(QStringLiteral("deep"), nested(depth - 1));
        } else {
            if (where == QLatin1String("configs text")) {
                key = QString::fromLatin1(StorageService::configsKey);
                // The list and its entry are two levels, so for depth 10 eight arrays follow. The
                // entry has an id and a link, so within the limit it reads as a valid entry with
                // an extra member.
                text = "[{\"id\":\"a\",\"link\":\"l\",\"x\":" + nested(depth - 2) + "}]";
            } else if (where == QLatin1String("settings text")) {
                key = QString::fromLatin1(StorageService::settingsKey);
                // The settings object is one level, which leaves depth - 1 for the arrays.
                text = "{\"blockedApps\":" + nested(depth - 1) + "}";
            } else {
                key = QString::fromLatin1(UsageStore::key);
                // The outer object and the entry "a" are two levels, as in the list of configs.
                text = "{\"a\":{\"start\":1,\"bytes\":2,\"x\":" + nested(depth - 2) + "}}";
            }
            file = storedEntry(key, quoted(text));
        }
        t.writeRaw(file);

        // Lives outside the thread, so that the results can be checked here after the thread has
        // ended.
        EveryKey read;
        bool wroteAfter = false;
        onSmallStack([&] {
            // Made on the thread, so that its writes are delivered there.
            PreferenceStore store(t.folder());
            read.readAll(&store);
            EveryKey::writeAll(&store);
            // Shows that the run came through all readings and got as far as storing the locale,
            // also after a value that could not be read.
            wroteAfter = store.getString(QStringLiteral("locale")) == QStringLiteral("my");
        });
        QVERIFY(wroteAfter);

        const QStringList copies = unreadableCopies(t.folder());
        QCOMPARE(copies.size(), readable ? 0 : 1);
        // `key` is empty in the rows for the whole file. There the copy must hold the entire file,
        // in the others just the stored text without its JSON quoting.
        if (!readable)
            QCOMPARE(readFile(QDir(t.folder()).filePath(copies.first())), key.isEmpty() ? file : text);
        if (where == QLatin1String("file")) {
            // The file was moved aside whole; what was written since is a new file.
            QCOMPARE(copies.isEmpty() ? false : copies.first().startsWith(QLatin1String("preferences.json")),
                     !readable);
            // A readable file keeps the "deep" entry through all the writes, although no service
            // knows that key. An unreadable one was moved away, so the new file does not have it.
            QCOMPARE(t.readRaw().contains("deep"), readable);
        } else if (!readable) {
            // The copy's name contains the key, which tells a maintainer or user which value it
            // came from.
            QVERIFY(copies.first().contains(key));
        }
        if (where == QLatin1String("configs text"))
            QCOMPARE(read.configs.size(), readable ? 1 : 0);
        if (where == QLatin1String("settings text"))
            QCOMPARE(read.settings.contains("blockedApps"), readable);
        if (where == QLatin1String("usage text"))
            QCOMPARE(read.usage, 0); // the period of 1970 is long over either way
    }

    // A value of the wrong type, or text that does not decode, reads as the default; it is kept
    // beside the store (once) and the diagnostics say so, before any write replaces it.
    void unreadableValuesAreKeptForEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("valueJson"); // the value as it is in the store file
        QTest::addColumn<QByteArray>("kept");      // the copy's content
        QTest::addColumn<QString>("warning");

        const auto row = [](const char *name, const char *key, const QByteArray &valueJson, const QByteArray &kept,
                            const char *warning) {
            QTest::newRow(name) << QString::fromLatin1(key) << valueJson << kept << QString::fromLatin1(warning);
        };
        const QByteArray servers = R"([{"id":"a","link":"vless://a@h:1"},{"id":"b","link":"vless://b@h:1"}])";
        // The messages follow the stage that fails. A value of the wrong JSON type stops at the
        // store and reads as missing; a value of the right type whose text does not decode is
        // reported by the service that parses it.
        const char *missing = "^Stored value unreadable, read as missing: ";
        const char *list = "^Stored list unreadable, read as empty: ";
        const char *settings = "^Stored settings unreadable, read as defaults: ";
        const char *usage = "^Stored usage partly unreadable, read up to the error: ";
        // The entries are fine, but the list is stored as a real array instead of a text that
        // holds one. The type alone makes it unreadable, and the copy holds the array's JSON.
        row("configs as a JSON array", StorageService::configsKey, servers, servers, missing);
        row("configs as a number", StorageService::configsKey, "3", "3", missing);
        row("configs text not JSON", StorageService::configsKey, quoted("[{\"id\""), "[{\"id\"", list);
        row("subscriptions as an object", StorageService::subscriptionsKey, R"({"id":"s","url":"u"})",
            R"({"id":"s","url":"u"})", missing);
        row("subscriptions element of the wrong type", StorageService::subscriptionsKey,
            quoted(R"([{"id":"s","url":"u","total":"10"}])"), R"([{"id":"s","url":"u","total":"10"}])", list);
        row("selected id as a number", StorageService::selectedIdKey, "42", "42", missing);
        row("settings as an object", StorageService::settingsKey, R"({"bypassLan":false})", R"({"bypassLan":false})",
            missing);
        row("settings text not JSON", StorageService::settingsKey, quoted("{bypassLan"), "{bypassLan", settings);
        row("settings text an array", StorageService::settingsKey, quoted("[1]"), "[1]", settings);
        row("settings member of the wrong type", StorageService::settingsKey,
            quoted(R"({"bypassLan":"no","dnsPreset":"google"})"), R"({"bypassLan":"no","dnsPreset":"google"})",
            "^Stored settings partly unreadable, read as defaults: ");
        // Here the value itself has the wrong type, so the copy is its JSON with the quotes. Where
        // a text of the right type fails to decode, as in "settings text not JSON", the copy is
        // the inner text without them.
        row("first run as text", StorageService::firstRunKey, quoted("yes"), "\"yes\"", missing);
        row("locale as a number", "locale", "5", "5", missing);
        row("theme mode as text", "themeMode", quoted("1"), "\"1\"", missing);
        row("terms version as text", "agreedTermsVersion", quoted("2"), "\"2\"", missing);
        row("usage as an object", UsageStore::key, R"({"a":{"start":1,"bytes":2}})", R"({"a":{"start":1,"bytes":2}})",
            missing);
        row("usage text not JSON", UsageStore::key, quoted("{\"a\""), "{\"a\"", usage);
        row("usage member of the wrong type", UsageStore::key, quoted(R"({"a":{"start":"x","bytes":1}})"),
            R"({"a":{"start":"x","bytes":1}})", usage);
    }

    void unreadableValuesAreKeptForEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, valueJson);
        QFETCH(QByteArray, kept);
        QFETCH(QString, warning);
        TestStore t;
        t.writeRaw(storedEntry(key, valueJson));

        // The warning is a pattern already, but the key is plain text and is escaped so that its
        // characters match literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning + QRegularExpression::escape(key)));
        EveryKey read;
        read.readAll(t.store.get());
        // Everything reads as its default.
        QVERIFY(read.configs.isEmpty() && read.subscriptions.isEmpty() && !read.selectedId && !read.firstRunDone);
        QCOMPARE(read.locale, QStringLiteral("en"));
        QCOMPARE(read.themeMode, 2);
        QVERIFY(!read.agreedTerms);
        // 0 and not the initial -1, so the usage was really read. The rows with usage give no
        // bytes for "a" either.
        QCOMPARE(read.usage, 0);

        QStringList copies = unreadableCopies(t.folder());
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().contains(key), qPrintable(copies.first()));
        QCOMPARE(readFile(QDir(t.folder()).filePath(copies.first())), kept);

        // Every key written afresh: the copy stays, and reading again adds none.
        EveryKey::writeAll(t.store.get());
        // Destroys the store that has just been written, so the second reading works on the file
        // alone.
        t.reopen();
        EveryKey again;
        again.readAll(t.store.get());
        QCOMPARE(again.locale, QStringLiteral("my"));
        // Compares the names and not just the number, so a copy that was deleted and made again
        // under a new name would be noticed.
        QCOMPARE(unreadableCopies(t.folder()), copies);
    }

    void unreadableUsageKeepsWhatWasReadBeforeTheError()
    {
        TestStore t;
        // The start must lie within the last 30 days. With an old one the period would be over and
        // "a" would read 0, the same as an entry that was lost.
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        // Three entries, of which "a" and "c" are well formed and "b" has a text as its start. The
        // reading stops at "b".
        const QByteArray usage =
            "{\"a\":{\"start\":" + QByteArray::number(start) +
            ",\"bytes\":10},\"b\":{\"start\":\"x\",\"bytes\":1},\"c\":{\"start\":" + QByteArray::number(start) +
            ",\"bytes\":5}}";
        t.writeRaw(storedEntry(QString::fromLatin1(UsageStore::key), quoted(usage)));
        UsageStore store(t.store.get());
        runTask(store.load());
        QCOMPARE(store.usedBytes(QStringLiteral("a"), 30), 10);
        QCOMPARE(store.usedBytes(QStringLiteral("b"), 30), 0);
        // "c" is valid but comes after the error, so it is not read. This sets "read up to the
        // error" apart from skipping the bad entry.
        QCOMPARE(store.usedBytes(QStringLiteral("c"), 30), 0);
        // The next save writes only "a": the whole text is kept first.
        const QStringList copies = unreadableCopies(t.folder());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(QDir(t.folder()).filePath(copies.first())), usage);
    }
};

// Runs the tests under a QCoreApplication. The store's writes and the quit test need its event
// loop, and no display is required.
QTEST_GUILESS_MAIN(TestLocalStore)
#include "tst_local_store.moc"
