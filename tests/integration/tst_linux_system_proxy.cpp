// The system proxy on Linux desktops against the real tools: `gsettings` with its keyfile backend
// and `kwriteconfig5`/`kreadconfig5`, both on a temporary configuration folder, and KIO's signal
// on a private D-Bus bus, so the settings of whoever runs the tests are never touched. Covers the
// choice of backend, the user's values coming back exactly (unset ones too), the refusals that
// leave the settings alone, half-done changes, failed restores and a client killed while connected.

#include "engine/desktop_engine.h"
#include "engine_options.h"
#include "fake_core.h"
#include "fake_windows_tools.h"
#include "platform/gsettings_proxy_settings.h"
#include "platform/kde_proxy_settings.h"
#include "platform/linux_system_proxy.h"
#include "test_files.h"
#include "test_store.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// A desktop's own settings as (name, value) pairs: "schema key" and GVariant text for GNOME, the
// kioslaverc key and its text for KDE.
using Setup = QList<QPair<QString, QString>>;

// These serve both as the desktop name given to settingsForDesktop() and as the switch between
// tools and files in applySetup() and stored().
const QString gnome = QStringLiteral("GNOME");
const QString kde = QStringLiteral("KDE");

// A failed check here marks the running test as failed but returns from this function alone; the
// caller carries on with its next line.
void runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(30'000) && process.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                        QString::fromUtf8(process.readAllStandardError())));
}

// Writes the user's settings with the desktop's own tool, so the test starts from what a real
// session would have on disk. Names split at the first space for GNOME:
// "org.gnome.system.proxy.http host" becomes the schema "org.gnome.system.proxy.http" and the key
// "host". KDE names are passed whole, since a key such as "Proxy Config Script" has spaces of its
// own. The "--" lets a value begin with a dash.
void applySetup(const QString &desktop, const Setup &setup)
{
    for (const auto &[name, value] : setup) {
        if (desktop == gnome)
            runTool(QStringLiteral("gsettings"), {QStringLiteral("set"), name.section(QLatin1Char(' '), 0, 0),
                                                  name.section(QLatin1Char(' '), 1), value});
        else
            runTool(QStringLiteral("kwriteconfig5"),
                    {QStringLiteral("--file"), KdeProxySettings::file, QStringLiteral("--group"),
                     KdeProxySettings::group, QStringLiteral("--key"), name, QStringLiteral("--"), value});
    }
}

// What the user has stored, as "[group] key=value" lines of the desktop's own file: a value that
// was never set has no line, so this tells unset values from values equal to the default.
QStringList stored(const QString &desktop)
{
    // Reads the variable that initTestCase() points at the temporary folder, so this must not run
    // before it.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString path = desktop == gnome ? config + QStringLiteral("/glib-2.0/settings/keyfile")
                                          : config + QLatin1Char('/') + KdeProxySettings::file;
    QStringList lines;
    QString group;
    // The latest header is put before each line under it: "[system/proxy/http]" followed by
    // "port=18109" gives "[system/proxy/http] port=18109". Without it the http, https and socks
    // ports would look alike.
    for (const QString &line : QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('[')))
            group = line;
        else
            lines.append(group + QLatin1Char(' ') + line);
    }
    // Keys may come back in another order after a restore; sorting leaves just the contents to
    // compare.
    lines.sort();
    return lines;
}

} // namespace

// Each test follows one pattern: store the user's settings, take a stored() snapshot, change the
// proxy, then compare with the snapshot. The temporary home, the environment and the private bus
// last for the whole run, while init() empties the configuration and data folders before every
// test and data row.
class TestLinuxSystemProxy : public QObject
{
    Q_OBJECT

    QTemporaryDir _home;
    // Kept in a member so the changed environment outlives initTestCase() and reaches the tools
    // and the client started by later tests.
    std::vector<std::unique_ptr<ScopedEnv>> _env;
    QProcess _bus;
    // Grows over the whole run and is never reset, so a test compares it with the value it read at
    // its own start.
    int _reparses = 0;

