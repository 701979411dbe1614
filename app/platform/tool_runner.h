#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QProcess;

// Runs a helper program (found on PATH or by full path) with an argument list and waits for it.
class ToolRunner
{
public:
    struct Result
    {
        bool started = false;
        // False when the program did not end within the limit (it is then killed).
        bool finished = false;
        int exitCode = -1;
        bool crashed = false;
        QByteArray standardOutput;
        QByteArray standardError;

        bool succeeded() const { return finished && !crashed && exitCode == 0; }
    };

    // Never throws: a program that cannot be started gives started == false. Without an
    // environment the program inherits the client's.
    static QCoro::Task<Result> run(QString program, QStringList arguments, std::chrono::milliseconds limit,
                                   QString workingDirectory = {},
                                   std::optional<QProcessEnvironment> environment = std::nullopt);

    // Waits until `process` has left the starting state (true) or the limit passed (false).
    static QCoro::Task<bool> waitForStartOutcome(QProcess *process, std::chrono::milliseconds limit);
    // Waits until `process` is not running (true) or the limit passed (false).
    static QCoro::Task<bool> waitForExit(QProcess *process, std::chrono::milliseconds limit);
};
