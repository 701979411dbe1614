#pragma once

// The bundled licences as a QML singleton, for the licences page and its browser.

#include "ui/models/license_catalog.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

class Licenses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{id, name, licence, role}] in the build's order.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
    using QObject::QObject;

    QVariantList entries() const;
    // The listed component with this id; empty strings for any other id.
    Q_INVOKABLE QVariantMap entry(const QString &id) const;
    // The first component of one role; empty strings when there is none.
    Q_INVOKABLE QVariantMap first(const QString &role) const;
    // The components of one role ("main", "other", "toolkit"), in order.
    Q_INVOKABLE QVariantList withRole(const QString &role) const;
    // The text of a listed component; empty for any other id.
    Q_INVOKABLE QString text(const QString &id) const;

private:
    LicenseCatalog _catalog;
};
