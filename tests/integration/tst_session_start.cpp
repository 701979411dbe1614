// Starting the client at sign-in: the autostart entry in a temporary XDG config folder (written,
// read back, removed; the program's path quoted so that a desktop reads it back whole), the Run
// value through the fake `reg`.

#include "fake_windows_tools.h"
#include "platform/session_start.h"
#include "platform/windows_system_proxy.h"
#include "test_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Mechanism = SessionStart::Mechanism;

// The Exec key's value split into arguments the way a desktop reads it: the string's escapes
// first, then the quoting, then "%%" as a percent sign.
QStringList readExec(const QString &value)
{
    // This first pass undoes only the string escapes, so that the quoting is read from clean text.
    // Of the four backslashes in the "backslash" row two are left here, and the second pass turns
    // those two into one. A backslash at the very end has nothing to escape and is kept as it is.
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s')   ? QStringLiteral(" ")
                    : next == QLatin1Char('n') ? QStringLiteral("\n")
                    : next == QLatin1Char('t') ? QStringLiteral("\t")
                    : next == QLatin1Char('r') ? QStringLiteral("\r")
                                               : QString(next);
        } else {
            text += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Remembers that a quote was seen, so that an empty pair of quotes still counts as an argument
    // although `current` is empty.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Backslashes escape only inside quotes. This case has to come before the one for the
        // quote, or an escaped quote would close the argument early.
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == QLatin1Char(' ')) {
            // Several spaces in a row leave nothing collected, so they add no empty arguments.
            if (any || !current.isEmpty())
                arguments.append(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no space after it to finish it, so it is added here.
    if (any || !current.isEmpty())
        arguments.append(current);
    // Percent signs are undone last, on the finished arguments: "100%%u" becomes "100%u". Field
    // codes are not expanded, so a single percent sign would stay in the argument and show up in
    // the comparison.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Gives the raw value of the first Exec line, still escaped and ready for readExec(), or a null
// string when the entry has no such line.
QString execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// What the fake registry holds in the Run value, as `reg query` prints it; empty when missing.
QString runValue()
{
    QProcess reg;
    reg.start(QStringLiteral("reg"),
              {QStringLiteral("query"), SessionStart::runKey, QStringLiteral("/v"), SessionStart::runValueName});
    // A `reg` that does not start, runs longer than ten seconds or exits with an error gives the
    // empty string.
    if (!reg.waitForFinished(10000) || reg.exitCode() != 0)
        return {};
    const auto value = WindowsSystemProxy::parseQueryOutput(QString::fromUtf8(reg.readAllStandardOutput()),
                                                            SessionStart::runValueName);
    // A value of another type comes back as its type in angle brackets, and output that cannot be
    // parsed as "<>". Neither can equal an expected command, and the failed comparison shows what
    // was found instead.
    return value && value->type == QLatin1String("REG_SZ")
               ? value->value
               : QStringLiteral("<%1>").arg(value ? value->type : QString());
}

} // namespace

// The temporary home is shared by all the tests of the class, while the environment is set anew
// for each one. Tests that write an entry therefore rely on init() to start without a config
// folder.
class TestSessionStart : public QObject
{
    Q_OBJECT

    QTemporaryDir _home;
    // Held by pointer because the overrides are made in init() and have to last until cleanup(),
    // beyond the scope of either method.
    std::unique_ptr<ScopedEnv> _config;
    std::unique_ptr<ScopedEnv> _homeEnv;

    QString configDir() const { return QDir(_home.path()).filePath(QStringLiteral("config")); }
    // Spelled out here instead of being asked of SessionStart, so that a changed folder or file
    // name is noticed.
    QString entryFile() const { return QDir(configDir()).filePath(QStringLiteral("autostart/orvikvpn.desktop")); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        QVERIFY(_home.isValid());
        _homeEnv = std::make_unique<ScopedEnv>("HOME", _home.path().toUtf8());
        _config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", configDir().toUtf8());
        // The config folder itself is gone afterwards, so the code under test has to create the
        // whole path when it writes an entry.
        QDir(configDir()).removeRecursively();
    }

    void cleanup()
    {
        // Undone in the reverse order of init(), like nested scopes.
        _config.reset();
        _homeEnv.reset();
    }

    void theEntryIsInTheUsersConfigFolder()
    {
        QCOMPARE(SessionStart::autostartFile(), entryFile());
        // Without XDG_CONFIG_HOME the folder is ~/.config.
        ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
        // HOME still names the temporary folder here, so the fallback is looked for inside it and
        // not in the real home.
        QCOMPARE(SessionStart::autostartFile(),
                 QDir(_home.path()).filePath(QStringLiteral(".config/autostart/orvikvpn.desktop")));
    }

    // An empty `exec` means that the path must be refused. The other rows hold the value as it
    // stands in the file, after two layers of escaping: the quoting of the argument and then the
    // escapes of the string.
    void execQuotesThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/orvikvpn") << QStringLiteral(R"("/usr/bin/orvikvpn")");
        QTest::newRow("spaces") << QStringLiteral("/opt/ORVIK VPN/orvikvpn")
                                << QStringLiteral(R"("/opt/ORVIK VPN/orvikvpn")");
        // Quoting puts one backslash before the dollar sign, and the string escape doubles that
        // backslash, which makes two in the file.
        QTest::newRow("dollar") << QStringLiteral("/home/a$HOME/orvikvpn")
                                << QStringLiteral(R"("/home/a\\$HOME/orvikvpn")");
        QTest::newRow("double quote") << QStringLiteral(R"(/tmp/a"b/orvikvpn)")
                                      << QStringLiteral(R"("/tmp/a\\"b/orvikvpn")");
        QTest::newRow("backquote") << QStringLiteral("/tmp/a`id`/orvikvpn")
                                   << QStringLiteral(R"("/tmp/a\\`id\\`/orvikvpn")");
        // One backslash becomes two by quoting and four by the string escape.
        QTest::newRow("backslash") << QStringLiteral(R"(/tmp/a\b/orvikvpn)")
                                   << QStringLiteral(R"("/tmp/a\\\\b/orvikvpn")");
        // Left single, "%u" would be a field code that the desktop replaces with a URL.
        QTest::newRow("percent") << QStringLiteral("/tmp/100%u/orvikvpn")
                                 << QStringLiteral(R"("/tmp/100%%u/orvikvpn")");
        QTest::newRow("Burmese") << QStringLiteral("/home/မောင်/orvikvpn") << QStringLiteral(R"("/home/မောင်/orvikvpn")");
        // Entries are read line by line, so a raw line break would end the Exec value in the
        // middle of the path.
        QTest::newRow("line break") << QStringLiteral("/tmp/a\nb/orvikvpn") << QString();
        QTest::newRow("tab") << QStringLiteral("/tmp/a\tb/orvikvpn") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void execQuotesThePath()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        // The exact text is checked first and the round trip after it, so a mistake shared by the
        // writer and readExec() still shows up against the literal in the row.
        QCOMPARE(SessionStart::execArgument(program), exec);
        const QByteArray entry = SessionStart::desktopEntry(program);
        if (exec.isEmpty()) {
            QVERIFY(entry.isEmpty());
            return;
        }
        // A desktop reading the entry starts this very program with the session-start argument.
        QCOMPARE(readExec(execLine(entry)), QStringList({program, SessionStart::argument}));
    }

    // An empty `command` marks a path that must be refused. Backslashes inside the path stay
    // single here, unlike in the Exec key.
    void runCommandQuotesThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        QTest::newRow("Program Files") << QStringLiteral(R"(C:\Program Files\ORVIK VPN\orvikvpn.exe)")
                                       << QStringLiteral(
                                              R"("C:\Program Files\ORVIK VPN\orvikvpn.exe" --session-start)");
        QTest::newRow("per user") << QStringLiteral(R"(C:\Users\mg\AppData\Local\ORVIK VPN\orvikvpn.exe)")
                                  << QStringLiteral(
                                         R"("C:\Users\mg\AppData\Local\ORVIK VPN\orvikvpn.exe" --session-start)");
        // A quote inside the path would end the quoted part early.
        QTest::newRow("double quote") << QStringLiteral(R"(C:\a"b\orvikvpn.exe)") << QString();
        // A backslash right before the closing quote would escape it when Windows splits the
        // command line, and the argument would run into the path.
        QTest::newRow("trailing backslash") << QStringLiteral(R"(C:\a\)") << QString();
        QTest::newRow("line break") << QStringLiteral("C:\\a\nb.exe") << QString();
    }

    void runCommandQuotesThePath()
    {
        QFETCH(QString, program);
        QFETCH(QString, command);
        QCOMPARE(SessionStart::runCommand(program), command);
    }

    void autostartEntryIsWrittenAndRemoved()
    {
        // The space and the dollar sign make the written file depend on both the quoting and the
        // escaping.
        const QString program = QStringLiteral("/opt/ORVIK VPN/orvik$vpn");
        const SessionStart start(Mechanism::xdgAutostart, program);
        QVERIFY(!runTask(start.isEnabled()));
        // Removing what is not there is no failure.
        QVERIFY(runTask(start.apply(false)));

        QVERIFY(runTask(start.apply(true)));
        QFile file(entryFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray entry = file.readAll();
        file.close();
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        // Each expected line includes its line break, so a value with something added at its end
        // does not match.
        for (const char *line :
             {"Type=Application\n", "Name=ORVIK VPN\n", "Terminal=false\n", "Icon=com.orvik.orvikvpn\n"})
            QVERIFY2(entry.contains(line), line);
        QCOMPARE(readExec(execLine(entry)), QStringList({program, SessionStart::argument}));
        QVERIFY(runTask(start.isEnabled()));
        // The desktop's own checker finds nothing wrong with it, where it is installed.
        if (const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
            !validate.isEmpty()) {
            QProcess check;
            check.start(validate, {entryFile()});
            QVERIFY(check.waitForFinished(30000));
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }
        // An entry for another program (the client moved) is not this one's, and is rewritten.
        QVERIFY(!runTask(SessionStart(Mechanism::xdgAutostart, QStringLiteral("/usr/bin/orvikvpn")).isEnabled()));

        QVERIFY(runTask(start.apply(false)));
        QVERIFY(!QFile::exists(entryFile()));
        QVERIFY(!runTask(start.isEnabled()));
    }

    // A config folder that cannot be made: the entry fails and nothing claims otherwise.
    void anUnwritableFolderFails()
    {
        QVERIFY(QDir().mkpath(_home.path()));
        // A plain file takes the place of the config folder, so no folder can be made below it.
        // Unlike removed write permission, this also holds when the tests run as root.
        QFile blocker(configDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const SessionStart start(Mechanism::xdgAutostart, QStringLiteral("/usr/bin/orvikvpn"));
        // Has to be announced before the call that logs it. Qt Test also fails the test if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Start at sign-in: cannot create")));
        QVERIFY(!runTask(start.apply(true)));
        QVERIFY(!runTask(start.isEnabled()));
        // init() clears only a folder at this path, so the file would stay and block the tests
        // that follow.
        QFile::remove(configDir());
    }

    void runValueIsAddedAndRemoved()
    {
        FakeWindowsTools tools;
        const QString program = QStringLiteral(R"(C:\Program Files\ORVIK VPN\orvikvpn.exe)");
        const SessionStart start(Mechanism::windowsRunKey, program);
        QVERIFY(!runTask(start.isEnabled()));
        QVERIFY(runTask(start.apply(false)));
        // Nothing was there, so nothing was deleted.
        for (const QStringList &call : tools.calls(QStringLiteral("reg")))
            QVERIFY2(call.value(0) != QLatin1String("delete"), qPrintable(call.join(u' ')));

        // Forgets the calls made so far, so that the first recorded one below is the one made by
        // apply(true).
        tools.clearCalls();
        QVERIFY(runTask(start.apply(true)));
        // value(0) gives an empty list when nothing was called, which fails as a plain mismatch.
        // The "/f" lets `reg` overwrite an existing value without asking, as there is nobody to
        // answer.
        QCOMPARE(
            tools.calls(QStringLiteral("reg")).value(0),
            QStringList({QStringLiteral("add"), SessionStart::runKey, QStringLiteral("/v"), QStringLiteral("OrvikVPN"),
                         QStringLiteral("/t"), QStringLiteral("REG_SZ"), QStringLiteral("/d"),
                         QStringLiteral(R"("C:\Program Files\ORVIK VPN\orvikvpn.exe" --session-start)"),
                         QStringLiteral("/f")}));
        QCOMPARE(runValue(), SessionStart::runCommand(program));
        QVERIFY(runTask(start.isEnabled()));
        // The proxy's key is untouched.
        QVERIFY(tools.internetSettings().isEmpty());

        QVERIFY(runTask(start.apply(false)));
        QCOMPARE(runValue(), QString());
        QVERIFY(!runTask(start.isEnabled()));
    }

    void aPathTheRunKeyCannotHoldFails()
    {
        FakeWindowsTools tools;
        const SessionStart start(Mechanism::windowsRunKey, QStringLiteral(R"(C:\a"b\orvikvpn.exe)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written in the Run key")));
        QVERIFY(!runTask(start.apply(true)));
        // The path has to be refused before any tool is started, so not even a query may be
        // recorded.
        QVERIFY(tools.calls(QStringLiteral("reg")).isEmpty());
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSessionStart)
#include "tst_session_start.moc"
