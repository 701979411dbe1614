#include "tool_runner.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

// Waits until the process leaves `state`, at most until the deadline. QProcess reports a failed
// start through the event loop on POSIX, so waiting for started() alone could sit out the whole limit.
QCoro::Task<bool> leaveState(QProcess *process, QProcess::ProcessState state, QDeadlineTimer deadline)
{
    while (process->state() == state) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0)
            co_return false;
        if (!co_await qCoro(process, &QProcess::stateChanged, left))
            co_return process->state() != state;
    }
    co_return true;
}

} // namespace

QCoro::Task<bool> ToolRunner::waitForStartOutcome(QProcess *process, std::chrono::milliseconds limit)
{
    co_return co_await leaveState(process, QProcess::Starting, QDeadlineTimer(limit));
}

QCoro::Task<bool> ToolRunner::waitForExit(QProcess *process, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    if (!co_await leaveState(process, QProcess::Starting, deadline))
        co_return false;
    co_return co_await leaveState(process, QProcess::Running, deadline);
}

QCoro::Task<ToolRunner::Result> ToolRunner::run(QString program, QStringList arguments, std::chrono::milliseconds limit,
                                                QString workingDirectory,
                                                std::optional<QProcessEnvironment> environment)
{
    Result result;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    if (environment)
        process->setProcessEnvironment(*environment);
    const QDeadlineTimer deadline(limit);
    process->start(QIODevice::ReadOnly);
    if (!co_await leaveState(process.get(), QProcess::Starting, deadline)) {
        process->kill();
        process->waitForFinished(1000);
        co_return result;
    }
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart)
        co_return result;
    result.started = true;
    if (!co_await leaveState(process.get(), QProcess::Running, deadline)) {
        process->kill();
        process->waitForFinished(1000); // reaps it; the kill is immediate
        co_return result;
    }
    result.finished = true;
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    result.exitCode = process->exitCode();
    result.standardOutput = process->readAllStandardOutput();
    result.standardError = process->readAllStandardError();
    co_return result;
}
