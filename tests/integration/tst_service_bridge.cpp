// What the screens see of the service: the QML-facing adapter (properties, operations that
// settle into result maps) and the server list model's row updates.

#include "await_task.h"
#include "test_store.h"
#include "ui/bridge/import_result.h"
#include "ui/bridge/vpn_service_qml.h"
#include "vpn_service_fixture.h"

#include <QCoro/QCoroQml>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString linkA = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#A");
const QString linkB = QStringLiteral("trojan://secret@b.example:443#B");

struct Rig
{
    TestStore t;
    std::unique_ptr<VpnService> service;
    std::unique_ptr<VpnServiceQml> adapter;
    QJSEngine js;

    Rig()
    {
        service = std::make_unique<VpnService>(
            t.store.get(), nullptr, DesktopEngine::Options{},
            fixture::environment(std::make_shared<ManualClock>(), fixture::instantProbes(40)));
        runTask(service->init());
        adapter = std::make_unique<VpnServiceQml>(service.get());
        adapter->servers()->watch(); // as the servers screen does
        js.globalObject().setProperty(QStringLiteral("service"), js.newQObject(adapter.get()));
        QJSEngine::setObjectOwnership(adapter.get(), QJSEngine::CppOwnership);
    }

    // Calls an operation from script as a screen does and waits for its result map.
    QVariantMap call(const QString &expression)
    {
        js.globalObject().setProperty(QStringLiteral("result"), QJSValue());
        const QJSValue started = js.evaluate(expression + QStringLiteral(".then(function (r) { result = r })"));
        if (started.isError())
            qWarning() << started.toString();
        QDeadlineTimer deadline(5000);
        while (js.globalObject().property(QStringLiteral("result")).isUndefined() && !deadline.hasExpired())
            QTest::qWait(5);
        return js.globalObject().property(QStringLiteral("result")).toVariant().toMap();
    }

    // The typed result of an import.
    ImportResult import(const QString &text)
    {
        js.globalObject().setProperty(QStringLiteral("result"), QJSValue());
        js.globalObject().setProperty(QStringLiteral("text"), text);
        js.evaluate(QStringLiteral("service.importText(text).then(function (r) { result = r })"));
        QDeadlineTimer deadline(5000);
        while (js.globalObject().property(QStringLiteral("result")).isUndefined() && !deadline.hasExpired())
            QTest::qWait(5);
        return js.globalObject().property(QStringLiteral("result")).toVariant().value<ImportResult>();
    }

    int row(const QString &serverId) const
    {
        return adapter->servers()->indexOfKey(QStringLiteral("server:") + serverId);
    }
};

} // namespace

class TestServiceBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoro::Qml::registerTypes(); }

    void operationsSettleIntoResults()
    {
        Rig rig;
        ImportResult imported = rig.import(linkA);
        QCOMPARE(imported.ok, true);
        QCOMPARE(imported.added, 1);
        QCOMPARE(rig.adapter->selectedServer().value("name").toString(), QStringLiteral("A"));
        QCOMPARE(rig.adapter->hasSelection(), true);

        // The user-facing text, never an exception into the event loop.
        imported = rig.import(QStringLiteral("nothing here"));
        QCOMPARE(imported.ok, false);
        QCOMPARE(imported.error, QStringLiteral("No valid VPN link found"));
        QCOMPARE(imported.alreadyAdded, false);

        imported = rig.import(linkA);
        QCOMPARE(imported.ok, false);
        QCOMPARE(imported.alreadyAdded, true);

        // Operations by id; an id that names nothing changes nothing.
        const QString id = rig.adapter->selectedServer().value("id").toString();
        QVariantMap r = rig.call(QStringLiteral("service.renameConfig('%1', '  Tokyo  ')").arg(id));
        QCOMPARE(r.value("ok").toBool(), true);
        QCOMPARE(rig.adapter->selectedServer().value("name").toString(), QStringLiteral("Tokyo"));
        r = rig.call(QStringLiteral("service.removeConfig('no such id')"));
        QCOMPARE(r.value("ok").toBool(), true);
        QCOMPARE(rig.row(id) >= 0, true);

        // Connecting without a core fails with the service's text and leaves the state.
        r = rig.call(QStringLiteral("service.toggle()"));
        QCOMPARE(r.value("ok").toBool(), false);
        QVERIFY(r.value("error").toString().startsWith(QStringLiteral("xray.exe not found")));
        QCOMPARE(rig.adapter->state(), 0);
    }

    void settingsAreAppliedByName()
    {
        Rig rig;
        const QVariantMap r =
            rig.call(QStringLiteral("service.saveSettings({sniffing: false, pingUrl: 'https://probe.example/'})"));
        QCOMPARE(r.value("ok").toBool(), true);
        QCOMPARE(rig.service->settings.sniffing, false);
        QCOMPARE(rig.service->settings.pingUrl, QStringLiteral("https://probe.example/"));
        QCOMPARE(rig.service->settings.bypassLan, true); // not named, not touched
        QVERIFY(rig.t.readRaw().contains("probe.example"));
    }

    // Nobody shows the list: it holds no rows and a latency run rebuilds nothing; the screen that
    // opens it gets it whole at once, and the count the screens read follows the service.
    void anUnwatchedListStaysEmpty()
    {
        Rig rig;
        ServerListModel *list = rig.adapter->servers();
        list->unwatch();
        QCOMPARE(list->rowCount(), 0);
        QSignalSpy updates(list, &KeyedListModel::updated);
        rig.call(QStringLiteral("service.importText('%1\\n%2')").arg(linkA, linkB));
        rig.call(QStringLiteral("service.pingAll([])"));
        QCoreApplication::processEvents();
        QCOMPARE(updates.size(), 0);
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(rig.adapter->listedCount(), 3); // the two and the built-in free server

        list->watch();
        QCOMPARE(rig.row(rig.service->configs.at(1)->id) >= 0, true);
        list->watch(); // a second screen over the first
        list->unwatch();
        QVERIFY(list->rowCount() > 0);
        list->unwatch();
        QCOMPARE(list->rowCount(), 0);
    }

    void listUpdatesByRowsNotResets()
    {
        Rig rig;
        rig.call(QStringLiteral("service.importText('%1\\n%2')").arg(linkA, linkB));
        ServerListModel *list = rig.adapter->servers();
        const int rows = list->rowCount();
        QVERIFY(rows >= 4); // a header, two servers and the built-in free server, a gap

        QSignalSpy resets(list, &QAbstractItemModel::modelReset);
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);

        // The one-second notification while connected: nothing on screen changes.
        Q_EMIT rig.service->changed();
        QCOMPARE(changed.size() + inserted.size() + removed.size() + resets.size(), 0);

        // A latency run changes the measured rows' values, row by row.
        rig.call(QStringLiteral("service.pingAll([])"));
        QVERIFY(changed.size() > 0);
        QCOMPARE(resets.size(), 0);
        const int a = rig.row(rig.service->configs.at(1)->id);
        QVERIFY(a >= 0);
        QCOMPARE(list->data(list->index(a), Qt::UserRole + 1 + int(ServerListModel::roles().indexOf("ping"))).toInt(),
                 40);
        QCOMPARE(list->data(list->index(a), Qt::UserRole + 1 + int(ServerListModel::roles().indexOf("latencyClass")))
                     .toString(),
                 QStringLiteral("good"));

        // A search narrows the rows without a reset.
        list->setQuery(QStringLiteral("trojan"));
        QCOMPARE(resets.size(), 0);
        QVERIFY(rig.row(rig.service->configs.at(2)->id) >= 0);
        QCOMPARE(rig.row(rig.service->configs.at(1)->id), -1);
    }
};

QTEST_GUILESS_MAIN(TestServiceBridge)
#include "tst_service_bridge.moc"
