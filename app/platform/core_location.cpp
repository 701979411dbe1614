/*
 * Builds the core's path from the running executable's folder and a file name that depends on the
 * platform; find returns it only when something other than a directory exists there.
 */
#include "core_location.h"

#include "data_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

QString CoreLocation::executableName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("xray.exe");
#else
    return QStringLiteral("xray");
#endif
}

QString CoreLocation::defaultFolder()
{
    return DataFolder::join(QCoreApplication::applicationDirPath(), QStringLiteral("xray"));
}

std::optional<QString> CoreLocation::find(const QString &folder)
{
    const QString path = DataFolder::join(folder, executableName());
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return path;
}
