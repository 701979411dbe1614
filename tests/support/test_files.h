#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// The whole content of a file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A folder inside `dir` that can never be created, whoever runs the test (root included): it
// lies below a regular file.
inline QString uncreatableFolder(const QTemporaryDir &dir, const QString &name = QStringLiteral("sub"))
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    if (!blocker.open(QIODevice::WriteOnly))
        qFatal("cannot create the blocking file");
    return dir.filePath(QStringLiteral("blocker/") + name);
}
