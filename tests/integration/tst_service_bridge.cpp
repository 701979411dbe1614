// What the screens see of the service: the QML-facing adapter (typed properties that notify one
// by one, operations that settle into results) and the server list model's row updates.

#include "await_task.h"
#include "engine_options.h"
#include "fake_core.h"
#include "platform/unmanaged_system_proxy.h"
#include "test_store.h"
#include "ui/bridge/import_result.h"
#include "ui/bridge/vpn_service_qml.h"
#include "vpn_service_fixture.h"

#include <QCoro/QCoroQml>
#include <QJSEngine>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString linkA = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#A");
const QString linkB = QStringLiteral("trojan://secret@b.example:443#B");

struct Rig
{
    TestStore t;
    QTemporaryDir data;
    std::unique_ptr<FakeCore> core;
    std::unique_ptr<VpnService> service;
    std::unique_ptr<VpnServiceQml> adapter;
    QJSEngine js;

    // `withCore`: over the fake core, with the connection tick every 20 ms.
    explicit Rig(bool withCore = false)
    {
        VpnServiceEnvironment env = fixture::environment(std::make_shared<ManualClock>(), fixture::instantProbes(40));
        DesktopEngine::Options engine;
        if (withCore) {
            core = std::make_unique<FakeCore>();
            engine = fastEngineOptions(FakeCore::folder(), data.path(), std::make_shared<UnmanagedSystemProxy>());
            env.timings.tick = 20ms;
        }
        service = std::make_unique<VpnService>(t.store.get(), nullptr, engine, env);
        runTask(service->init());
        adapter = std::make_unique<VpnServiceQml>(service.get());
        adapter->servers()->watch(); // as the servers screen does
        js.globalObject().setProperty(QStringLiteral("service"), js.newQObject(adapter.get()));
        QJSEngine::setObjectOwnership(adapter.get(), QJSEngine::CppOwnership);
    }

    ~Rig()
    {
        if (service->coreRunning())
            runTask(service->shutdown());
    }

    // Calls an operation from script as a screen does and waits for its result.
    QVariant call(const QString &expression)
    {
        js.globalObject().setProperty(QStringLiteral("result"), QJSValue());
        const QJSValue started = js.evaluate(expression + QStringLiteral(".then(function (r) { result = r })"));
        if (started.isError())
            qWarning() << started.toString();
        QDeadlineTimer deadline(5000);
        while (js.globalObject().property(QStringLiteral("result")).isUndefined() && !deadline.hasExpired())
            QTest::qWait(5);
        return js.globalObject().property(QStringLiteral("result")).toVariant();
    }
    ServiceResult result(const QString &expression) { return call(expression).value<ServiceResult>(); }

    // The typed result of an import.
    ImportResult import(const QString &text)
    {
        js.globalObject().setProperty(QStringLiteral("text"), text);
        return call(QStringLiteral("service.importText(text)")).value<ImportResult>();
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
        QCOMPARE(rig.adapter->selectedServer().name, QStringLiteral("A"));
        QCOMPARE(rig.adapter->selectedServer().protocol, QStringLiteral("VLESS"));
        QCOMPARE(rig.adapter->selectedServer().subscriptionId, QString());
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
        const QString id = rig.adapter->selectedServer().id;
        ServiceResult done = rig.result(QStringLiteral("service.renameConfig('%1', '  Tokyo  ')").arg(id));
        QVERIFY(done.ok);
        QCOMPARE(rig.adapter->selectedServer().name, QStringLiteral("Tokyo"));
        done = rig.result(QStringLiteral("service.removeConfig('no such id')"));
        QVERIFY(done.ok);
        QCOMPARE(rig.row(id) >= 0, true);

        // What an operation delivered comes typed: the measured delay, the chosen entry.
        done = rig.result(QStringLiteral("service.selectFastest()"));
        QVERIFY(done.ok);
        QCOMPARE(done.server.id, id);
        QCOMPARE(done.server.ping, QVariant(40));
        QCOMPARE(done.server.latencyClass, QStringLiteral("good"));
        done = rig.result(QStringLiteral("service.select('%1')").arg(id));
        QVERIFY(done.ok && !done.ended); // nothing was connected

        // Connecting without a core fails with the service's text and leaves the state.
        done = rig.result(QStringLiteral("service.toggle()"));
        QVERIFY(!done.ok);
        QVERIFY2(done.error.startsWith(QStringLiteral("xray.exe not found")), qPrintable(done.error));
        QCOMPARE(rig.adapter->state(), VpnServiceQml::ConnectionState::Disconnected);
        // Script reads the result's fields by name.
        QCOMPARE(rig.js.evaluate(QStringLiteral("result.ok === false && result.error.length > 0")).toBool(), true);
    }

