// DesktopEngine with the fake core and the fake Windows tools: start-up clean-up, starting and
// stopping the core, failures, the core ending on its own, ports already taken, two copies of the
// client on one data folder, and a client killed while its core starts or runs. Every engine
// runs on free ports, so this runs beside other tests.

#include "engine/desktop_engine.h"
#include "engine_options.h"
#include "fake_core.h"
#include "fake_windows_tools.h"
#include "platform/windows_system_proxy.h"
#include "test_files.h"
#include "test_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using Values = FakeWindowsTools::Values;

// Lets the enum be a test data column: addColumn() and QFETCH in startFailures need it known to
// the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FakeCore::Mode)

namespace {

// A minimal document. What reaches config.json is the result of _prepare() on it, not this text.
const QString document = QStringLiteral(R"({"outbounds":[{"tag":"proxy","protocol":"freedom"}]})");

// The user's settings before any test. They have an AutoConfigURL and no ProxyOverride, the
// reverse of what connecting sets, so a correct restore must both bring back a value and delete
// one.
const Values userSettings{
    {QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}},
    {QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("proxy.corp.example:8080")}},
    {QStringLiteral("AutoConfigURL"), {QStringLiteral("REG_SZ"), QStringLiteral("http://wpad.example/p.pac")}}};

// Signal 0 delivers nothing and only asks whether the process exists; an error other than ESRCH,
// such as EPERM, still means it does. The pid > 0 guard matters because kill() takes 0 and
// negative numbers as process groups, and corePid() yields 0 when the file holds no number. An
// ended child that nobody has waited for still counts as existing, so the checks after stop() also
// require it to be reaped.
bool processExists(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Runs start() and returns its failure text, or nullopt when it succeeded.
std::optional<QString> startFailure(DesktopEngine &engine, bool bypassLan = true)
{
    try {
        runTask(engine.start(document, bypassLan));
        return std::nullopt;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// One test's world: fake tools on PATH, a fake core, a private data folder and an engine over them.
struct Rig
{
    // Members are destroyed in reverse order, so the engine goes first, while its data folder, the
    // fake core and the fake tools are still there.
    FakeWindowsTools tools;
    FakeCore core;
    QTemporaryDir data;
    std::unique_ptr<DesktopEngine> engine;
    // Number of onExit calls. It should rise only when the core ends without being asked to.
    int exits = 0;

    explicit Rig(QString coreDir = FakeCore::folder())
    {
        // The user's values must be in place before the engine runs, since they are what a backup
        // captures and what the tests compare with at the end.
        tools.setInternetSettings(userSettings);
        engine = std::make_unique<DesktopEngine>(
            fastEngineOptions(coreDir, data.path(), std::make_shared<WindowsSystemProxy>()));
        engine->onExit = [this] { ++exits; };
    }
    // Runs also when a failed check returns early from a test. The engine may be gone already, as
    // secondCopyLeavesTheFirstAlone() resets it.
    ~Rig()
    {
        // Nothing started here may outlive the test.
        if (engine)
            runTask(engine->stop());
    }
    QString file(const char *name) const { return data.filePath(QString::fromLatin1(name)); }
    QString proxyServer() const { return QStringLiteral("127.0.0.1:%1").arg(engine->options().httpPort); }
    // The pid as the engine recorded it, or 0 when the text is not a number. Read it while
    // connected, because stop() removes the file.
    qint64 corePid() const { return readFile(file("xray.pid")).toLongLong(); }
    // Counts launches with a configuration only. init() also runs the core, with "version", and
    // that must not be counted.
    int runCalls() const
    {
        int n = 0;
        // The comparison adds 0 or 1, and value(0) gives an empty string when a call had no
        // arguments.
        for (const FakeCore::Call &call : core.calls())
            n += call.args.value(0) == QLatin1String("run");
        return n;
    }
};

} // namespace

// Each test builds its own Rig, normally calls init() and start(), and then compares what the
// engine reports with what it left outside: the recorded core calls, the files in the data folder
// and the registry values held by the fake tools. Ending with userSettings intact is the rule
// nearly every test comes back to.
class TestDesktopEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initReadsTheVersion_data();
    void initReadsTheVersion();
    void initWithoutCore();
    void initAfterACrash_data();
    void initAfterACrash();
    void startAndStop();
    void startFailures_data();
    void startFailures();
    void startWhileRunningRestartsCleanly();
    void coreEndingOnItsOwn_data();
    void coreEndingOnItsOwn();
    void stopKillsACoreThatIgnoresTermination();
    void stopWhileIdleCleansUp();
    void portTakenRefusesToStart_data();
    void portTakenRefusesToStart();
    void secondCopyLeavesTheFirstAlone();
    void killedClientLeavesNoCore_data();
    void killedClientLeavesNoCore();
};

void TestDesktopEngine::initReadsTheVersion_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("version");
    QTest::newRow("current core") << QByteArray(
                                         "Xray 26.6.1 (Xray, Penetrates Everything.) 9f96d16 (go1.26.3 windows/amd64)")
                                  << "26.6.1";
    // The carriage return is what remains of a Windows line end once the line feed is taken off;
    // it must not reach the version.
    QTest::newRow("Windows line end") << QByteArray("Xray 1.8.24 (Xray, Penetrates Everything.)\r") << "1.8.24";
    // For Xray only the number is kept, but here the name stays, so that "4.34.0" is not taken for
    // an Xray version.
    QTest::newRow("v2ray behind an adapter: its name and number")
        << QByteArray("  Adapter over V2Ray 4.34.0 (Debian)  ") << "V2Ray 4.34.0";
    // With neither known name in the line only the outer blanks are removed.
    QTest::newRow("another core: the whole line") << QByteArray("  Some core 2 (Debian)  ") << "Some core 2 (Debian)";
}

