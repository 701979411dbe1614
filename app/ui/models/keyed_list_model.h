#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A list model whose rows carry a stable key. `update` turns a new list into row operations:
// removals, moves and inserts for rows that came, went or moved, and dataChanged for rows whose
// values changed, only those roles. Views keep their scroll position and delegates; the model is
// never reset.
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

    // Role names in order; the first role is Qt::UserRole + 1.
    explicit KeyedListModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_rows.size()); }
    // Replaces the rows. Keys must be unique within `rows`.
    void update(QList<Row> rows);
    // The index of the row with this key, or -1.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    const QList<Row> &rows() const { return _rows; }

Q_SIGNALS:
    void countChanged();
    // After every `update`, once its row operations are done.
    void updated();

private:
    QList<QByteArray> _roleNames;
    QList<Row> _rows;
};
