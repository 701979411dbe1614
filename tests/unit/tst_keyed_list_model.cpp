// The keyed list model turns a new row list into row operations, never a reset.

#include "ui/models/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks that update() brings the model to a new row list through insertions, removals, moves,
// layout changes and data changes, and counts those signals with spies. rowsOf() makes one row per
// character, with the character as the key and first value, and keysIn() reads the first value
// back through the model, so a short string describes a whole list. Where the starting list must
// not be counted, the spies are attached after the first update. The tests with many reorderings
// also attach Qt's model tester, which checks the model's signals and indexes as it changes.
QList<KeyedListModel::Row> rowsOf(const QString &keys, int value = 0)
{
    QList<KeyedListModel::Row> rows;
    for (const QChar key : keys)
        rows.append({QString(key), {QVariant(QString(key)), QVariant(value)}});
    return rows;
}

// Reads through data() instead of rows(), so it sees what a view would see. Roles start at
// Qt::UserRole + 1 in the order of the names given to the constructor, which makes this one "key".
QString keysIn(const KeyedListModel &model)
{
    QString keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys += model.data(model.index(i), Qt::UserRole + 1).toString();
    return keys;
}

} // namespace

// Each test builds its own model, so nothing carries over between them. The two random tests keep
// one model through their rounds, so each round starts from the list the previous one left.
class TestKeyedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("fill") << ""
                              << "abc";
        QTest::newRow("clear") << "abc"
                               << "";
        QTest::newRow("insert in the middle") << "ac"
                                              << "abc";
        // Two runs go here: b and c together, then e alone.
        QTest::newRow("remove runs") << "abcdef"
                                     << "adf";
        QTest::newRow("reverse") << "abcde"
                                 << "edcba";
        QTest::newRow("move one down") << "abcd"
                                       << "bcda";
        // All operations at once: a, c and e go, x and z come, and f moves ahead of b and d.
        QTest::newRow("mixed") << "abcdef"
                               << "fxbzd";
    }
    void transitions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        KeyedListModel model({"key", "value"});
        // In this mode a broken model rule is reported as a failure of the running test. The
        // tester is declared after the model, so it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.update(rowsOf(from));
        // Attached after the starting list is in place, so only the change from one list to the
        // other is watched.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.update(rowsOf(to));
        QCOMPARE(keysIn(model), to);
        QCOMPARE(resets.size(), 0);
    }

    void randomPermutationsEndInTheWantedOrder()
    {
        KeyedListModel model({"key", "value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The fixed seed gives the same lists on each run, so a failing round can be repeated.
        QRandomGenerator random(11);
        const QString alphabet = QStringLiteral("abcdefghijklmnop");
        for (int round = 0; round < 200; ++round) {
            QString keys;
            // Keeps each of the 16 letters with a chance of two in three, still in alphabetical
            // order; the loop below does the mixing.
            for (const QChar key : alphabet)
                if (random.bounded(3) != 0)
                    keys += key;
            // Shuffles from the end, swapping each position with one from 0 to i. An empty string
            // starts the loop at -1, so its body is not entered.
            for (int i = int(keys.size()) - 1; i > 0; --i)
                std::swap(keys[i], keys[random.bounded(i + 1)]);
            model.update(rowsOf(keys));
            QCOMPARE(keysIn(model), keys);
        }
    }

    // Large lists with rows that come, go and move, a few or most at a time: the model ends in
    // the wanted order and keeps to the rules views rely on, whichever way it reorders.
    void largeRandomChangesEndInTheWantedOrder()
    {
        KeyedListModel model({"key", "value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QRandomGenerator random(5);
        QStringList keys;
        for (int round = 0; round < 40; ++round) {
            QStringList next;
            // About one key in ten is dropped in each round.
            for (const QString &key : keys)
                if (random.bounded(10) != 0)
                    next.append(key);
            // The bound is exclusive, so the + 1 allows a position right at the end, and position
            // 0 in an empty list. Round and counter together make each key unique, for example
            // k3.7, so a dropped key does not come back.
            for (int i = 0; i < 30; ++i)
                next.insert(random.bounded(int(next.size()) + 1), QStringLiteral("k%1.%2").arg(round).arg(i));
            // Odd rounds swap three pairs, even rounds swap as many pairs as there are rows. This
            // is meant to reach both ways of reordering, which the two checks at the end confirm.
            const int swaps = round % 2 ? 3 : int(next.size()); // a few moves, or most rows
            for (int i = 0; i < swaps; ++i)
                next.swapItemsAt(random.bounded(int(next.size())), random.bounded(int(next.size())));
            // The round number is the second value, so rows that stay also change their data in
            // the same update that moves them.
            QList<KeyedListModel::Row> rows;
            for (const QString &key : next)
                rows.append({key, {QVariant(key), QVariant(round)}});
            model.update(rows);
            QStringList shown;
            for (int i = 0; i < model.rowCount(); ++i)
                shown.append(model.data(model.index(i), Qt::UserRole + 1).toString());
            QCOMPARE(shown, next);
            // Finding the last key shows that the lookup by key follows the new order too. The
            // list is not empty here, since 30 keys were just added.
            QCOMPARE(model.indexOfKey(next.last()), int(next.size()) - 1);
            keys = next;
        }
        // Without these two checks the test would still pass if one of the two ways of reordering
        // had never run.
        QVERIFY(layouts.size() > 0);
        QVERIFY(moves.size() > 0);
    }

    // How the rows get into order: few out of place are moved one by one, each once; when most
    // are, one layout change, after which a persistent index still names its row.
    void reorderingTakesFewSignals_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("layouts");
        // Row 500 goes to 1990. The 1490 rows it passes keep their order among themselves, so a
        // single move is enough.
        QTest::newRow("one row down") << 2000 << "one" << 1 << 0;
        QTest::newRow("two rows swapped") << 2000 << "swap" << 2 << 0;
        // No two rows keep their order here, so single moves would take 1999 signals; one layout
        // change replaces them.
        QTest::newRow("reversed") << 2000 << "reverse" << 0 << 1;
        // Just as much out of order as the row above, yet moved one by one: one row stays and the
        // other 39 move. The size of the list matters as well as the share of misplaced rows.
        QTest::newRow("small list reversed") << 40 << "reverse" << 39 << 0;
        QTest::newRow("unchanged") << 2000 << "none" << 0 << 0;
    }
    void reorderingTakesFewSignals()
    {
        QFETCH(int, rows);
        QFETCH(QString, change);
        QFETCH(int, moves);
        QFETCH(int, layouts);
        QStringList keys;
        for (int i = 0; i < rows; ++i)
            keys.append(QString::number(i));
        auto rowsOfKeys = [](const QStringList &order) {
            QList<KeyedListModel::Row> list;
            for (const QString &key : order)
                list.append({key, {QVariant(key), QVariant(0)}});
            return list;
        };
        KeyedListModel model({"key", "value"});
        model.update(rowsOfKeys(keys));
        // Points at row 500 of 2000, or row 10 of 40. The "one" change moves exactly this row, and
        // reversing 2000 rows takes it to 1499.
        const QPersistentModelIndex tracked = model.index(rows / 4);
        QStringList next = keys;
        if (change == QLatin1String("one"))
            next.move(rows / 4, rows - 10);
        else if (change == QLatin1String("swap"))
            next.swapItemsAt(3, rows - 3);
        else if (change == QLatin1String("reverse"))
            std::reverse(next.begin(), next.end());
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy laidOut(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.update(rowsOfKeys(next));
        QCOMPARE(moved.size(), moves);
        QCOMPARE(laidOut.size(), layouts);
        // The values are the same before and after, so a changed position must not be reported as
        // changed data.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(model.rows().size(), next.size());
        for (int i = 0; i < rows; ++i)
            QCOMPARE(model.rows().at(i).key, next.at(i));
        // The index has to name the same key wherever its row went. During a layout change the
        // model must update such indexes itself, or a view would lose its selection.
        QCOMPARE(model.data(tracked, Qt::UserRole + 1).toString(), keys.at(rows / 4));
    }

    // One removal per run of rows that went, however scattered, and one signal for neighbouring
    // rows whose same roles changed.
    void runsMakeOneSignalEach()
    {
        KeyedListModel model({"key", "value"});
        model.update(rowsOf(QStringLiteral("abcdefghij")));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Counted from 0, the new list has d at row 4, e at 5, f at 6 and h at 7. The value 0
        // equals the one set before, so only the rows edited below differ.
        auto rows = rowsOf(QStringLiteral("axyzdefhj"), 0); // b c go, x y z come, g i go
        rows[4].values[1] = 7;                              // e, f: the same role
        rows[5].values[1] = 7;
        rows[7].values[1] = 7; // h: alone
        model.update(rows);
        QCOMPARE(keysIn(model), QStringLiteral("axyzdefhj"));
        // One removal each for b with c, for g and for i, while x, y and z arrive as a single
        // insertion.
        QCOMPARE(removed.size(), 3);
        QCOMPARE(inserted.size(), 1);
        // Rows 4 and 5 are neighbours with the same changed role and share one signal. Row 6 is
        // unchanged and separates them from row 7, which gets its own.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 4);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 5);
        QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 7);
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
        // Argument 2 of dataChanged lists the roles. values[1] is served as Qt::UserRole + 2, and
        // the key's role must not be listed, as it did not change.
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
        // The count goes from 0 to 2, stays at 2 when the rows swap, then drops to 1, so only the
        // first and the last update notify.
        QCOMPARE(count.size(), 2);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.indexOfKey(QStringLiteral("b")), 0);
        // A key that has been removed must be gone from the lookup too, which then answers -1.
        QCOMPARE(model.indexOfKey(QStringLiteral("a")), -1);
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