void TestDesktopEngine::initReadsTheVersion()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, version);
    Rig rig;
    rig.core.setVersionLine(line);
    QVERIFY(runTask(rig.engine->init()));
    QCOMPARE(rig.engine->version, version);
    QCOMPARE(rig.engine->xrayPath(), std::optional<QString>(FakeCore::executable()));
    // The version comes from running the core, and that is the first thing init() runs it for.
    QCOMPARE(rig.core.calls().first().args, QStringList{QStringLiteral("version")});
}

void TestDesktopEngine::initWithoutCore()
{
    QTemporaryDir empty;
    Rig rig(empty.path());
    // init() reports a missing core by returning false; the text for the user comes only from the
    // start() that follows.
    QVERIFY(!runTask(rig.engine->init()));
    QCOMPARE(rig.engine->version, QString());
    const std::optional<QString> failure = startFailure(*rig.engine);
    QCOMPARE(failure,
             std::optional<QString>(QStringLiteral("xray.exe not found. Run tools\\fetch_xray.ps1 and rebuild.")));
}

void TestDesktopEngine::initAfterACrash_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("pidText");
    QTest::addColumn<bool>("killed");
    // %1 becomes the real process id in the test. The trailing line end shows that the reader must
    // accept more than bare digits.
    QTest::newRow("our core left running") << FakeCore::executable() << QByteArray("%1\r\n") << true;
    // After a crash and a reboot the id may have gone to another program.
    QTest::newRow("another program with that id") << QStringLiteral("sleep") << QByteArray("%1") << false;
    // An empty program starts no process, and this text has no %1 to replace. The rest of the
    // clean-up must still happen.
    QTest::newRow("no number in the file") << QString() << QByteArray("twelve") << false;
}

