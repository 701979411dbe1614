#include "ui/models/keyed_list_model.h"

#include <algorithm>
#include <numeric>

KeyedListModel::KeyedListModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent), _roleNames(std::move(roleNames))
{}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const int column = role - (Qt::UserRole + 1);
    const Row &row = _at(index.row());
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
    if (_updating) {
        for (int i = 0; i < count(); ++i)
            if (_at(i).key == key)
                return i;
        return -1;
    }
    if (_keyIndex.isEmpty() && !_store.isEmpty()) {
        _keyIndex.reserve(_store.size());
        for (int i = 0; i < _store.size(); ++i)
            _keyIndex.insert(_store.at(i).key, i);
    }
    return _keyIndex.value(key, -1);
}

void KeyedListModel::update(QList<Row> rows)
{
    const int before = count();
    _updating = true;
    // The same keys in the same order (a refresh that changed values only): no row comes, goes
    // or moves, and the index of keys stays as it is.
    if (rows.size() == _store.size() && std::equal(rows.cbegin(), rows.cend(), _store.cbegin(),
                                                   [](const Row &a, const Row &b) { return a.key == b.key; })) {
        _applyValues(rows);
        _updating = false;
        Q_EMIT updated();
        return;
    }
    _keyIndex.clear();
    QHash<QString, int> wanted;
    wanted.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        wanted.insert(rows.at(i).key, i);

    _removeUnwanted(wanted);
    _reorder(wanted);
    _insertNew(rows);
    _applyValues(rows);

    _updating = false;
    if (before != count())
        Q_EMIT countChanged();
    Q_EMIT updated();
}

void KeyedListModel::_moveGap(int row)
{
    Row *rows = _store.data();
    if (row < _gapAt) {
        for (int j = _gapAt - 1; j >= row; --j)
            rows[j + _gapSize] = std::move(rows[j]);
    } else {
        for (int j = _gapAt; j < row; ++j)
            rows[j] = std::move(rows[j + _gapSize]);
    }
    _gapAt = row;
}

void KeyedListModel::_closeGap()
{
    _moveGap(count());
    _store.resize(count());
    _gapAt = 0;
    _gapSize = 0;
}

void KeyedListModel::_removeUnwanted(const QHash<QString, int> &wanted)
{
    // From the end, one removal per run of rows that went. The gap follows the runs down, so
    // each remaining row is shifted once at most.
    _gapAt = int(_store.size());
    _gapSize = 0;
    for (int last = count() - 1; last >= 0; --last) {
        if (wanted.contains(_at(last).key))
            continue;
        int first = last;
        while (first > 0 && !wanted.contains(_at(first - 1).key))
            --first;
        _moveGap(last + 1);
        beginRemoveRows({}, first, last);
        for (int j = first; j <= last; ++j)
            _store[j] = Row();
        _gapSize += last - first + 1;
        _gapAt = first;
        endRemoveRows();
        last = first;
    }
    _closeGap();
}

void KeyedListModel::_reorder(const QHash<QString, int> &wanted)
{
    // The place of each remaining row in the new list; the rows are in order when these ascend.
    const int n = count();
    QList<int> rank(n);
    bool ordered = true;
    for (int i = 0; i < n; ++i) {
        rank[i] = wanted.value(_store.at(i).key);
        ordered = ordered && (i == 0 || rank[i - 1] < rank[i]);
    }
    if (ordered)
        return;

    // The longest run of rows already in order (not necessarily adjacent) stays; the others move.
    QList<int> ends;      // ends[k]: the row ending the best ascending run of length k + 1
    QList<int> before(n); // the row before each row in its best run
    for (int i = 0; i < n; ++i) {
        const auto at =
            std::lower_bound(ends.begin(), ends.end(), rank[i], [&](int row, int value) { return rank[row] < value; });
        before[i] = at == ends.begin() ? -1 : *(at - 1);
        if (at == ends.end())
            ends.append(i);
        else
            *at = i;
    }
    QList<bool> stays(n, false);
    for (int i = ends.last(); i >= 0; i = before[i])
        stays[i] = true;

    if (n - ends.size() <= maxSingleMoves) {
        // In the new order, each row that moves goes right after the row that comes before it
        // there; that row is already in place (it stays or moved earlier).
        QList<int> sorted = rank;
        std::sort(sorted.begin(), sorted.end());
        QList<int> moving;
        for (int i = 0; i < n; ++i)
            if (!stays[i])
                moving.append(rank[i]);
        std::sort(moving.begin(), moving.end());
        for (const int r : moving) {
            const int from = int(rank.indexOf(r));
            const int place = int(std::lower_bound(sorted.cbegin(), sorted.cend(), r) - sorted.cbegin());
            const int to = place == 0 ? 0 : int(rank.indexOf(sorted.at(place - 1))) + 1;
            if (from == to)
                continue;
            beginMoveRows({}, from, from, {}, to);
            const int target = from < to ? to - 1 : to;
            _store.move(from, target);
            rank.move(from, target);
            endMoveRows();
        }
        return;
    }

    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return rank[a] < rank[b]; });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<Row> next;
    next.reserve(n);
    QList<int> newRow(n);
    for (int i = 0; i < n; ++i) {
        next.append(std::move(_store[order[i]]));
        newRow[order[i]] = i;
    }
    _store = std::move(next);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.row() < n ? this->index(newRow[index.row()]) : QModelIndex());
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void KeyedListModel::_insertNew(QList<Row> &rows)
{
    const int adding = int(rows.size()) - count();
    if (adding == 0)
        return; // the same keys, already in order
    // The rows that stay are in the new order now. A gap as large as the new rows goes to the
    // front and walks down the list: a row that stays crosses it, a run of new rows fills it.
    _gapAt = count();
    _store.resize(_store.size() + adding);
    _gapSize = adding;
    _moveGap(0);
    for (int i = 0; i < rows.size();) {
        const int next = _gapAt + _gapSize;
        const QString *nextKey = next < _store.size() ? &_store.at(next).key : nullptr;
        if (nextKey && *nextKey == rows.at(i).key) {
            _store[_gapAt] = std::move(_store[next]);
            ++_gapAt;
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < rows.size() && !(nextKey && *nextKey == rows.at(last + 1).key))
            ++last;
        beginInsertRows({}, i, last);
        for (int j = i; j <= last; ++j)
            _store[_gapAt++] = rows.at(j);
        _gapSize -= last - i + 1;
        endInsertRows();
        i = last + 1;
    }
    _gapAt = 0;
}

void KeyedListModel::_applyValues(const QList<Row> &rows)
{
    // Neighbouring rows whose same roles changed make one signal.
    int first = -1, last = -1;
    QList<int> runRoles;
    auto flush = [&] {
        if (first >= 0)
            Q_EMIT dataChanged(index(first), index(last), runRoles);
        first = -1;
    };
    for (int i = 0; i < rows.size(); ++i) {
        Row &row = _store[i];
        const Row &next = rows.at(i);
        if (row.values == next.values)
            continue;
        QList<int> roles;
        for (int r = 0; r < next.values.size(); ++r)
            if (r >= row.values.size() || row.values.at(r) != next.values.at(r))
                roles.append(Qt::UserRole + 1 + r);
        row.values = next.values;
        if (first >= 0 && last == i - 1 && roles == runRoles) {
            last = i;
            continue;
        }
        flush();
        first = last = i;
        runRoles = std::move(roles);
    }
    flush();
}