    void settingsAreSavedAsOneValue()
    {
        Rig rig;
        QSignalSpy settingsChanged(rig.adapter.get(), &VpnServiceQml::settingsChanged);
        QSignalSpy stateChanged(rig.adapter.get(), &VpnServiceQml::stateChanged);
        ConnectionSettings next = rig.adapter->settings();
        QCOMPARE(next.sniffing, true);
        next.sniffing = false;
        next.pingUrl = QStringLiteral("https://probe.example/");
        rig.js.globalObject().setProperty(QStringLiteral("next"), rig.js.toScriptValue(next));
        QVERIFY(rig.result(QStringLiteral("service.saveSettings(next)")).ok);
        QCOMPARE(rig.service->settings().sniffing, false);
        QCOMPARE(rig.service->settings().pingUrl, QStringLiteral("https://probe.example/"));
        QCOMPARE(rig.service->settings().bypassLan, true); // as it was
        QCOMPARE(rig.adapter->settings(), next);
        QVERIFY(rig.t.readRaw().contains("probe.example"));
        QCOMPARE(settingsChanged.count(), 1);
        QCOMPARE(stateChanged.count(), 0);
    }

    // Each property notifies when its own value changes: while connected, the tick changes only
    // the timer and the rates, and nothing else is told to read again.
    void theTickNotifiesOnlyWhatItChanges()
    {
        Rig rig(true);
        rig.call(QStringLiteral("service.importText('%1')").arg(linkA));
        QSignalSpy state(rig.adapter.get(), &VpnServiceQml::stateChanged);
        QVERIFY(rig.result(QStringLiteral("service.toggle()")).ok);
        QCOMPARE(rig.adapter->state(), VpnServiceQml::ConnectionState::Connected);
        QCOMPARE(state.count(), 2); // connecting, connected

        // Every notification of the adapter, by property.
        const QMetaObject *meta = rig.adapter->metaObject();
        QHash<QString, std::shared_ptr<QSignalSpy>> spies;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal())
                spies.insert(QString::fromLatin1(property.name()),
                             std::make_shared<QSignalSpy>(rig.adapter.get(), property.notifySignal()));
        }
        QCOMPARE(spies.size(), 16);
        QSignalSpy whole(rig.adapter.get(), &VpnServiceQml::changed);
        // The core reports traffic: the rates move with every statistics answer.
        qint64 total = 0;
        const auto flowing = [&] {
            total += 50'000;
            rig.core->setCounters({{QStringLiteral("outbound>>>proxy>>>traffic>>>uplink"), total},
                                   {QStringLiteral("outbound>>>proxy>>>traffic>>>downlink"), 2 * total}});
            return spies.value(QStringLiteral("uploadSpeed"))->count() > 0 &&
                   spies.value(QStringLiteral("downloadSpeed"))->count() > 0;
        };
        QTRY_VERIFY(flowing());
        QTRY_VERIFY(whole.count() >= 10); // ten ticks at least
        const QStringList tickChanges{QStringLiteral("statusDuration"), QStringLiteral("uploadSpeed"),
                                      QStringLiteral("downloadSpeed"), QStringLiteral("freeRemainingMs")};
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            if (!tickChanges.contains(it.key()))
                QVERIFY2(it.value()->isEmpty(), qPrintable(it.key()));
        // Fewer notifications of the rates than ticks: only those where they changed.
        QVERIFY(spies.value(QStringLiteral("uploadSpeed"))->count() <= whole.count());

        QVERIFY(rig.result(QStringLiteral("service.toggle()")).ok);
        QCOMPARE(rig.adapter->state(), VpnServiceQml::ConnectionState::Disconnected);
        QCOMPARE(spies.value(QStringLiteral("state"))->count(), 2); // disconnecting, disconnected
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
        QCOMPARE(rig.row(rig.service->configs().at(1)->id) >= 0, true);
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
        const int a = rig.row(rig.service->configs().at(1)->id);
        QVERIFY(a >= 0);
        QCOMPARE(list->data(list->index(a), Qt::UserRole + 1 + int(ServerListModel::roles().indexOf("ping"))).toInt(),
                 40);
        QCOMPARE(list->data(list->index(a), Qt::UserRole + 1 + int(ServerListModel::roles().indexOf("latencyClass")))
                     .toString(),
                 QStringLiteral("good"));

        // A search narrows the rows without a reset.
        list->setQuery(QStringLiteral("trojan"));
        QCOMPARE(resets.size(), 0);
        QVERIFY(rig.row(rig.service->configs().at(2)->id) >= 0);
        QCOMPARE(rig.row(rig.service->configs().at(1)->id), -1);
    }
};

QTEST_GUILESS_MAIN(TestServiceBridge)
#include "tst_service_bridge.moc"