// The client died while connected: its core, xray.pid and the proxy backup stayed behind.
void TestDesktopEngine::initAfterACrash()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, pidText);
    QFETCH(bool, killed);
    Rig rig;
    // A separate object stands in for the dead client, so init() can learn of the change only from
    // the backup file and the registry values.
    runTask(WindowsSystemProxy().enable(rig.data.path(), rig.engine->options().httpPort,
                                        rig.engine->options().socksPort, true));
    // Makes sure the settings really changed; otherwise the comparison after init() would pass
    // without any restore.
    QVERIFY(rig.tools.internetSettings() != userSettings);

    rig.core.setMode(FakeCore::Mode::silent);
    // The stale core below is given this path, so the file must exist before it starts.
    writeFile(rig.file("config.json"), document.toUtf8());
    QProcess stale;
    if (!program.isEmpty()) {
        if (program == QLatin1String("sleep"))
            stale.start(program, {QStringLiteral("30")});
        else
            stale.start(program, {QStringLiteral("run"), QStringLiteral("-config"), rig.file("config.json")});
        QVERIFY(stale.waitForStarted());
        // An interpreted core is only recognisable once the interpreter runs it.
        QTRY_VERIFY(program == QLatin1String("sleep") || !rig.core.calls().isEmpty());
    }
    // The id is known only after the start, which is why the file is written this late.
    writeFile(rig.file("xray.pid"), QByteArray(pidText).replace("%1", QByteArray::number(stale.processId())));
    // A kill while config.json was being replaced leaves its temporary copy, credentials and all.
    writeFile(rig.file("config.json.a1B2c3"), document.toUtf8());
    // Shares the "config.json." prefix with the leftover above, so a clean-up that removed
    // everything with that prefix would fail here.
    writeFile(rig.file("config.json.bak"), "the user's own");

    QVERIFY(runTask(rig.engine->init()));
    QVERIFY(!QFile::exists(rig.file("config.json.a1B2c3")));
    QVERIFY(QFile::exists(rig.file("config.json.bak")));
    QVERIFY(!QFile::exists(rig.file("xray.pid")));
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QVERIFY(!QFile::exists(rig.file("proxy_backup.json")));
    if (!program.isEmpty()) {
        // waitForFinished() is false for a process that already ended during init().
        QCOMPARE(stale.state() == QProcess::NotRunning || stale.waitForFinished(killed ? 5000 : 300), killed);
        // The sleeping program is meant to survive init(), so the test ends it itself. For a core
        // that has already ended this does nothing.
        stale.kill();
        stale.waitForFinished();
    }
}

void TestDesktopEngine::startAndStop()
{
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    QCOMPARE(rig.engine->duration(), QStringLiteral("00:00:00"));
    // Without the LAN bypass the override list is just "<local>", which keeps the exact comparison
    // below short.
    QCOMPARE(startFailure(*rig.engine, false), std::nullopt);

    QVERIFY(rig.engine->isRunning());
    // Allows up to nine seconds, so a slow machine does not fail the test.
    QVERIFY(QRegularExpression(QStringLiteral("^00:00:0\\d$")).match(rig.engine->duration()).hasMatch());
    // The whole set is compared, so this also proves that the user's AutoConfigURL is gone while
    // connected.
    const Values connected{{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}},
                           {QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), rig.proxyServer()}},
                           {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), QStringLiteral("<local>")}}};
    QCOMPARE(rig.tools.internetSettings(), connected);

    // The core runs from its own folder with the full path of the written document.
    const QString config = rig.file("config.json");
    const DesktopEngine::Options &options = rig.engine->options();
    // The expected text comes from the same _prepare(), so this checks that the result is written
    // unchanged with the engine's three ports, not what _prepare() itself does.
    QCOMPARE(readFile(config),
             DesktopEngine::_prepare(document, options.socksPort, options.httpPort, options.apiPort).toUtf8());
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The file may hold credentials, so not one group or other bit may be set.
    QCOMPARE(QFile::permissions(config) & others, QFile::Permissions());
    const FakeCore::Call run = rig.core.calls().last();
    QCOMPARE(run.args, (QStringList{QStringLiteral("run"), QStringLiteral("-config"), config}));
    QCOMPARE(run.cwd, FakeCore::folder());
    // The file must name the core process itself, as a later init() decides by this number what to
    // kill.
    QCOMPARE(rig.corePid(), run.pid);
    QVERIFY(processExists(run.pid));

    runTask(rig.engine->stop());
    QVERIFY(!rig.engine->isRunning());
    QVERIFY(!processExists(run.pid));
    QCOMPARE(rig.engine->duration(), QStringLiteral("00:00:00"));
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QVERIFY(!QFile::exists(rig.file("xray.pid")));
    QVERIFY(!QFile::exists(rig.file("proxy_backup.json")));
    // Unlike xray.pid and the proxy backup, the document stays after a stop.
    QVERIFY(QFile::exists(config));
    // A stop that was asked for is not reported through onExit.
    QCOMPARE(rig.exits, 0);
}

