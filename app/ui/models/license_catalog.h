#pragma once

#include <QList>
#include <QString>

// The open-source components the client ships and runs, with their licence texts, as the build
// bundled them (a folder with index.json and one <id>.txt per component).
class LicenseCatalog
{
public:
    struct Entry
    {
        QString id;
        QString name;
        QString licence;
        // "main", "other" or "toolkit" (the licence the user-interface toolkit comes under).
        QString role;
    };

    // The bundle inside the app library.
    static const QString bundled;

    explicit LicenseCatalog(const QString &folder = bundled);

    // In the order of the build's table; empty when the bundle is missing or unreadable.
    const QList<Entry> &entries() const { return _entries; }
    // The licence text of a listed component; empty for any other id.
    QString text(const QString &id) const;

private:
    QString _folder;
    QList<Entry> _entries;
};
