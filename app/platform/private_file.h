#pragma once

#include <QByteArray>
#include <QString>

// Files that only this user may read (the preference store holds every credential, the core's
// document the selected server's), written so that a crash never leaves a truncated file.
class PrivateFile
{
public:
    // Replaces `file` atomically with `bytes`: a temporary copy beside it is renamed over it. On
    // POSIX the copy is owner-only before it holds anything. Throws std::runtime_error on failure.
    static void write(const QString &file, const QByteArray &bytes);

    // Removes the temporary copies that a write interrupted by a crash left beside `file`: its
    // name followed by "." and six letters or digits. Returns how many were removed.
    static int removeLeftovers(const QString &file);

    // Creates `dir` with its parents when missing, owner-only on POSIX when created here.
    // False when it cannot be created.
    static bool ensureFolder(const QString &dir);
};
