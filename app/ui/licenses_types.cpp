/*
 * Turns the licence catalog's entries into values for QML, mapping each role name to a Role on the
 * way. The lookups scan the catalog in its own order and share the same conversion, so a role
 * reads alike in all of them.
 */
#include "licenses_types.h"

namespace {

LicenseEntry typed(const LicenseCatalog::Entry &e)
{
    return {e.id, e.name, e.licence, Licenses::roleOf(e.role)};
}

} // namespace

Licenses::Role Licenses::roleOf(const QString &name)
{
    // The match is exact and case-sensitive: "main" gives Main, but "Main" falls through to Other.
    if (name == QLatin1String("main"))
        return Main;
    if (name == QLatin1String("toolkit"))
        return Toolkit;
    return Other;
}

QList<LicenseEntry> Licenses::entries() const
{
    QList<LicenseEntry> list;
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        list.append(typed(e));
    return list;
}

LicenseEntry Licenses::entry(const QString &id) const
{
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (e.id == id)
            return typed(e);
    return {};
}

LicenseEntry Licenses::first(Role role) const
{
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (roleOf(e.role) == role)
            return typed(e);
    // The empty entry's role is Other even when Main was asked for, so a caller tells a miss by
    // the empty id.
    return {};
}

QList<LicenseEntry> Licenses::withRole(Role role) const
{
    QList<LicenseEntry> list;
    for (const LicenseCatalog::Entry &e : _catalog.entries())
        if (roleOf(e.role) == role)
            list.append(typed(e));
    return list;
}

QString Licenses::text(const QString &id) const
{
    return _catalog.text(id);
}
