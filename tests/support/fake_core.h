#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The scripted stand-in for the core (tests/support/fakes/fake_core.py, built as fake_core/xray).
// Its behaviour is chosen through environment variables that the core inherits when it starts;
// this object sets them, keeps its call log and counters file in a temporary folder, and restores
// the environment when it goes.
class FakeCore
{
public:
    FakeCore();
    ~FakeCore();
    FakeCore(const FakeCore &) = delete;
    FakeCore &operator=(const FakeCore &) = delete;

    // The folder holding the fake `xray`, for DesktopEngine::Options::coreDir.
    static QString folder();
    static QString executable();

    enum class Mode { serve, exit, silent };
    void setMode(Mode mode);
    // Written to standard output / standard error exactly, before anything else.
    void setOutput(const QByteArray &text);
    void setErrorOutput(const QByteArray &text);
    void setIgnoreTerminate(bool ignore);
    // The core exits with code 3 on its own this long after starting; 0 for never.
    void setExitAfterMs(int ms);
    void setVersionLine(const QByteArray &line);

    // The statistics answer: counters by name, as current cores print them ("number": zero values
    // left out) or as older ones do ("string").
    enum class Form { number, string };
    void setCounters(const QList<QPair<QString, qint64>> &counters, Form form = Form::number, int delayMs = 0);
    // An answer printed as it is (for answers that are not what the client expects).
    void setRawAnswer(const QByteArray &text, int exitCode = 0);

    struct Call
    {
        QStringList args;
        QString cwd;
        qint64 pid = 0;
    };
    QList<Call> calls() const;

private:
    void setEnv(const char *name, const QByteArray &value);
    void writeStats(const Json &script);

    QTemporaryDir _dir;
    QList<QByteArray> _names;
};
