#include "licenses_types.h"

namespace {

QVariantMap toMap(const LicenseCatalog::Entry &e)
{
    return {{QStringLiteral("id"), e.id},
            {QStringLiteral("name"), e.name},
            {QStringLiteral("licence"), e.licence},
            {QStringLiteral("role"), e.role}};
}

} // namespace

QVariantList Licenses::entries() const
{
    QVariantList list;
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        list.append(toMap(e));
    return list;
}

QVariantMap Licenses::entry(const QString &id) const
{
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (e.id == id)
            return toMap(e);
    return toMap({});
}

QVariantMap Licenses::first(const QString &role) const
{
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (e.role == role)
            return toMap(e);
    return toMap({});
}

QVariantList Licenses::withRole(const QString &role) const
{
    QVariantList list;
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (e.role == role)
            list.append(toMap(e));
    return list;
}

QString Licenses::text(const QString &id) const
{
    return _catalog.text(id);
}
