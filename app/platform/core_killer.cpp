/*
 * Kills a process by id only after tying that id to the core's path. On Windows killIfCore leaves
 * the test to taskkill's filter, which compares just the file name; elsewhere isCoreProcess
 * compares /proc entries with the full path first.
 */
#include "core_killer.h"

#include "tool_runner.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/types.h>
#endif

using namespace std::chrono_literals;

QStringList CoreKiller::taskkillArguments(qint64 pid, const QString &imageName)
{
    return {QString::fromLatin1("/PID"), QString::number(pid), QString::fromLatin1("/FI"),
            QString::fromLatin1("IMAGENAME eq ") + imageName, QString::fromLatin1("/F")};
}

QCoro::Task<> CoreKiller::taskkill(qint64 pid, QString imageName)
{
    co_await ToolRunner::run(QString::fromLatin1("taskkill"), taskkillArguments(pid, imageName), 10s);
}

bool CoreKiller::isCoreProcess(qint64 pid, const QString &corePath)
{
    if (pid <= 0)
        return false;
    // canonicalFilePath gives an empty string for a missing file, so without the next check a
    // missing core would equal an unreadable exe link and the pid would match.
    const QString core = QFileInfo(corePath).canonicalFilePath();
    if (core.isEmpty())
        return false;
    const QString proc = QString::fromLatin1("/proc/") + QString::number(pid);
    if (QFileInfo(proc + QString::fromLatin1("/exe")).canonicalFilePath() == core)
        return true;
    // A script core runs under its interpreter: argv is "<interpreter> <core> run ...".
    QFile cmdline(proc + QString::fromLatin1("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    // Each argument ends with a NUL: "sh\0/opt/xray\0run\0" splits into "sh", "/opt/xray", "run"
    // and a trailing empty item.
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    return args.size() >= 3 && QFileInfo(QFile::decodeName(args[1])).canonicalFilePath() == core && args[2] == "run";
}

QCoro::Task<> CoreKiller::killIfCore(qint64 pid, QString corePath)
{
    if (pid <= 0)
        co_return;
#ifdef Q_OS_WIN
    co_await taskkill(pid, QFileInfo(corePath).fileName());
#else
    if (isCoreProcess(pid, corePath))
        ::kill(pid_t(pid), SIGKILL);
#endif
}
