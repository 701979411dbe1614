// The keyed list model turns a new row list into row operations, never a reset.

#include "ui/models/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<KeyedListModel::Row> rowsOf(const QString &keys, int value = 0)
{
    QList<KeyedListModel::Row> rows;
    for (const QChar key : keys)
        rows.append({QString(key), {QVariant(QString(key)), QVariant(value)}});
    return rows;
}

QString keysIn(const KeyedListModel &model)
{
    QString keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys += model.data(model.index(i), Qt::UserRole + 1).toString();
    return keys;
}

} // namespace

class TestKeyedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("fill") << "" << "abc";
        QTest::newRow("clear") << "abc" << "";
        QTest::newRow("insert in the middle") << "ac" << "abc";
        QTest::newRow("remove runs") << "abcdef" << "adf";
        QTest::newRow("reverse") << "abcde" << "edcba";
        QTest::newRow("move one down") << "abcd" << "bcda";
        QTest::newRow("mixed") << "abcdef" << "fxbzd";
    }
    void transitions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        KeyedListModel model({"key", "value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.update(rowsOf(from));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.update(rowsOf(to));
        QCOMPARE(keysIn(model), to);
        QCOMPARE(resets.size(), 0);
    }

    void randomPermutationsEndInTheWantedOrder()
    {
        KeyedListModel model({"key", "value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QRandomGenerator random(11);
        const QString alphabet = QStringLiteral("abcdefghijklmnop");
        for (int round = 0; round < 200; ++round) {
            QString keys;
            for (const QChar key : alphabet)
                if (random.bounded(3) != 0)
                    keys += key;
            for (int i = int(keys.size()) - 1; i > 0; --i)
                std::swap(keys[i], keys[random.bounded(i + 1)]);
            model.update(rowsOf(keys));
            QCOMPARE(keysIn(model), keys);
        }
    }

    void changedValuesOnlyNotifyTheirRowsAndRoles()
    {
        KeyedListModel model({"key", "value"});
        model.update(rowsOf(QStringLiteral("abc")));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        model.update(rowsOf(QStringLiteral("abc"))); // the one-second notification: nothing new
        QCOMPARE(changed.size(), 0);

        auto rows = rowsOf(QStringLiteral("abc"));
        rows[1].values[1] = 42;
        model.update(rows);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({Qt::UserRole + 2}));
        QCOMPARE(model.data(model.index(1), Qt::UserRole + 2).toInt(), 42);
        QCOMPARE(inserted.size(), 0);
    }

    void countFollowsTheRows()
    {
        KeyedListModel model({"key", "value"});
        QSignalSpy count(&model, &KeyedListModel::countChanged);
        model.update(rowsOf(QStringLiteral("ab")));
        model.update(rowsOf(QStringLiteral("ba")));
        model.update(rowsOf(QStringLiteral("b")));
        QCOMPARE(count.size(), 2);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.indexOfKey(QStringLiteral("b")), 0);
        QCOMPARE(model.indexOfKey(QStringLiteral("a")), -1);
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
