#pragma once

#include "ui/models/keyed_list_model.h"

#include <QPointer>

class VpnService;

// The servers screen's list: section headers, subscription cards and server rows with what the
// screen shows of each (latency class, testing mark, selection, lock). Rebuilt from the service
// on every notification and applied as row changes, so the one-second notification while
// connected touches no row unless its values changed.
class ServerListModel : public KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    explicit ServerListModel(VpnService *service, QObject *parent = nullptr);

    QString query() const { return _query; }
    void setQuery(const QString &query);
    // Rebuilds the rows from the service's current state.
    void refresh();

    static QList<QByteArray> roles();

Q_SIGNALS:
    void queryChanged();

private:
    QPointer<VpnService> _service;
    QString _query;
};
