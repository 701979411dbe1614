#pragma once

#include "models/vpn_config.h"
#include "ui/models/keyed_list_model.h"
#include "ui/models/server_list_plan.h"

#include <QPointer>

#include <unordered_map>

class VpnService;

// The servers screen's list: section headers, subscription cards and server rows with what the
// screen shows of each (latency class, testing mark, selection, lock). Rebuilt from the service
// after its notifications and applied as row changes, so the one-second notification while
// connected touches no row unless its values changed. Notifications that arrive together (the
// results of a latency run between two frames) make one rebuild, on the next turn of the event
// loop. A server row whose entry and marks are as before keeps its values from the last rebuild,
// so a rebuild costs little more than putting the rows in order.
//
// The list is kept only while a screen shows it: until the first `watch` and after the last
// `unwatch` it has no rows and ignores the service's notifications.
class ServerListModel : public KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool watched READ watched NOTIFY watchedChanged)

public:
    explicit ServerListModel(VpnService *service, QObject *parent = nullptr);

    QString query() const { return _query; }
    void setQuery(const QString &query);
    bool watched() const { return _watchers > 0; }
    // A screen that shows the rows calls `watch` when it opens and `unwatch` when it goes; the
    // first `watch` builds the rows at once, the last `unwatch` lets them go.
    Q_INVOKABLE void watch();
    Q_INVOKABLE void unwatch();
    // Rebuilds the rows from the service's current state, now (while watched).
    void refresh();
    // Rebuilds on the next turn of the event loop, once however often it is asked.
    void scheduleRefresh();

    static QList<QByteArray> roles();

Q_SIGNALS:
    void queryChanged();
    void watchedChanged();

private:
    // What a server row was made from, and the values made.
    struct ServerRow
    {
        QString key;
        VpnConfig config;
        QString section;
        bool pending = false;
        bool selected = false;
        QList<QVariant> values;
    };

    QPointer<VpnService> _service;
    QString _query;
    bool _refreshScheduled = false;
    int _watchers = 0;
    // By entry; checked against a copy of the entry, so a reused address is no risk. Its rows
    // stay where they are while rows are added.
    std::unordered_map<const VpnConfig *, ServerRow> _serverRows;
    ServerSearchKeys _searchKeys;
};
