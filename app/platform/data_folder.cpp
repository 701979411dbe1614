#include "data_folder.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString folderName = QStringLiteral("OrvikVPN");

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

#ifndef Q_OS_WIN
// A base folder others may write to (a shared /tmp) would let another user plant our folder.
bool othersMayWrite(const QString &dir)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return false; // does not exist yet: created below by us
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}
#endif

} // namespace

QString DataFolder::join(const QString &dir, const QString &name)
{
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()))
        return dir + name;
    return dir + QDir::separator() + name;
}

void DataFolder::ensure(const QString &dir)
{
    if (!QDir().mkpath(dir))
        throw std::runtime_error("Cannot create the data folder");
#ifndef Q_OS_WIN
    const QByteArray native = QFile::encodeName(dir);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw std::runtime_error("The data folder is not a private folder of this user");
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        throw std::runtime_error("Cannot make the data folder private");
#endif
}

QString DataFolder::path()
{
    QStringList bases;
    for (const char *name : {"LOCALAPPDATA", "TEMP"})
        if (const QString base = env(name); !base.isEmpty())
            bases.append(base);
#ifdef Q_OS_WIN
    bases.append(QDir::toNativeSeparators(QDir::tempPath()));
    const QString dir = join(bases.first(), folderName);
    ensure(dir);
    return dir;
#else
    // The system's temporary folder is shared between users here; the user's own data folder is not.
    bases.append(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString &base : std::as_const(bases)) {
        if (base.isEmpty() || othersMayWrite(base))
            continue;
        const QString dir = join(base, folderName);
        try {
            ensure(dir);
            return dir;
        } catch (const std::runtime_error &) {
            // not ours or not creatable: try the next base
        }
    }
    throw std::runtime_error("No private data folder available");
#endif
}

QString DataFolder::roamingAppData()
{
#ifdef Q_OS_WIN
    if (const QString roaming = env("APPDATA"); !roaming.isEmpty())
        return roaming;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
