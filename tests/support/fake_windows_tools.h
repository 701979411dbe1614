#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// Puts the fake `reg`, `powershell.exe` and `taskkill` first on PATH for the lifetime of this object,
// with an emulated registry and a call log of their own in a temporary folder. Restores the
// environment when it goes.
class FakeWindowsTools
{
public:
    FakeWindowsTools();
    ~FakeWindowsTools();
    FakeWindowsTools(const FakeWindowsTools &) = delete;
    FakeWindowsTools &operator=(const FakeWindowsTools &) = delete;

    // The Internet Settings values: name -> {type, data}, data as `reg query` prints it.
    struct Value
    {
        QString type;
        QString data;
        bool operator==(const Value &) const = default;
    };
    using Values = QMap<QString, Value>;
    Values internetSettings() const;
    void setInternetSettings(const Values &values);

    // Argument lists of every call of `tool` ("reg", "powershell.exe", "taskkill"), oldest first.
    QList<QStringList> calls(const QString &tool) const;
    // Every call as "tool arg arg ...", for checking the order across tools.
    QStringList callLines() const;
    void clearCalls();

    static QString internetSettingsKey();

private:
    QTemporaryDir _dir;
    QMap<QByteArray, std::optional<QByteArray>> _saved;
};

// Sets an environment variable for the lifetime of this object (unset when value is nullopt).
class ScopedEnv
{
public:
    ScopedEnv(const char *name, std::optional<QByteArray> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray _name;
    std::optional<QByteArray> _old;
};