void TestDesktopEngine::startFailures_data()
{
    QTest::addColumn<FakeCore::Mode>("mode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<QString>("message");

    QTest::newRow("one error line, then exit")
        << FakeCore::Mode::exit << QByteArray("Failed to start: main: failed to load config files\n") << QByteArray()
        << "Failed to start: main: failed to load config files";
    QTest::newRow("standard error counts too")
        << FakeCore::Mode::exit << QByteArray() << QByteArray("listen tcp 127.0.0.1:10809: bind: permission denied\n")
        << "listen tcp 127.0.0.1:10809: bind: permission denied";
    // Carriage returns stay on the lines; lines of only a carriage return are not text.
    QTest::newRow("Windows line ends, six lines at most")
        << FakeCore::Mode::exit << QByteArray("a\r\n\r\nb\r\nc\r\n  \r\nd\r\ne\r\nf\r\ng\r\n") << QByteArray()
        << "a\r\nb\r\nc\r\nd\r\ne\r\nf\r";
    QByteArray many;
    for (int i = 1; i <= 100; ++i)
        many += "line " + QByteArray::number(i) + "\n";
    // Only the last 40 pieces are kept (the text after the final line end is the 40th).
    QTest::newRow("only the last lines are kept")
        << FakeCore::Mode::exit << many << QByteArray() << "line 62\nline 63\nline 64\nline 65\nline 66\nline 67";
    QTest::newRow("exit without a word") << FakeCore::Mode::exit << QByteArray() << QByteArray()
                                         << "Core did not start";
    // The core stays alive but its ports never open, so start() has to give up by itself and end
    // the process.
    QTest::newRow("silent, never listening")
        << FakeCore::Mode::silent << QByteArray() << QByteArray() << "Core did not start";
}

void TestDesktopEngine::startFailures()
{
    QFETCH(FakeCore::Mode, mode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errorOutput);
    QFETCH(QString, message);

    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    // Set after init(), so that only start() meets the failing core.
    rig.core.setMode(mode);
    rig.core.setOutput(output);
    rig.core.setErrorOutput(errorOutput);
    // Drops the calls made so far, so the empty "reg" list at the end speaks for start() alone.
    rig.tools.clearCalls();

    QCOMPARE(startFailure(*rig.engine), std::optional<QString>(message));
    QVERIFY(rig.engine->coreLog().size() <= 40);
    QVERIFY(!rig.engine->isRunning());
    QVERIFY(!QFile::exists(rig.file("xray.pid")));
    // xray.pid is gone by now, so the id comes from the fake core's own record of its last run.
    const qint64 pid = rig.core.calls().last().pid;
    QVERIFY(!processExists(pid));
    // The system proxy was never touched.
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QVERIFY(rig.tools.calls(QStringLiteral("reg")).isEmpty());
}

void TestDesktopEngine::startWhileRunningRestartsCleanly()
{
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    QCOMPARE(startFailure(*rig.engine), std::nullopt);
    // Must be read before the second start, which overwrites xray.pid.
    const qint64 first = rig.corePid();
    QCOMPARE(startFailure(*rig.engine, false), std::nullopt);
    const qint64 second = rig.corePid();

    QVERIFY(second != first);
    QVERIFY(!processExists(first));
    QVERIFY(processExists(second));
    QCOMPARE(rig.engine->coreLog(), QStringList());
    // The first core's proxy was restored before the new backup was taken, so it holds the user's values.
    const std::optional<Json> backup = json::parse(readFile(rig.file("proxy_backup.json")));
    QVERIFY(backup);
    QCOMPARE(backup->at("ProxyServer").at("value").get<std::string>(), "proxy.corp.example:8080");
    runTask(rig.engine->stop());
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    // Ending the first core as part of a restart does not count as an exit.
    QCOMPARE(rig.exits, 0);
}

void TestDesktopEngine::coreEndingOnItsOwn_data()
{
    QTest::addColumn<bool>("killedFromOutside");
    QTest::newRow("exits by itself") << false;
    QTest::newRow("killed from outside") << true;
}

void TestDesktopEngine::coreEndingOnItsOwn()
{
    QFETCH(bool, killedFromOutside);
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    // Long enough for start() to succeed first. A core that ended sooner would make start() fail
    // instead of reporting an exit later.
    if (!killedFromOutside)
        rig.core.setExitAfterMs(1500);
    QCOMPARE(startFailure(*rig.engine), std::nullopt);
    const qint64 pid = rig.corePid();
    if (killedFromOutside)
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);

    // QTRY keeps the event loop running, which the engine needs to notice the end of the process.
    // The proxy checks below retry too, because the restore may finish after onExit is called.
    QTRY_COMPARE(rig.exits, 1);
    QVERIFY(!rig.engine->isRunning());
    QTRY_COMPARE(rig.tools.internetSettings(), userSettings);
    QTRY_VERIFY(!QFile::exists(rig.file("proxy_backup.json")));
    // A later stop is a plain stop: no second exit report, not even from events still queued.
    runTask(rig.engine->stop());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(rig.exits, 1);
}

