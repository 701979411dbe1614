#pragma once

// The environment a test starts the client's host in: the given platform, the host's debug log,
// and every folder the client or Qt writes to kept inside the test's own folder, so that nothing
// of the user's desktop is read or changed.

#include <QDir>
#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment hostEnvironment(const QString &folder, const QString &platform)
{
    const QDir dir(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvikvpn.host.debug=true"));
    env.insert(QStringLiteral("ORVIKVPN_PREFS_DIR"), dir.filePath(QStringLiteral("prefs")));
    env.insert(QStringLiteral("LOCALAPPDATA"), dir.filePath(QStringLiteral("local")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("home/.cache")));
    return env;
}
