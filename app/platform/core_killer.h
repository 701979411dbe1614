#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// Ends a core left running by an earlier run of the client, but never another program that has
// since been given the same process id.
class CoreKiller
{
public:
    // The platform's way: taskkill with an image-name filter on Windows, a check of the process's
    // executable before SIGKILL elsewhere. Never throws.
    static QCoro::Task<> killIfCore(qint64 pid, QString corePath);

    // Windows: runs taskkill (from PATH) so that it only ends `pid` when its image is `imageName`.
    static QCoro::Task<> taskkill(qint64 pid, QString imageName);
    static QStringList taskkillArguments(qint64 pid, const QString &imageName);

    // POSIX: whether `pid` runs the core at `corePath`, either as its executable or as the script
    // an interpreter runs with the core's "run" command line.
    static bool isCoreProcess(qint64 pid, const QString &corePath);
};