void TestDesktopEngine::stopKillsACoreThatIgnoresTermination()
{
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    // Asking politely is not enough for this core, so stop() must go on to kill it and still
    // complete the normal clean-up.
    rig.core.setIgnoreTerminate(true);
    QCOMPARE(startFailure(*rig.engine), std::nullopt);
    const qint64 pid = rig.corePid();
    runTask(rig.engine->stop());
    QVERIFY(!processExists(pid));
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QCOMPARE(rig.exits, 0);
}

void TestDesktopEngine::stopWhileIdleCleansUp()
{
    Rig rig;
    writeFile(rig.file("xray.pid"), "12345");
    // A null entry means the value did not exist before connecting. Restoring therefore deletes
    // the ProxyServer and AutoConfigURL that Rig had set and leaves only ProxyEnable.
    writeFile(
        rig.file("proxy_backup.json"),
        R"({"ProxyEnable":{"type":"REG_DWORD","value":"0x0"},"ProxyServer":null,"ProxyOverride":null,"AutoConfigURL":null})");
    // Neither init() nor start() has run: stop() must work from the files alone.
    runTask(rig.engine->stop());
    QVERIFY(!QFile::exists(rig.file("xray.pid")));
    QVERIFY(!QFile::exists(rig.file("proxy_backup.json")));
    QCOMPARE(rig.tools.internetSettings(),
             (Values{{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}}}));
}

void TestDesktopEngine::portTakenRefusesToStart_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("SOCKS") << 0;
    QTest::newRow("HTTP") << 1;
    QTest::newRow("statistics API") << 2;
}

