#include "child_process_guard.h"

#include <QProcess>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#if defined(Q_OS_WIN)

namespace {

// One job for every core of this process. Its handle is never closed by us: the system closes it
// when the client ends, and the job then kills the processes in it.
HANDLE killOnCloseJob()
{
    static const HANDLE job = [] {
        HANDLE created = CreateJobObjectW(nullptr, nullptr);
        if (!created)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(created);
            return HANDLE(nullptr);
        }
        return created;
    }();
    return job;
}

} // namespace

void ChildProcessGuard::prepare(QProcess &) {}

void ChildProcessGuard::adopt(QProcess &process)
{
    const HANDLE job = killOnCloseJob();
    if (!job || process.processId() <= 0)
        return;
    HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (!child)
        return;
    AssignProcessToJobObject(job, child);
    CloseHandle(child);
}

#elif defined(Q_OS_LINUX)

void ChildProcessGuard::prepare(QProcess &process)
{
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent died before the request took effect: nobody would send the signal.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

void ChildProcessGuard::adopt(QProcess &) {}

#else

void ChildProcessGuard::prepare(QProcess &) {}
void ChildProcessGuard::adopt(QProcess &) {}

#endif
