#pragma once

#include <QObject>
#include <QString>

// How an import of text ended, as the add-server sheet receives it: `added` entries, or a
// failure with its user-facing text; a text that held only servers already listed fails with
// `alreadyAdded` set (the service then selected the first of them again).
struct ImportResult
{
    Q_GADGET
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(int added MEMBER added)
    Q_PROPERTY(bool alreadyAdded MEMBER alreadyAdded)
    Q_PROPERTY(QString error MEMBER error)

public:
    bool ok = false;
    int added = 0;
    bool alreadyAdded = false;
    QString error;

    bool operator==(const ImportResult &) const = default;
};
