/*
 * Registers, removes and checks one start-at-sign-in entry, by the mechanism given to the
 * constructor. Both apply() and isEnabled() build the entry's text with the same helpers,
 * runCommand() for the Run key and desktopEntry() for the autostart file, so what one writes the
 * other recognises by plain comparison. The helpers return an empty text for a path they cannot
 * express, and apply() then refuses before it changes anything. The Run key is reached by awaiting
 * the `reg` tool; the autostart file is handled directly, without suspending.
 */
#include "platform/session_start.h"

#include "platform/tool_runner.h"
#include "platform/windows_system_proxy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// `reg` normally answers at once; the limit only keeps a hung tool from holding the setting.
constexpr auto regLimit = 30s;

// A line break in a path would end the Exec line early and let the rest of the path be read as
// further lines of the entry.
bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The `reg` command lines, made outside the coroutines (GCC cannot have string literals of Qt's
// kind inside one).
QString regTool()
{
    return QStringLiteral("reg");
}

QStringList regQuery()
{
    return {QStringLiteral("query"), SessionStart::runKey, QStringLiteral("/v"), SessionStart::runValueName};
}

// /f overwrites an existing value without asking; without it `reg` would stop for a confirmation.
QStringList regAdd(const QString &command)
{
    return {QStringLiteral("add"), SessionStart::runKey,     QStringLiteral("/v"), SessionStart::runValueName,
            QStringLiteral("/t"),  QStringLiteral("REG_SZ"), QStringLiteral("/d"), command,
            QStringLiteral("/f")};
}

QStringList regDelete()
{
    return {QStringLiteral("delete"), SessionStart::runKey, QStringLiteral("/v"), SessionStart::runValueName,
            QStringLiteral("/f")};
}

} // namespace

const QString SessionStart::argument = QStringLiteral("--session-start");
// Lookup and removal go by this name, so after a change here entries written under the earlier
// name would no longer be found.
const QString SessionStart::entryFileName = QStringLiteral("orvikvpn.desktop");
const QString SessionStart::runKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString SessionStart::runValueName = QStringLiteral("OrvikVPN");

SessionStart::Mechanism SessionStart::native()
{
#ifdef Q_OS_WIN
    return Mechanism::windowsRunKey;
#else
    return Mechanism::xdgAutostart;
#endif
}

QString SessionStart::autostartFile()
{
    // Qt reads XDG_CONFIG_HOME and falls back to ~/.config, as the autostart rules ask.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("autostart/") + entryFileName);
}

QString SessionStart::execArgument(const QString &program)
{
    if (program.isEmpty() || hasControl(program))
        return {};
    // Inside the quotes a backslash escapes " ` $ and itself; the key's value is a string whose
    // own escapes apply before that, so every backslash is then doubled. A percent sign would start
    // a field code.
    QString quoted;
    // Example: "/opt/a$b" becomes "/opt/a\$b" in this loop and "/opt/a\\$b" after the doubling; a
    // single backslash in the path ends as four. The doubling has to follow the loop, since it
    // must also cover the backslashes added here.
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray SessionStart::desktopEntry(const QString &program)
{
    const QString exec = execArgument(program);
    if (exec.isEmpty())
        return {};
    // Both values go into one arg() call, which does not look for markers in inserted text. With
    // two chained calls, a path holding "%1", escaped to "%%1", would have its "%1" replaced by
    // the argument.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=ORVIK VPN\n"
                                        "Exec=%1 %2\n"
                                        "Icon=com.orvik.orvikvpn\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec, argument);
    return text.toUtf8();
}

QString SessionStart::runCommand(const QString &program)
{
    // A Windows path holds no double quote, so quoting it whole is enough; a trailing backslash
    // would escape the closing quote.
    if (program.isEmpty() || hasControl(program) || program.contains(QLatin1Char('"')) ||
        program.endsWith(QLatin1Char('\\')))
        return {};
    // The quotes keep a path with spaces in one piece: C:\My Apps\a.exe gives "C:\My Apps\a.exe"
    // --session-start.
    return QLatin1Char('"') + program + QStringLiteral("\" ") + argument;
}

SessionStart::SessionStart(Mechanism mechanism, QString program)
    : _mechanism(mechanism),
      _program(program.isEmpty() ? QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) : program)
{}

QCoro::Task<bool> SessionStart::apply(bool enabled) const
{
    if (_mechanism == Mechanism::windowsRunKey) {
        QStringList arguments;
        if (enabled) {
            const QString command = runCommand(_program);
            if (command.isEmpty()) {
                qWarning() << "Start at sign-in: the program's path cannot be written in the Run key:" << _program;
                co_return false;
            }
            arguments = regAdd(command);
        } else {
            // A value that is not there is already what was asked: `reg query` ends with 1 for it.
            const ToolRunner::Result present = co_await ToolRunner::run(regTool(), regQuery(), regLimit);
            // Any other outcome, a query that did not finish included, falls through to the
            // delete, whose own result then decides.
            if (present.finished && !present.crashed && present.exitCode == 1)
                co_return true;
            arguments = regDelete();
        }
        const ToolRunner::Result result = co_await ToolRunner::run(regTool(), arguments, regLimit);
        if (!result.succeeded())
            qWarning().noquote() << "Start at sign-in: reg" << arguments.constFirst()
                                 << "failed:" << QString::fromLocal8Bit(result.standardError).trimmed();
        co_return result.succeeded();
    }

    const QString file = autostartFile();
    if (!enabled) {
        // An entry that is already missing counts as removed.
        if (!QFileInfo::exists(file) || QFile::remove(file))
            co_return true;
        qWarning() << "Start at sign-in: cannot remove" << file;
        co_return false;
    }
    const QByteArray entry = desktopEntry(_program);
    if (entry.isEmpty()) {
        qWarning() << "Start at sign-in: the program's path cannot be written in an autostart entry:" << _program;
        co_return false;
    }
    // QSaveFile creates no folders, and the autostart folder may not exist yet for this user.
    if (!QDir().mkpath(QFileInfo(file).path())) {
        qWarning() << "Start at sign-in: cannot create" << QFileInfo(file).path();
        co_return false;
    }
    // The old entry stays in place until commit() succeeds; returning earlier discards the new
    // copy.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(entry) != entry.size() || !out.commit()) {
        qWarning() << "Start at sign-in: cannot write" << file << out.errorString();
        co_return false;
    }
    co_return true;
}

// Compares the whole entry, so one that starts the program from another path, or that was edited
// by hand, counts as not enabled until apply(true) rewrites it. The object has to outlive the
// task, because _program is read after the tool has answered.
QCoro::Task<bool> SessionStart::isEnabled() const
{
    if (_mechanism == Mechanism::windowsRunKey) {
        const ToolRunner::Result result = co_await ToolRunner::run(regTool(), regQuery(), regLimit);
        if (!result.succeeded())
            co_return false;
        const auto value =
            WindowsSystemProxy::parseQueryOutput(QString::fromLocal8Bit(result.standardOutput), runValueName);
        co_return value && value->value == runCommand(_program);
    }
    QFile file(autostartFile());
    co_return file.open(QIODevice::ReadOnly) && file.readAll() == desktopEntry(_program);
}
