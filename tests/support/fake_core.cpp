/*
 * Steers the fake core from a test through environment variables and two files in a temporary
 * folder. The setters change this process's environment, which a core inherits when it is
 * launched, so they must run before the launch; the stats file can be replaced while a core runs.
 * calls() reads back the calls logged in the other file. The environment is shared by the whole
 * process, so two FakeCore objects must not overlap: creating or destroying one clears the other's
 * settings.
 */
#include "fake_core.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A variable that a setter writes must be listed here, or its value outlives the object and
// reaches the next test.
const char *const allNames[] = {
    "ORVIK_FAKE_CORE_MODE",        "ORVIK_FAKE_CORE_OUTPUT",        "ORVIK_FAKE_CORE_STDERR",
    "ORVIK_FAKE_CORE_IGNORE_TERM", "ORVIK_FAKE_CORE_EXIT_AFTER_MS", "ORVIK_FAKE_CORE_VERSION",
    "ORVIK_FAKE_CORE_STATS",       "ORVIK_FAKE_CORE_CALLS",         "ORVIK_FAKE_CORE_EXIT_CODE"};

} // namespace

FakeCore::FakeCore()
{
    // A clean slate: nothing from an earlier fake leaks into this one.
    for (const char *name : allNames)
        qunsetenv(name);
    // Set after the clearing loop, which would otherwise remove it again.
    setEnv("ORVIK_FAKE_CORE_CALLS", QFile::encodeName(_dir.filePath(QStringLiteral("calls.jsonl"))));
    setEnv("ORVIK_FAKE_CORE_STATS", QFile::encodeName(_dir.filePath(QStringLiteral("stats.json"))));
}

FakeCore::~FakeCore()
{
    for (const char *name : allNames)
        qunsetenv(name);
}

QString FakeCore::folder()
{
    return QDir(qEnvironmentVariable("ORVIK_TEST_SUPPORT_BIN")).filePath(QStringLiteral("fake_core"));
}

QString FakeCore::executable()
{
    return QDir(folder()).filePath(QStringLiteral("xray"));
}

void FakeCore::setEnv(const char *name, const QByteArray &value)
{
    qputenv(name, value);
}

void FakeCore::setMode(Mode mode)
{
    setEnv("ORVIK_FAKE_CORE_MODE", mode == Mode::serve ? "serve" : mode == Mode::exit ? "exit" : "silent");
}

void FakeCore::setOutput(const QByteArray &text)
{
    setEnv("ORVIK_FAKE_CORE_OUTPUT", text);
}

void FakeCore::setErrorOutput(const QByteArray &text)
{
    setEnv("ORVIK_FAKE_CORE_STDERR", text);
}

void FakeCore::setIgnoreTerminate(bool ignore)
{
    setEnv("ORVIK_FAKE_CORE_IGNORE_TERM", ignore ? "1" : "0");
}

// Zero or a negative value removes the variable, so there is no way to ask for an exit after 0 ms.
void FakeCore::setExitAfterMs(int ms)
{
    if (ms > 0)
        setEnv("ORVIK_FAKE_CORE_EXIT_AFTER_MS", QByteArray::number(ms));
    else
        qunsetenv("ORVIK_FAKE_CORE_EXIT_AFTER_MS");
}

void FakeCore::setVersionLine(const QByteArray &line)
{
    setEnv("ORVIK_FAKE_CORE_VERSION", line);
}

void FakeCore::writeStats(const Json &script)
{
    // Replaced atomically: the core may be reading it at this moment.
    const QString path = _dir.filePath(QStringLiteral("stats.json"));
    QFile file(path + QStringLiteral(".new"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json::dump(script).toUtf8());
    // Closing flushes the buffered text before the file takes its final name.
    file.close();
    QFile::remove(path);
    QVERIFY(QFile::rename(path + QStringLiteral(".new"), path));
}

// A counter "a" of 5 in number form with no delay gives
// {"form":"number","counters":{"a":5},"delayMs":0}. The values are stored as numbers in either
// form, and a name listed twice keeps its last value.
void FakeCore::setCounters(const QList<QPair<QString, qint64>> &counters, Form form, int delayMs)
{
    // Starts as an object so that an empty list is written as {} and not as null.
    Json values = Json::object();
    for (const auto &[name, value] : counters)
        values[json::str(name)] = value;
    writeStats(Json{{"form", form == Form::number ? "number" : "string"}, {"counters", values}, {"delayMs", delayMs}});
}

// Replaces the whole script, so counters and a delay set earlier no longer apply.
void FakeCore::setRawAnswer(const QByteArray &text, int exitCode)
{
    writeStats(Json{{"form", "raw"}, {"raw", text.toStdString()}, {"exitCode", exitCode}});
}

// A log that cannot be opened, as before the first call, gives an empty list.
QList<FakeCore::Call> FakeCore::calls() const
{
    QList<Call> result;
    QFile file(_dir.filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A piece that does not parse, such as a line still being written, is skipped. One that
        // parses must hold args, cwd and pid, because at() throws on a missing key.
        const std::optional<Json> call = json::parse(line);
        if (!call)
            continue;
        Call c;
        for (const Json &arg : call->at("args"))
            c.args.append(json::qstr(arg.get<std::string>()));
        c.cwd = json::qstr(call->at("cwd").get<std::string>());
        c.pid = call->at("pid").get<qint64>();
        result.append(c);
    }
    return result;
}
