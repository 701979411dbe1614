#pragma once

#include <QString>

#include <optional>

// Where the core executable lives: the folder "xray" beside the running executable.
class CoreLocation
{
public:
    // "xray.exe" on Windows, "xray" elsewhere.
    static QString executableName();
    // <folder of the running executable>/xray
    static QString defaultFolder();
    // Full path of the core executable in `folder`, when that file exists.
    static std::optional<QString> find(const QString &folder);
};
