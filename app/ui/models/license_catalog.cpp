/*
 * The constructor reads the index of a bundle folder once into a list of entries, and the text of
 * a component is read from its own file each time it is asked for. A missing folder or an
 * unreadable index is logged and leaves the list empty, so no text can then be found.
 */
#include "ui/models/license_catalog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString LicenseCatalog::bundled = QStringLiteral(":/OrvikVpn/licenses");

LicenseCatalog::LicenseCatalog(const QString &folder) : _folder(folder)
{
    QFile index(QDir(folder).filePath(QStringLiteral("index.json")));
    if (!index.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Licence index not readable: " + index.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(index.readAll(), &error);
    if (!document.isArray()) {
        qWarning().noquote() << "Licence index not readable: " + error.errorString();
        return;
    }
    // A row that is not an object reads as an empty one, so it has no id and is dropped like a row
    // without an id.
    for (const QJsonValue &row : document.array()) {
        const QJsonObject o = row.toObject();
        Entry entry{o.value(QLatin1String("id")).toString(), o.value(QLatin1String("name")).toString(),
                    o.value(QLatin1String("licence")).toString(), o.value(QLatin1String("role")).toString()};
        if (!entry.id.isEmpty())
            _entries.append(entry);
    }
}

QString LicenseCatalog::text(const QString &id) const
{
    // Only listed ids name a file: the id never becomes an arbitrary path.
    for (const Entry &entry : _entries) {
        // The comparison is exact, so an id that differs only in case finds nothing.
        if (entry.id != id)
            continue;
        QFile file(QDir(_folder).filePath(id + QStringLiteral(".txt")));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "Licence text not readable: " + file.errorString();
            return {};
        }
        return QString::fromUtf8(file.readAll());
    }
    return {};
}
