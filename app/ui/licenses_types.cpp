#include "licenses_types.h"

#include <QVariantMap>

QVariantList Licenses::entries() const
{
    QVariantList list;
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        list.append(QVariantMap{{QStringLiteral("id"), e.id},
                                {QStringLiteral("name"), e.name},
                                {QStringLiteral("licence"), e.licence},
                                {QStringLiteral("role"), e.role}});
    return list;
}

QString Licenses::text(const QString &id) const
{
    return _catalog.text(id);
}
