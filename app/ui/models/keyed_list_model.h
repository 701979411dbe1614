#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A list model whose rows carry a stable key. `update` turns a new list into row operations:
// removals and inserts for rows that went or came (one per contiguous run), moves for rows that
// changed place, and dataChanged for rows whose values changed, only those roles. Views keep
// their scroll position and delegates; the model is never reset.
//
// The work is linear in the rows (the reordering n log n), whatever the change: the removals and
// inserts go through a gap in the row storage, so no run shifts the rows after it, and the new
// order is worked out once. When a few rows changed place they are moved one by one; when more
// did (the list sorted anew), the rows are put in order in one layout change, which views take
// as every row changed in place.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row
    {
        QString key;
        QList<QVariant> values; // one per role, in the order of the role names
    };

    // Up to this many rows out of place are moved one by one; more make one layout change.
    static constexpr int maxSingleMoves = 64;

    // Role names in order; the first role is Qt::UserRole + 1.
    explicit KeyedListModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_store.size() - _gapSize); }
    // Replaces the rows. Keys must be unique within `rows`.
    void update(QList<Row> rows);
    // The index of the row with this key, or -1.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    // The rows in order (outside `update`).
    const QList<Row> &rows() const { return _store; }

Q_SIGNALS:
    void countChanged();
    // After every `update`, once its row operations are done.
    void updated();

private:
    const Row &_at(int row) const { return _store.at(row < _gapAt ? row : row + _gapSize); }
    // Moves the gap so that it starts before row `row`; the rows keep their order and indexes.
    void _moveGap(int row);
    void _closeGap();
    void _removeUnwanted(const QHash<QString, int> &wanted);
    void _reorder(const QHash<QString, int> &wanted);
    void _insertNew(QList<Row> &rows);
    void _applyValues(const QList<Row> &rows);

    QList<QByteArray> _roleNames;
    // The rows, with `_gapSize` unused slots at `_gapAt` while an update removes or inserts.
    QList<Row> _store;
    int _gapAt = 0;
    int _gapSize = 0;
    bool _updating = false;
    mutable QHash<QString, int> _keyIndex; // built on demand between updates
};
