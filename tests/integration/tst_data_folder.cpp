// Where config.json, xray.pid and the proxy backup live, and that nobody else can read or plant them.

#include "fake_windows_tools.h"
#include "platform/data_folder.h"
#include "platform/private_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Permission bits of the entry itself, or -1 when it cannot be read. lstat() does not follow
// links, so a link in the folder's place reports its own bits, not those of its target. The 07777
// mask keeps the set-id and sticky bits, so comparing with 0700 also fails on a stray special bit.
int mode(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void existingFolderIsMadePrivate();
    void privateFileReplacesAndHides();
};

void TestDataFolder::choice_data()
{
    QTest::addColumn<QString>("localAppData");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("expected");

    QTest::newRow("LOCALAPPDATA first") << "local"
                                        << "temp"
                                        << "local/OrvikVPN";
    QTest::newRow("missing parents are created") << "local/a/b"
                                                 << ""
                                                 << "local/a/b/OrvikVPN";
    QTest::newRow("TEMP without LOCALAPPDATA") << ""
                                               << "temp"
                                               << "temp/OrvikVPN";
    // A folder every user may write to (like /tmp) would let another user plant ours.
    QTest::newRow("shared TEMP passed over") << ""
                                             << "shared"
                                             << "xdg/OrvikVPN";
    QTest::newRow("shared LOCALAPPDATA passed over") << "shared"
                                                     << "temp"
                                                     << "temp/OrvikVPN";
    QTest::newRow("a planted link is not our folder") << "planted"
                                                      << "temp"
                                                      << "temp/OrvikVPN";
    QTest::newRow("nothing set: the user's own data folder") << ""
                                                             << ""
                                                             << "xdg/OrvikVPN";
}

void TestDataFolder::choice()
{
    QFETCH(QString, localAppData);
    QFETCH(QString, temp);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QDir dir(root.path());
    for (const char *sub : {"local", "temp", "shared", "xdg", "planted", "elsewhere"})
        QVERIFY(dir.mkdir(QString::fromLatin1(sub)));
    // 01777 is how /tmp is usually set up: everyone may write, and the sticky bit is on. It needs
    // a chmod because the umask limits what mkdir() grants.
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
    // The link leads to a real directory, so a check that follows links would accept it.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("planted/OrvikVPN"))));

    // An empty cell means the variable has no value. Without this case filePath() would turn it
    // into the root folder itself, a valid candidate.
    auto value = [&](const QString &sub) -> std::optional<QByteArray> {
        if (sub.isEmpty())
            return std::nullopt;
        return QFile::encodeName(dir.filePath(sub));
    };
    ScopedEnv local("LOCALAPPDATA", value(localAppData));
    ScopedEnv tmp("TEMP", value(temp));
    // Keeps the last fallback inside the temporary root instead of the real user's data folder.
    ScopedEnv xdg("XDG_DATA_HOME", value(QStringLiteral("xdg")));

    const QString path = DataFolder::path();
    QCOMPARE(path, dir.filePath(expected));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(mode(path), 0700);
    QCOMPARE(DataFolder::path(), path); // worked out again, same answer
}

void TestDataFolder::existingFolderIsMadePrivate()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("OrvikVPN"));
    QVERIFY(QDir().mkdir(folder));
    // Starts from a folder others can list and enter, so the 0700 below can only come from
    // DataFolder::path() tightening it.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ScopedEnv local("LOCALAPPDATA", QFile::encodeName(root.path()));
    QCOMPARE(DataFolder::path(), folder);
    QCOMPARE(mode(folder), 0700);
}

void TestDataFolder::privateFileReplacesAndHides()
{
    QTemporaryDir root;
    const QString file = DataFolder::join(root.path(), QStringLiteral("config.json"));
    {
        // The inner scope closes the file, so the old text is on disk before its mode is changed
        // and it is replaced.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older, longer document");
    }
    // Old mode and old length are both traps. Rewriting in place would keep 0644, and writing the
    // 2 bytes of "{}" over 25 without truncating would leave a tail that readAll() shows.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    PrivateFile::write(file, "{}");
    QCOMPARE(mode(file), 0600);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("{}"));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
