#pragma once

class QProcess;

// Makes a child process end with the client, however the client ends (a crash, a kill): on Linux
// the kernel kills the child when its parent dies, on Windows the child joins a job object that
// kills its processes when the client's last handle to it closes. Elsewhere nothing happens and
// the pid file left in the data folder is the only clean-up.
class ChildProcessGuard
{
public:
    // Before QProcess::start().
    static void prepare(QProcess &process);
    // Right after QProcess::start() returned, before anything awaits.
    static void adopt(QProcess &process);
};
