// The servers screen's list model over a real service: a latency run over 300 servers changes
// the rows one result at a time (only the row of the server that got its result), never inserts,
// removes or resets during the run, and sorts by latency once the run has ended; a notification
// that changes nothing touches no row; the search narrows the rows in place.

#include "test_store.h"
#include "ui/models/server_list_model.h"
#include "vpn_service_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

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
        co_return i % 17 == 0 ? -1 : 900 - 3 * (i % 290);
    };
    return probes;
}

QString keyAt(const ServerListModel &model, int row)
{
    return model.data(model.index(row), Qt::UserRole + 2).toString(); // "key"
}

int role(const char *name)
{
    return Qt::UserRole + 1 + int(ServerListModel::roles().indexOf(name));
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

    void aLatencyRunChangesOneRowPerResult()
    {
        ServerListModel model(_service.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList changedKeys;
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &to) {
            for (int r = from.row(); r <= to.row(); ++r)
                changedKeys << keyAt(model, r);
        });
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

        // A notification that changes nothing (the one-second tick) touches no row.
        Q_EMIT _service->changed();
        QVERIFY(changedKeys.isEmpty());

        int results = 0;
        QStringList problems;
        connect(_service.get(), &VpnService::changed, this, [&] {
            if (!_service->pinging())
                return;
            if (_service->pingDone() == 0) {
                // The start: every server shows its busy mark.
                if (changedKeys.size() != serverCount)
                    problems << QStringLiteral("start changed %1 rows").arg(changedKeys.size());
            } else {
                ++results;
                // The server that got its result, and nothing else.
                if (changedKeys.size() != 1)
                    problems << QStringLiteral("result %1 changed %2 rows").arg(results).arg(changedKeys.size());
                else if (_service->pingPending().contains(changedKeys.first().mid(7)))
                    problems << QStringLiteral("result %1 changed a waiting row").arg(results);
            }
            changedKeys.clear();
            if (inserts.size() + removes.size() + moves.size() + resets.size() > 0)
                problems << QStringLiteral("rows came, went or moved during the run");
        });
        runTask(_service->pingAll());

        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(results, serverCount);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(removes.size(), 0);
        // Once the run has ended the rows are in latency order: measured ascending, failures last.
        QVERIFY(moves.size() > 0);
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