// Checked before the core starts, so the fake core stands for any core here.
void TestDesktopEngine::portTakenRefusesToStart()
{
    QFETCH(int, which);
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    const DesktopEngine::Options &options = rig.engine->options();
    // The list order must match the row numbers: 0 SOCKS, 1 HTTP, 2 statistics API.
    const quint16 port = QList<quint16>{options.socksPort, options.httpPort, options.apiPort}[which];
    QTcpServer other;
    // The port is taken after init() and stays taken to the end of the test, so start() is the
    // step that must notice it.
    QVERIFY2(other.listen(QHostAddress::LocalHost, port), qPrintable(other.errorString()));

    const std::optional<QString> failure = startFailure(*rig.engine);
    QCOMPARE(failure, std::optional<QString>(QStringLiteral("Port %1 on 127.0.0.1 is already used by another program. "
                                                            "Close that program and try again.")
                                                 .arg(port)));
    // The check comes before the launch, so not even a short-lived core was run.
    QCOMPARE(rig.runCalls(), 0);
    QVERIFY(!rig.engine->isRunning());
    QVERIFY(!QFile::exists(rig.file("xray.pid")));
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QCOMPARE(rig.exits, 0);
}

// Two copies of the client on one data folder: the second never stops, unproxies or cleans up
// after the first, and takes over once the first is gone.
void TestDesktopEngine::secondCopyLeavesTheFirstAlone()
{
    Rig rig;
    QVERIFY(runTask(rig.engine->init()));
    QVERIFY(rig.engine->ownsDataFolder());
    QCOMPARE(startFailure(*rig.engine, false), std::nullopt);
    const qint64 corePid = rig.corePid();
    const Values connected = rig.tools.internetSettings();
    // The pid, the settings and the backup are noted now and compared after the second copy has
    // tried everything.
    const QByteArray backup = readFile(rig.file("proxy_backup.json"));
    QVERIFY(!backup.isEmpty());
    // From here to the check of callLines() only the second copy acts, so any recorded call would
    // be its doing.
    rig.tools.clearCalls();

    DesktopEngine second(
        fastEngineOptions(FakeCore::folder(), rig.data.path(), std::make_shared<WindowsSystemProxy>()));
    int secondExits = 0;
    second.onExit = [&secondExits] { ++secondExits; };
    QVERIFY(runTask(second.init())); // the core is there all the same
    // init() returning true only says that a core was found; who owns the folder is a separate
    // question.
    QVERIFY(!second.ownsDataFolder());
    QCOMPARE(startFailure(second), std::optional<QString>(QString::fromLatin1(DesktopEngine::anotherCopyText)));
    runTask(second.stop()); // as when the second window connects again or closes

    QVERIFY(rig.engine->isRunning());
    QVERIFY(processExists(corePid));
    QCOMPARE(rig.corePid(), corePid);
    QCOMPARE(readFile(rig.file("proxy_backup.json")), backup);
    QCOMPARE(rig.tools.internetSettings(), connected);
    // Stricter than unchanged settings: the second copy may not run a single tool, not even to
    // write back the same values.
    QCOMPARE(rig.tools.callLines(), QStringList());
    QCOMPARE(rig.runCalls(), 1);
    QCOMPARE(rig.exits, 0);

    // The first copy ends: the second now owns the folder and connects.
    runTask(rig.engine->stop());
    // stop() puts the proxy back, and destroying the engine ends the first copy altogether. No
    // other engine may hold the folder when the second one tries again.
    rig.engine.reset();
    // Ownership is taken within this start(), with no new init(), so a refused copy can simply try
    // again.
    QCOMPARE(startFailure(second), std::nullopt);
    QVERIFY(second.ownsDataFolder());
    QCOMPARE(rig.tools.internetSettings().value(QStringLiteral("ProxyServer")).data,
             QStringLiteral("127.0.0.1:%1").arg(second.options().httpPort));
    // Rig's destructor knows only its own engine, so this one has to be stopped by hand.
    runTask(second.stop());
    QCOMPARE(rig.tools.internetSettings(), userSettings);
    QCOMPARE(secondExits, 0);
}

