/*
 * Reads and writes the raw bytes behind the store, bypassing its object; an unreadable file reads
 * as empty, an unwritable one aborts the run.
 */
#include "test_store.h"

#include <QDir>
#include <QFile>

void TestStore::writeRaw(const QByteArray &text) const
{
    QDir().mkpath(dir.path());
    QFile file(store->filePath());
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the test store file");
    file.write(text);
}

QByteArray TestStore::readRaw() const
{
    QFile file(store->filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
