#pragma once

// The bundled licences as a QML singleton, for the licences page and its browser.

#include "ui/models/license_catalog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

struct LicenseEntry;

class Licenses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // In the build's order.
    Q_PROPERTY(QList<LicenseEntry> entries READ entries CONSTANT)

public:
    // What a component is to the client: one of its main components, the user-interface
    // toolkit (whose licence the page shows in full), or any other.
    enum Role { Other, Main, Toolkit };
    Q_ENUM(Role)

    using QObject::QObject;

    // The role the bundle's index names; any name it does not know is Other.
    static Role roleOf(const QString &name);

    QList<LicenseEntry> entries() const;
    // The listed component with this id; empty strings for any other id.
    Q_INVOKABLE LicenseEntry entry(const QString &id) const;
    // The first component of one role; empty strings when there is none.
    Q_INVOKABLE LicenseEntry first(Licenses::Role role) const;
    // The components of one role, in order.
    Q_INVOKABLE QList<LicenseEntry> withRole(Licenses::Role role) const;
    // The text of a listed component; empty for any other id.
    Q_INVOKABLE QString text(const QString &id) const;

private:
    LicenseCatalog _catalog;
};

// One component of the bundle as the licences pages list it.
struct LicenseEntry
{
    Q_GADGET
    QML_VALUE_TYPE(licenseEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString licence MEMBER licence)
    // A Licenses.Role.
    Q_PROPERTY(int role READ roleValue)

public:
    QString id;
    QString name;
    QString licence;
    Licenses::Role role = Licenses::Other;

    int roleValue() const { return role; }

    bool operator==(const LicenseEntry &) const = default;
};