    QString dataDir() const { return _home.filePath(QStringLiteral("data")); }
    // The backup's presence is what the tests check: it exists while the user's values are still
    // owed to the desktop and is gone once they are back.
    QString backup() const { return dataDir() + QLatin1Char('/') + LinuxSystemProxy::backupFileName; }

    // Puts `script` first on PATH as `gsettings`, calling the real one for everything it lets through.
    std::unique_ptr<ScopedEnv> wrapGSettings(const QByteArray &script)
    {
        // The script runs before the real tool: it fails a call by exiting, and whatever gets past
        // it reaches the `exec`. That uses an absolute path, because looking up plain `gsettings`
        // would find the wrapper again. The wrapper counts only while the returned object lives,
        // so callers must hold on to it; null means the file could not be opened.
        const QString dir = _home.filePath(QStringLiteral("wrapper"));
        QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/gsettings"));
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("#!/bin/sh\n" + script + "\nexec /usr/bin/gsettings \"$@\"\n");
        // Closing flushes the script and ends the write access; Linux refuses to execute a file
        // that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return std::make_unique<ScopedEnv>("PATH",
                                           (dir + QLatin1Char(':') + qEnvironmentVariable("PATH")).toLocal8Bit());
    }

public Q_SLOTS:
    // Qt Test runs private slots as tests, so this one is public. It stays a slot with a QString
    // argument because the D-Bus connection names it by that signature.
    void onReparse(const QString &) { ++_reparses; }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() keeps the tests from running, so a missing tool is reported
        // once, by name, instead of as a string of odd mismatches.
        for (const char *tool : {"gsettings", "kwriteconfig5", "kreadconfig5", "dbus-daemon"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing (scripts/deps.sh test installs it)").arg(tool)));
        QVERIFY(_home.isValid());
        _bus.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY(_bus.waitForStarted());
        QTRY_VERIFY(_bus.canReadLine());
        // The address ends with a newline, which must go before it is used in the environment and
        // for the listener.
        const QByteArray address = _bus.readLine().trimmed();

        const QByteArray home = _home.path().toLocal8Bit();
        _env.push_back(std::make_unique<ScopedEnv>("HOME", home));
        _env.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", home + "/config"));
        // With this backend GSettings stores its values in the plain file under XDG_CONFIG_HOME
        // that stored() reads, rather than in the desktop's own database.
        _env.push_back(std::make_unique<ScopedEnv>("GSETTINGS_BACKEND", "keyfile"));
        // Programs started from here on inherit this address, so signals they send to the session
        // bus arrive where the listener below waits.
        _env.push_back(std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address));
        _env.push_back(std::make_unique<ScopedEnv>("KDE_SESSION_VERSION", std::nullopt));
        // The tools print other letters as "?" in this locale unless the client asks for UTF-8.
        _env.push_back(std::make_unique<ScopedEnv>("LC_ALL", "C"));

        QDBusConnection listener = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("kio"));
        QVERIFY(listener.isConnected());
        // The empty service name accepts the signal from any sender, as it may come from a
        // short-lived connection with no known name.
        QVERIFY(listener.connect(QString(), QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"),
                                 QStringLiteral("reparseSlaveConfiguration"), this, SLOT(onReparse(QString))));
    }

    void cleanupTestCase()
    {
        _bus.kill();
        _bus.waitForFinished();
    }

    void init()
    {
        // A backup left by the previous row would count as an earlier run's and make the next
        // enable() keep or refuse it, so both folders go. The data folder is made again because
        // the tests write into it directly.
        QDir(_home.filePath(QStringLiteral("config"))).removeRecursively();
        QDir(dataDir()).removeRecursively();
        QVERIFY(QDir().mkpath(dataDir()));
    }

    void desktopChoice_data()
    {
        // An empty kind stands for a desktop without a backend, where settingsForDesktop() returns
        // null. Entries such as "ubuntu:GNOME" show that a name within a colon-separated list is
        // enough.
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<QString>("kind");
        QTest::newRow("GNOME") << "GNOME"
                               << "gsettings";
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                        << "gsettings";
        QTest::newRow("Budgie on GNOME") << "Budgie:GNOME"
                                         << "gsettings";
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << "gsettings";
        QTest::newRow("MATE") << "MATE"
                              << "gsettings";
        QTest::newRow("Unity") << "Unity"
                               << "gsettings";
        QTest::newRow("Pantheon") << "Pantheon"
                                  << "gsettings";
        QTest::newRow("KDE Plasma") << "KDE"
                                    << "kde";
        QTest::newRow("Xfce") << "XFCE"
                              << "";
        QTest::newRow("LXQt") << "LXQt"
                              << "";
        QTest::newRow("none") << ""
                              << "";
    }

    void desktopChoice()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(QString, kind);
        const std::shared_ptr<DesktopProxySettings> settings = LinuxSystemProxy::settingsForDesktop(currentDesktop);
        QCOMPARE(settings ? settings->kind() : QString(), kind);
    }

    void connectAndDisconnect_data()
    {
        QTest::addColumn<QString>("desktop");
        // `connected` lists lines that must be present after connecting, not the whole file; the
        // user's unrelated keys may stand beside them.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("bypassLan");
        QTest::addColumn<QStringList>("connected");

        // Port 18109 is the first one passed to enable() and serves http and https; 18108, the
        // second, serves socks.
        const QStringList gnomeConnected{"[system/proxy/http] host='127.0.0.1'",
                                         "[system/proxy/http] port=18109",
                                         "[system/proxy/http] use-authentication=false",
                                         "[system/proxy/https] host='127.0.0.1'",
                                         "[system/proxy/https] port=18109",
                                         "[system/proxy/socks] host='127.0.0.1'",
                                         "[system/proxy/socks] port=18108",
                                         "[system/proxy] mode='manual'"};
        const QStringList kdeConnected{
            "[Proxy Settings] ProxyType=1", "[Proxy Settings] httpProxy=http://127.0.0.1 18109",
            "[Proxy Settings] httpsProxy=http://127.0.0.1 18109", "[Proxy Settings] socksProxy=socks://127.0.0.1 18108",
            "[Proxy Settings] ReversedException=false"};

        // With nothing stored beforehand, disconnecting must leave no lines at all. Writing the
        // default values back would not pass, since stored() would show them.
        QTest::newRow("GNOME, nothing set")
            << gnome << Setup{} << true
            << (gnomeConnected +
                QStringList{"[system/proxy] ignore-hosts=['localhost', '127.0.0.0/8', '::1', '10.0.0.0/8', "
                            "'172.16.0.0/12', '192.168.0.0/16']"});
        // The values are picked to be hard to carry through a backup: both kinds of quotes in one
        // string, a typed empty list, a letter outside ASCII. The autoconfig-url key is part of
        // the snapshot too. Without the LAN bypass the ignore list holds only the three loopback
        // entries.
        QTest::newRow("GNOME, the user's own proxy")
            << gnome
            << Setup{{"org.gnome.system.proxy mode", "'manual'"},
                     {"org.gnome.system.proxy ignore-hosts", "@as []"},
                     {"org.gnome.system.proxy.http host", "\"it's \\\"corp\\\".example\""},
                     {"org.gnome.system.proxy.http port", "3128"},
                     {"org.gnome.system.proxy.http use-authentication", "true"},
                     {"org.gnome.system.proxy.socks host", "'sócks.example'"},
                     {"org.gnome.system.proxy autoconfig-url", "'http://wpad.example/p.pac'"}}
            << false
            << (gnomeConnected + QStringList{"[system/proxy] ignore-hosts=['localhost', '127.0.0.0/8', '::1']"});
        QTest::newRow("KDE, nothing set")
            << kde << Setup{} << false
            << (kdeConnected + QStringList{"[Proxy Settings] NoProxyFor=localhost,127.0.0.0/8,::1"});
        // Covers a value starting with a dash, letters outside ASCII, a key with spaces, and an
        // empty NoProxyFor, which has a line in the file and so must not come back as unset.
        QTest::newRow("KDE, the user's own settings")
            << kde
            << Setup{{"ProxyType", "2"},
                     {"Proxy Config Script", "http://wpad.example/p.pac"},
                     {"httpProxy", "-x http://ünïcode.example 8080"},
                     {"NoProxyFor", ""},
                     {"ReversedException", "true"}}
            << true
            << (kdeConnected +
                QStringList{"[Proxy Settings] NoProxyFor=localhost,127.0.0.0/8,::1,10.0.0.0/8,172.16.0.0/12,"
                            "192.168.0.0/16"});
    }

    // Connecting points the desktop at the core, connecting again keeps the first backup, and
    // disconnecting leaves exactly what the user had, values never set staying unset.
    void connectAndDisconnect()
    {
        QFETCH(QString, desktop);
        QFETCH(Setup, setup);
        QFETCH(bool, bypassLan);
        QFETCH(QStringList, connected);
        applySetup(desktop, setup);
        const QStringList before = stored(desktop);
        LinuxSystemProxy proxy(LinuxSystemProxy::settingsForDesktop(desktop));
        const int reparses = _reparses;

        runTask(proxy.enable(dataDir(), 18109, 18108, bypassLan));
        const QStringList after = stored(desktop);
        // Checked line by line so that a failure names the missing line and prints everything that
        // was stored.
        for (const QString &line : connected)
            QVERIFY2(after.contains(line),
                     qPrintable(line + QStringLiteral(" not in ") + after.join(QLatin1Char('\n'))));
        const QByteArray firstBackup = readFile(backup());
        QVERIFY(!firstBackup.isEmpty());
        // By now the desktop holds the core's values, so a fresh backup would save those and lose
        // the user's. Flipping bypassLan makes this a real change of settings rather than a
        // repeat.
        runTask(proxy.enable(dataDir(), 18109, 18108, !bypassLan));
        QCOMPARE(readFile(backup()), firstBackup);

        runTask(proxy.restore(dataDir()));
        QCOMPARE(stored(desktop), before);
        QVERIFY(!QFile::exists(backup()));
        // The signals are delivered through the event loop, hence the polling. A row that starts
        // with the counter at 3 waits for 6.
        if (desktop == kde)
            QTRY_COMPARE(_reparses, reparses + 3); // two connects and the disconnect
    }

    void refusals_data()
    {
        // The message column is a regular expression anchored at both ends; ".*" stands for the
        // temporary folder's path, which differs from run to run.
        QTest::addColumn<QByteArray>("backupText");
        QTest::addColumn<bool>("folderIsAFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup cannot be written")
            << QByteArray() << true
            << "^Your proxy settings could not be saved, so they were not changed: Cannot write .*proxy_backup.json$";
        // The JSON breaks off after its first key, so there are no values in it to put back.
        QTest::newRow("backup cannot be read")
            << QByteArray("{\"desktop\":") << false
            << "^The proxy settings saved in .*proxy_backup.json cannot be read, so the system proxy was not changed: "
               "proxy_backup.json is not a proxy backup$";
        // This backup is well formed but names kde, while the test connects through the GNOME
        // settings.
        QTest::newRow("backup of another desktop not put back")
            << QByteArray(R"({"desktop":"kde","values":{"ProxyType":"2"}})") << false
            << "^The proxy settings saved by an earlier run could not be put back yet, so the system proxy was not "
               "changed. Sign in to the desktop they came from \\(kde\\) and disconnect there.$";
    }

    // Whatever keeps the user's values from being saved safely leaves the desktop as it was.
    void refusals()
    {
        QFETCH(QByteArray, backupText);
        QFETCH(bool, folderIsAFile);
        QFETCH(QString, message);
        // A stored value that differs from what connecting writes makes the snapshot non-empty, so
        // any stray change shows.
        applySetup(gnome, {{"org.gnome.system.proxy mode", "'auto'"}});
        const QStringList before = stored(gnome);
        QString folder = dataDir();
        // A regular file in place of the folder makes creating the backup inside it impossible,
        // whatever rights the test runs with.
        if (folderIsAFile) {
            folder = _home.filePath(QStringLiteral("data/file"));
            writeFile(folder, "not a folder");
        }
        if (!backupText.isEmpty())
            writeFile(backup(), backupText);

        LinuxSystemProxy proxy(std::make_shared<GSettingsProxySettings>());
        QString failure;
        // If enable() does not throw, `failure` stays empty and matches none of the patterns, so a
        // missing refusal fails the test too.
        try {
            runTask(proxy.enable(folder, 18109, 18108, true));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(QRegularExpression(message).match(failure).hasMatch(), qPrintable(failure));
        QCOMPARE(stored(gnome), before);
        // The refused backup may be the only copy of the user's values, so it has to survive byte
        // for byte.
        if (!backupText.isEmpty())
            QCOMPARE(readFile(backup()), backupText);
    }

    // A tool that fails half-way through connecting: what was changed is put back, and the start
    // fails with the tool's reason.
    void failedChangeIsUndone()
    {
        applySetup(gnome, {{"org.gnome.system.proxy.http host", "'proxy.corp.example'"}});
        const QStringList before = stored(gnome);
        // Only the `set` of the socks port fails. The other calls reach the real tool, so some
        // keys can already be changed by then, and the undo can work with the wrapper still on
        // PATH.
        const auto path = wrapGSettings(
            R"([ "$1 $2 $3" = "set org.gnome.system.proxy.socks port" ] && { echo "key is locked" >&2; exit 1; })");
        QVERIFY(path);

        LinuxSystemProxy proxy(std::make_shared<GSettingsProxySettings>());
        QString failure;
        try {
            runTask(proxy.enable(dataDir(), 18109, 18108, true));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        QCOMPARE(failure, QStringLiteral("The system proxy could not be changed: gsettings could not change "
                                         "org.gnome.system.proxy.socks port: key is locked"));
        QCOMPARE(stored(gnome), before);
        // With the user's values back in place nothing is owed, and a leftover backup would be
        // taken for an unfinished restore.
        QVERIFY(!QFile::exists(backup()));
    }

    // A restore that fails keeps the backup, and the next attempt puts everything back.
    void failedRestoreKeepsTheBackup()
    {
        applySetup(gnome, {{"org.gnome.system.proxy mode", "'auto'"}});
        const QStringList before = stored(gnome);
        LinuxSystemProxy proxy(std::make_shared<GSettingsProxySettings>());
        runTask(proxy.enable(dataDir(), 18109, 18108, true));
        {
            // Values the user never set are put back with `reset`, which the wrapper refuses. Only
            // the mode was set here, so ignore-hosts is one of the keys that need it. The inner
            // block ends the wrapper's life, and the later attempt finds the real tool on PATH
            // again.
            const auto path = wrapGSettings(R"([ "$1" = "reset" ] && { echo "no access" >&2; exit 1; })");
            QVERIFY(path);
            // This has to come before the call that warns. It also makes the test fail if the
            // warning never appears.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Proxy restore failed: gsettings could not change "
                                                                   "org.gnome.system.proxy ignore-hosts: no access$")));
            // No exception is caught here: a failed restore is expected to log its reason and
            // return normally.
            runTask(proxy.restore(dataDir()));
        }
        QVERIFY(QFile::exists(backup()));
        // Shows that the failed attempt really left something undone, so the equality after the
        // second attempt means something.
        QVERIFY(stored(gnome) != before);

        runTask(proxy.restoreIfStale(dataDir()));
        QCOMPARE(stored(gnome), before);
        QVERIFY(!QFile::exists(backup()));
    }

    void killedClientIsRestoredAtNextStart_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("nextDesktop");
        // "%1" is filled with the client's second port, the one its HTTP proxy listens on.
        QTest::addColumn<QString>("connectedLine");
        QTest::newRow("GNOME") << gnome << Setup{{"org.gnome.system.proxy.http host", "'proxy.corp.example'"}} << gnome
                               << "[system/proxy/http] port=%1";
        QTest::newRow("KDE") << kde << Setup{{"ProxyType", "0"}} << kde
                             << "[Proxy Settings] httpProxy=http://127.0.0.1 %1";
        // XFCE has no backend of its own, as desktopChoice_data() shows, so the current session's
        // settings cannot be what puts the KDE values back.
        QTest::newRow("KDE, next session on another desktop")
            << kde << Setup{{"httpProxy", "http://proxy.corp.example 3128"}} << "XFCE"
            << "[Proxy Settings] httpProxy=http://127.0.0.1 %1";
    }

    // A client killed outright while connected: the next start-up puts the user's values back.
    void killedClientIsRestoredAtNextStart()
    {
        QFETCH(QString, desktop);
        QFETCH(Setup, setup);
        QFETCH(QString, nextDesktop);
        QFETCH(QString, connectedLine);
        applySetup(desktop, setup);
        const QStringList before = stored(desktop);
        FakeCore core;
        const QList<quint16> ports = freePorts(3);

        // The client needs a process of its own, because only there can it be killed without any
        // of its clean-up running. The desktop name is set for that process alone; the test's own
        // environment gets the next session's name later.
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(qEnvironmentVariable("ORVIK_TEST_SUPPORT_BIN") + QStringLiteral("/engine_client"),
                     {FakeCore::folder(), dataDir(), QString::number(ports[0]), QString::number(ports[1]),
                      QString::number(ports[2]), QStringLiteral("desktop")});
        QVERIFY(client.waitForStarted());
        // A failed check returns from the test early, and this keeps the client from outliving it.
        // Declared after `client`, it runs before that object is destroyed.
        const auto cleanUp = qScopeGuard([&client] {
            client.kill();
            client.waitForFinished();
        });
        QByteArray said;
        // Each read empties the pipe, so the output is collected: "connected" may arrive in two
        // pieces. The loop also ends when the client exits, which avoids waiting out the 20
        // seconds; the next check tells the two endings apart.
        QTRY_VERIFY_WITH_TIMEOUT((said += client.readAllStandardOutput(), said.contains("connected")) ||
                                     client.state() != QProcess::Running,
                                 20'000);
        QVERIFY(said.contains("connected"));
        // Without this, a client that never touched the desktop would pass the final comparison as
        // well.
        QVERIFY2(stored(desktop).contains(connectedLine.arg(ports[1])),
                 qPrintable(stored(desktop).join(QLatin1Char('\n'))));

        // SIGKILL cannot be caught, so the client gets no chance to restore anything and the
        // backup stays behind.
        QCOMPARE(::kill(pid_t(client.processId()), SIGKILL), 0);
        // The client must be gone before the next engine starts on the same data folder.
        QVERIFY(client.waitForFinished(5000));

        // Set before the engine and its system proxy are created, so they start up in the next
        // session's desktop.
        const ScopedEnv next("XDG_CURRENT_DESKTOP", nextDesktop.toLocal8Bit());
        DesktopEngine engine(fastEngineOptions(FakeCore::folder(), dataDir(), SystemProxy::forPlatform()));
        // No connect or restore is asked for: init() alone must find the backup in the data folder
        // and put the values back.
        QVERIFY(runTask(engine.init()));
        QCOMPARE(stored(desktop), before);
        QVERIFY(!QFile::exists(backup()));
    }
};

// No window is needed, but the bus signals, QProcess and QTRY checks need the event loop of a core
// application.
QTEST_GUILESS_MAIN(TestLinuxSystemProxy)
#include "tst_linux_system_proxy.moc"
