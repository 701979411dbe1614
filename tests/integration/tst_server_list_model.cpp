// The servers screen's list model over a real service: a latency run over 300 servers signals
// only the rows whose values changed, while the run goes on, never inserts, removes or resets
// during the run, and sorts by latency once the run has ended; a notification that changes
// nothing touches no row; the search narrows the rows in place.

#include "test_store.h"
#include "ui/models/server_list_model.h"
#include "vpn_service_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

namespace {

constexpr int serverCount = 300;

QString link(int i)
{
    return QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@127.0.0.1:%2#Node%3")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(20000 + i)
        .arg(i);
}

// Each port answers with its own latency; a few never answer.
ConnectionController::Probes byPort()
{
    ConnectionController::Probes probes = fixture::instantProbes();
    probes.tcp = [](QString, int port) -> QCoro::Task<int> {
        const int i = port - 20000;
        // Answers spread over several turns of the event loop, as a real run's do.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1 + std::abs(i) % 7));
        co_return i % 17 == 0 ? -1 : 900 - 3 * (i % 290);
    };
    return probes;
}

QString keyAt(const ServerListModel &model, int row)
{
    return model.data(model.index(row), Qt::UserRole + 2).toString(); // "key"
}

QHash<QString, QList<QVariant>> snapshot(const KeyedListModel &model)
{
    QHash<QString, QList<QVariant>> rows;
    for (const KeyedListModel::Row &row : model.rows())
        rows.insert(row.key, row.values);
    return rows;
}

int role(const char *name)
{
    return Qt::UserRole + 1 + int(ServerListModel::roles().indexOf(name));
}

bool anyPending(const ServerListModel &model)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.data(model.index(r), role("pending")).toBool())
            return true;
    return false;
}

} // namespace

class TestServerListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestStore> _t;
    std::unique_ptr<VpnService> _service;

private Q_SLOTS:
    void init()
    {
        _t = std::make_unique<TestStore>();
        _service = std::make_unique<VpnService>(_t->store.get(), nullptr, DesktopEngine::Options{},
                                                fixture::environment(std::make_shared<ManualClock>(), byPort()));
        runTask(_service->init());
        // Only the servers of this test.
        runTask(_service->removeConfig(_service->selected()));
        QStringList links;
        for (int i = 0; i < serverCount; ++i)
            links.append(link(i));
        QCOMPARE(runTask(_service->importText(links.join(QLatin1Char('\n')))), serverCount);
    }

    void cleanup()
    {
        _service.reset();
        _t.reset();
    }

    void aLatencyRunChangesOnlyTheRowsWhoseValuesChanged()
    {
        ServerListModel model(_service.get());
        model.watch();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSet<QString> signalled;
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &to) {
            for (int r = from.row(); r <= to.row(); ++r)
                signalled << keyAt(model, r);
        });
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy updates(&model, &KeyedListModel::updated);

        // A notification that changes nothing (the one-second tick) touches no row.
        Q_EMIT _service->changed();
        QVERIFY(updates.wait());
        QVERIFY(signalled.isEmpty());

        // Each rebuild signals exactly the rows whose values differ from the rebuild before.
        QHash<QString, QList<QVariant>> before = snapshot(model);
        QStringList problems;
        int rebuildsDuringRun = 0;
        connect(&model, &KeyedListModel::updated, this, [&] {
            const QHash<QString, QList<QVariant>> after = snapshot(model);
            QSet<QString> differing;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (before.value(it.key()) != it.value())
                    differing << it.key();
            if (differing != signalled)
                problems << QStringLiteral("%1 rows changed, %2 signalled").arg(differing.size()).arg(signalled.size());
            if (_service->pinging()) {
                ++rebuildsDuringRun;
                if (inserts.size() + removes.size() + moves.size() + layouts.size() + resets.size() > 0)
                    problems << QStringLiteral("rows came, went or moved during the run");
            }
            before = after;
            signalled.clear();
        });
        runTask(_service->pingAll());
        // The rebuild after the run's last notification.
        QTRY_VERIFY(!anyPending(model));

        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QVERIFY(rebuildsDuringRun > 1); // results reached the rows while the run went on
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(removes.size(), 0);
        // Once the run has ended the rows are in latency order: measured ascending, failures last.
        int lastPing = 0;
        bool failures = false;
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.data(model.index(r), role("kind")).toString() != QLatin1String("server"))
                continue;
            const int ping = model.data(model.index(r), role("ping")).toInt();
            if (ping < 1) {
                failures = true;
                continue;
            }
            QVERIFY2(!failures, "a measured server after a failed one");
            QVERIFY(ping >= lastPing);
            lastPing = ping;
        }
        QVERIFY(failures);
    }

    void searchNarrowsInPlace_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("servers");
        QTest::newRow("name") << "node29" << 11; // Node29, Node290..Node299
        QTest::newRow("port") << "20007" << 1;   // Node7's port only
        QTest::newRow("protocol, any case") << "  VLess " << serverCount;
        QTest::newRow("nothing") << "paris" << 0;
    }
    void searchNarrowsInPlace()
    {
        QFETCH(QString, query);
        QFETCH(int, servers);
        ServerListModel model(_service.get());
        model.watch();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setQuery(query);
        int shown = 0;
        bool noResults = false;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QString kind = model.data(model.index(r), role("kind")).toString();
            shown += kind == QLatin1String("server") ? 1 : 0;
            noResults = noResults || kind == QLatin1String("noResults");
        }
        QCOMPARE(shown, servers);
        QCOMPARE(noResults, servers == 0);
        model.setQuery({});
        QCOMPARE(model.rowCount(), serverCount + 2); // header, servers, gap
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerListModel)
#include "tst_server_list_model.moc"
