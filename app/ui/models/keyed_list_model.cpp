#include "ui/models/keyed_list_model.h"

#include <QSet>

KeyedListModel::KeyedListModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent), _roleNames(std::move(roleNames))
{}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const int column = role - (Qt::UserRole + 1);
    const Row &row = _rows.at(index.row());
    if (column < 0 || column >= row.values.size())
        return {};
    return row.values.at(column);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, _roleNames.at(i));
    return names;
}

int KeyedListModel::indexOfKey(const QString &key) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).key == key)
            return i;
    return -1;
}

void KeyedListModel::update(QList<Row> rows)
{
    const int before = int(_rows.size());
    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(row.key);

    // 1. Rows that went away, from the end so indexes stay valid.
    for (int i = int(_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(_rows.at(i).key))
            continue;
        int first = i;
        while (first > 0 && !wanted.contains(_rows.at(first - 1).key))
            --first;
        beginRemoveRows({}, first, i);
        _rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first;
    }

    // 2. Walk the wanted order: move a row that is further down into place, insert a new one.
    for (int i = 0; i < rows.size(); ++i) {
        const QString &key = rows.at(i).key;
        if (i < _rows.size() && _rows.at(i).key == key)
            continue;
        int from = -1;
        for (int j = i + 1; j < _rows.size(); ++j)
            if (_rows.at(j).key == key) {
                from = j;
                break;
            }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            _rows.move(from, i);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            _rows.insert(i, rows.at(i));
            endInsertRows();
        }
    }

    // 3. Same keys in the same order now: tell views about changed values only.
    for (int i = 0; i < rows.size(); ++i) {
        Row &row = _rows[i];
        const Row &next = rows.at(i);
        if (row.values == next.values)
            continue;
        QList<int> roles;
        for (int r = 0; r < next.values.size(); ++r)
            if (r >= row.values.size() || row.values.at(r) != next.values.at(r))
                roles.append(Qt::UserRole + 1 + r);
        row.values = next.values;
        const QModelIndex at = index(i);
        Q_EMIT dataChanged(at, at, roles);
    }
    if (before != _rows.size())
        Q_EMIT countChanged();
    Q_EMIT updated();
}
