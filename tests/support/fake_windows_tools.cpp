/*
 * Points the environment at the fake tools and at two files in a temporary folder, then reads back
 * what the tools leave there. The tools run as separate processes, so the registry file and the
 * call log carry the data between them and the methods here. Saving and restoring variables goes
 * through current() and set(), which ScopedEnv shares.
 */
#include "fake_windows_tools.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString supportBin()
{
    const QString bin = qEnvironmentVariable("ORVIK_TEST_SUPPORT_BIN");
    if (bin.isEmpty())
        qFatal("ORVIK_TEST_SUPPORT_BIN is not set");
    return bin;
}

// An unset variable gives nullopt and an empty one gives an empty array, so set() can later
// restore either state exactly.
std::optional<QByteArray> current(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void set(const QByteArray &name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name.constData(), *value);
    else
        qunsetenv(name.constData());
}

} // namespace

// The old value is read in the initializer list, before the body overwrites it. Objects for the
// same variable must end in reverse order, or an outer value comes back too early.
ScopedEnv::ScopedEnv(const char *name, std::optional<QByteArray> value) : _name(name), _old(current(name))
{
    set(_name, value);
}

ScopedEnv::~ScopedEnv()
{
    set(_name, _old);
}

QString FakeWindowsTools::internetSettingsKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
}

FakeWindowsTools::FakeWindowsTools()
{
    // Has to run before the qputenv calls below, since the destructor restores exactly what is
    // stored here.
    for (const char *name : {"PATH", "ORVIK_FAKE_REG_FILE", "ORVIK_FAKE_TOOLS_LOG"})
        _saved.insert(name, current(name));
    const QString tools = QDir(supportBin()).filePath(QStringLiteral("fake_tools"));
    qputenv("PATH", (tools + QLatin1Char(':') + qEnvironmentVariable("PATH")).toLocal8Bit());
    qputenv("ORVIK_FAKE_REG_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("registry.json"))));
    qputenv("ORVIK_FAKE_TOOLS_LOG", QFile::encodeName(_dir.filePath(QStringLiteral("calls.jsonl"))));
}

FakeWindowsTools::~FakeWindowsTools()
{
    for (auto it = _saved.cbegin(); it != _saved.cend(); ++it)
        set(it.key(), it.value());
}

// A missing file, text that is not a JSON object and an absent key all give an empty map. The file
// does not exist until a reg call or setInternetSettings() creates it.
FakeWindowsTools::Values FakeWindowsTools::internetSettings() const
{
    QFile file(_dir.filePath(QStringLiteral("registry.json")));
    Values values;
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const std::optional<Json> registry = json::parse(file.readAll());
    if (!registry || !registry->is_object())
        return values;
    // The full root name matches because the fake reg expands HKCU before it stores a key.
    const auto key = registry->find(json::str(internetSettingsKey()));
    if (key == registry->end())
        return values;
    for (auto it = key->begin(); it != key->end(); ++it)
        values.insert(json::qstr(it.key()), Value{json::qstr(it.value().at("type").get<std::string>()),
                                                  json::qstr(it.value().at("data").get<std::string>())});
    return values;
}

// Replaces the whole registry file, so values under other keys are dropped too.
void FakeWindowsTools::setInternetSettings(const Values &values)
{
    Json key = Json::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        key[json::str(it.key())] = Json{{"type", json::str(it->type)}, {"data", json::str(it->data)}};
    Json registry = Json::object();
    registry[json::str(internetSettingsKey())] = key;
    QFile file(_dir.filePath(QStringLiteral("registry.json")));
    // On failure QVERIFY returns from this function only; the calling test function carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json::dumpIndented(registry).toUtf8());
}

QStringList FakeWindowsTools::callLines() const
{
    QStringList lines;
    QFile file(_dir.filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<Json> call = json::parse(line);
        if (!call)
            continue;
        QStringList parts{json::qstr(call->at("tool").get<std::string>())};
        for (const Json &arg : call->at("args"))
            parts.append(json::qstr(arg.get<std::string>()));
        // Arguments are joined without quoting, so one that contains spaces looks like several
        // here; calls() keeps them apart.
        lines.append(parts.join(QLatin1Char(' ')));
    }
    return lines;
}

QList<QStringList> FakeWindowsTools::calls(const QString &tool) const
{
    QList<QStringList> result;
    QFile file(_dir.filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const std::optional<Json> call = json::parse(line);
        if (!call || call->at("tool").get<std::string>() != json::str(tool))
            continue;
        QStringList args;
        for (const Json &arg : call->at("args"))
            args.append(json::qstr(arg.get<std::string>()));
        result.append(args);
    }
    return result;
}

void FakeWindowsTools::clearCalls()
{
    // The next tool call creates the log again, and a missing log reads as no calls.
    QFile::remove(_dir.filePath(QStringLiteral("calls.jsonl")));
}
