#pragma once

// The bundled licences as a QML singleton, for the licences page and its browser.

#include "ui/models/license_catalog.h"

#include <QObject>
#include <QVariantList>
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
    // The text of a listed component; empty for any other id.
    Q_INVOKABLE QString text(const QString &id) const;

private:
    LicenseCatalog _catalog;
};
