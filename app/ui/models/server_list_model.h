#pragma once

#include "ui/models/keyed_list_model.h"

#include <QPointer>

class VpnService;

// The servers screen's list: section headers, subscription cards and server rows with what the
// screen shows of each (latency class, testing mark, selection, lock). Rebuilt from the service
// after its notifications and applied as row changes, so the one-second notification while
// connected touches no row unless its values changed. Notifications that arrive together (the
// results of a latency run between two frames) make one rebuild, on the next turn of the event
// loop.
class ServerListModel : public KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    explicit ServerListModel(VpnService *service, QObject *parent = nullptr);

    QString query() const { return _query; }
    void setQuery(const QString &query);
    // Rebuilds the rows from the service's current state, now.
    void refresh();
    // Rebuilds on the next turn of the event loop, once however often it is asked.
    void scheduleRefresh();

    static QList<QByteArray> roles();

Q_SIGNALS:
    void queryChanged();

private:
    QPointer<VpnService> _service;
    QString _query;
    bool _refreshScheduled = false;
};
