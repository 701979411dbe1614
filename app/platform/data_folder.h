#pragma once

#include <QByteArray>
#include <QString>

// The per-user folder for config.json, xray.pid and proxy_backup.json.
class DataFolder
{
public:
    // LOCALAPPDATA, else TEMP, else a private per-user folder, followed by "OrvikVPN"; worked out
    // again at each call and created when missing. On POSIX a base that other users may write to is
    // passed over, and the folder must be ours and is kept owner-only. Throws std::runtime_error when
    // no usable folder exists.
    static QString path();

    // Creates `dir` with its parents when missing. On POSIX it must be a real folder owned by this
    // user and is made owner-only; throws std::runtime_error otherwise.
    static void ensure(const QString &dir);

    // The per-user roaming application-data folder (APPDATA on Windows), where the preference
    // store lives.
    static QString roamingAppData();

    // `dir` followed by the platform's separator and `name`.
    static QString join(const QString &dir, const QString &name);
};