void TestDesktopEngine::killedClientLeavesNoCore_data()
{
    QTest::addColumn<bool>("connected");
    // The core has just been started: xray.pid may not be written yet.
    QTest::newRow("killed while the core starts") << false;
    QTest::newRow("killed while connected") << true;
}

// A client killed outright: its core dies with it, and the next start-up takes over the lock the
// dead client left and puts the user's proxy back.
void TestDesktopEngine::killedClientLeavesNoCore()
{
    QFETCH(bool, connected);
    // There is no Rig here, because the engine must live in another process that can be killed
    // without taking the test with it.
    FakeWindowsTools tools;
    tools.setInternetSettings(userSettings);
    FakeCore core;
    if (!connected)
        core.setMode(FakeCore::Mode::silent); // never ready: the client stays in its start
    QTemporaryDir data;
    // Chosen here and handed to the client, so the test knows that ports[1] is the HTTP port to
    // look for in the proxy settings.
    const QList<quint16> ports = freePorts(3);

    QProcess client;
    // Passes the client's error output on to the test's own, while standard output stays readable
    // for the word "connected".
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(qEnvironmentVariable("ORVIK_TEST_SUPPORT_BIN") + QStringLiteral("/engine_client"),
                 {FakeCore::folder(), data.path(), QString::number(ports[0]), QString::number(ports[1]),
                  QString::number(ports[2])});
    QVERIFY(client.waitForStarted());
    // Covers the checks that return early and would leave the client running. After a normal end
    // kill() does nothing, and as the guard is declared after the client it runs while that object
    // still exists.
    const auto cleanUp = qScopeGuard([&client] {
        client.kill();
        client.waitForFinished();
    });

    qint64 corePid = 0;
    // Takes the id from the fake core's records, because xray.pid may not be written yet when the
    // client is killed during its start. It returns false until a "run" call shows up, so it can
    // be polled.
    const auto runCall = [&core, &corePid] {
        for (const FakeCore::Call &call : core.calls())
            if (call.args.value(0) == QLatin1String("run"))
                corePid = call.pid;
        return corePid != 0;
    };
    if (connected) {
        QByteArray said;
        // The text may arrive in pieces, so each try appends before it searches. The wait also
        // ends when the client has died, which lets the next check fail at once rather than after
        // 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT((said += client.readAllStandardOutput(), said.contains("connected")) ||
                                     client.state() != QProcess::Running,
                                 20'000);
        QVERIFY(said.contains("connected"));
        QVERIFY(runCall());
        QCOMPARE(tools.internetSettings().value(QStringLiteral("ProxyServer")).data,
                 QStringLiteral("127.0.0.1:%1").arg(ports[1]));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(runCall(), 20'000);
    }
    // Without this, a core that had already ended by itself would let the check after the kill
    // pass for the wrong reason.
    QVERIFY(processExists(corePid));

    // SIGKILL cannot be caught, so none of the client's own clean-up code runs.
    QCOMPARE(::kill(pid_t(client.processId()), SIGKILL), 0);
    QVERIFY(client.waitForFinished(5000));
    // The core's end follows the client's with some delay, so this retries instead of looking
    // once.
    QTRY_VERIFY(!processExists(corePid));

    DesktopEngine next(fastEngineOptions(FakeCore::folder(), data.path(), std::make_shared<WindowsSystemProxy>()));
    QVERIFY(runTask(next.init()));
    QVERIFY(next.ownsDataFolder());
    // When the client was connected this shows the restore. When it was still starting the proxy
    // had not been touched, and init() must leave it so.
    QCOMPARE(tools.internetSettings(), userSettings);
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("xray.pid"))));
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("proxy_backup.json"))));
}

QTEST_GUILESS_MAIN(TestDesktopEngine)
#include "tst_desktop_engine.moc"
