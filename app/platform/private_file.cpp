/*
 * Replaces a file whole or leaves the old one as it was, clears up copies that interrupted
 * replacements left, and makes the folder for them. The methods share no state; a failed write
 * throws, while the other two report through their return value.
 */
#include "private_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace {

[[noreturn]] void cannotWrite(const QString &file)
{
    throw std::runtime_error(("Cannot write " + QDir::toNativeSeparators(file)).toStdString());
}

} // namespace

void PrivateFile::write(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        cannotWrite(file);
#ifndef Q_OS_WIN
    // Applied to the temporary copy before it replaces the old file, so the data is never readable by others.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // A short write skips commit(); QSaveFile then drops its temporary copy when destroyed, and
    // the old file stays intact.
    if (out.write(bytes) != bytes.size() || !out.commit())
        cannotWrite(file);
}

int PrivateFile::removeLeftovers(const QString &file)
{
    const QFileInfo info(file);
    // The temporary name QSaveFile gives the copy: "<name>.XXXXXX".
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName()) +
                                                                         QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QDir dir = info.dir();
    int removed = 0;
    const QStringList candidates =
        dir.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    // The glob is wider than the pattern: for "a.json" it also lists "a.json.bak", which the
    // pattern rejects, while "a.json.x7Kp2Q" is removed.
    for (const QString &name : candidates)
        if (pattern.match(name).hasMatch() && dir.remove(name))
            ++removed;
    return removed;
}

bool PrivateFile::ensureFolder(const QString &dir)
{
    if (QFileInfo(dir).isDir())
        return true;
    if (!QDir().mkpath(dir))
        return false;
#ifndef Q_OS_WIN
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    return true;
}
