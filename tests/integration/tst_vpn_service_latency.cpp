// Latency runs through the service: a pool of 10 against 25 local endpoints that count how many
// connections are open at once, the selected entry first, cancelling, the fastest server, the
// measuring of unmeasured entries and the start-up retry.

#include "core/app_config.h"
#include "test_store.h"
#include "vpn_service_fixture.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcoroiodevice.h>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

// The endpoints listen on a loopback address of their own, so that a connection meant for another
// test's server on 127.0.0.1 can never reach one and be counted.
const QString endpointHost = QStringLiteral("127.0.0.2");

// Endpoints that hold every connection open for a while before they greet it, and count how
// many connections they hold at once.
class Endpoints : public QObject
{
public:
    explicit Endpoints(int count, std::chrono::milliseconds hold = 30ms)
    {
        for (int i = 0; i < count; ++i) {
            auto *server = new QTcpServer(this);
            QVERIFY(server->listen(QHostAddress(endpointHost)));
            QObject::connect(server, &QTcpServer::newConnection, this, [this, server, hold] {
                while (QTcpSocket *socket = server->nextPendingConnection()) {
                    order.append(server->serverPort());
                    maxOpen = std::max(maxOpen, ++open);
                    QTimer::singleShot(hold, socket, [this, socket] {
                        socket->write("hi");
                        socket->flush();
                        --open;
                        socket->disconnectFromHost();
                        socket->deleteLater();
                    });
                }
            });
            ports.append(server->serverPort());
        }
    }
    QList<quint16> ports;
    QList<quint16> order; // ports in the order connections arrived
    int open = 0;
    int maxOpen = 0;
};

// A probe that counts as answered when the endpoint greets: the endpoint sees the whole probe.
QCoro::Task<int> greetingDelay(QString host, int port)
{
    QTcpSocket socket;
    QElapsedTimer timer;
    timer.start();
    socket.connectToHost(host, quint16(port));
    co_await qCoro(socket).waitForConnected(2s);
    if (socket.state() != QAbstractSocket::ConnectedState)
        co_return -1;
    if (!socket.bytesAvailable())
        co_await qCoro(socket).waitForReadyRead(2s);
    co_return socket.bytesAvailable() ? std::max<int>(1, int(timer.elapsed())) : -1;
}

ConnectionController::Probes greetingProbes(QList<int> *started = nullptr)
{
    ConnectionController::Probes probes;
    probes.tcp = [started](QString host, int port) {
        if (started)
            started->append(port);
        return greetingDelay(std::move(host), port);
    };
    probes.proxied = [](QString) -> QCoro::Task<int> { co_return -1; };
    return probes;
}

QString link(int i, quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
{
    return QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@%2:%3#N%4")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(host)
        .arg(port)
        .arg(i);
}

struct Rig
{
    TestStore t;
    std::unique_ptr<VpnService> service;

    explicit Rig(ConnectionController::Probes probes)
    {
        service = std::make_unique<VpnService>(t.store.get(), nullptr, DesktopEngine::Options{},
                                               fixture::environment(std::make_shared<ManualClock>(), probes));
        runTask(service->init());
        QTRY_VERIFY(service->selected()->ping.has_value()); // the start-up retry is done
    }
    QList<ConfigPtr> importAll(const QStringList &links)
    {
        runTask(service->importText(links.join(QLatin1Char('\n'))));
        QList<ConfigPtr> out;
        for (const QString &l : links)
            for (const ConfigPtr &c : service->configs())
                if (c->link == l)
                    out.append(c);
        return out;
    }
};

// Probes answering from a table by port; -1 for ports not in it.
ConnectionController::Probes tableProbes(QMap<int, int> byPort, QStringList *probed = nullptr)
{
    ConnectionController::Probes probes = fixture::instantProbes();
    probes.tcp = [byPort, probed](QString, int port) -> QCoro::Task<int> {
        if (probed)
            probed->append(QString::number(port));
        co_return byPort.value(port, -1);
    };
    return probes;
}

} // namespace

class TestVpnServiceLatency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunOverTwentyFiveEndpoints()
    {
        Endpoints endpoints(25);
        QList<int> started;
        Rig rig(greetingProbes(&started));
        QStringList links;
        for (int i = 0; i < 25; ++i)
            links.append(link(i, endpoints.ports[i], endpointHost));
        const QList<ConfigPtr> entries = rig.importAll(links);
        runTask(rig.service->select(entries[17]));
        started.clear();
        QList<int> done;
        QObject::connect(rig.service.get(), &VpnService::changed, [&] {
            if (rig.service->pinging())
                done.append(rig.service->pingDone());
        });

        runTask(rig.service->pingAll(entries));
        QCOMPARE(endpoints.maxOpen, 10);
        QCOMPARE(endpoints.order.size(), 25);
        QCOMPARE(started.size(), 25);
        QCOMPARE(started.first(), endpoints.ports[17]); // the selected one first
        QCOMPARE(rig.service->pingDone(), 25);
        QCOMPARE(rig.service->pingTotal(), 25);
        QVERIFY(rig.service->pingPending().isEmpty());
        QVERIFY(!rig.service->pinging());
        QCOMPARE(done.last(), 25);
        for (const ConfigPtr &c : entries)
            QVERIFY2(c->ping && *c->ping >= 1, qPrintable(c->name));
        // Written once, at the end of the run.
        rig.t.reopen();
        StorageService stored(rig.t.store.get());
        runTask(stored.init());
        for (const ConfigPtr &c : stored.loadConfigs())
            if (!AppConfig::isDeviceFreeServer(c->link))
                QVERIFY(c->ping && *c->ping >= 1);
    }

    void onlyOneRunAtATimeAndCancelling()
    {
        Endpoints endpoints(25);
        Rig rig(greetingProbes());
        QStringList links;
        for (int i = 0; i < 25; ++i)
            links.append(link(i, endpoints.ports[i], endpointHost));
        const QList<ConfigPtr> entries = rig.importAll(links);
        QObject::connect(rig.service.get(), &VpnService::changed, [&] {
            // Results are told together: cancel at the first news of three or more. The run
            // takes three rounds of held connections, longer than results are ever held back.
            if (rig.service->pinging() && rig.service->pingDone() >= 3)
                rig.service->cancelPing();
        });
        QCoro::Task<> run = rig.service->pingAll(entries);
        QVERIFY(rig.service->pinging());
        QCOMPARE(rig.service->pingPending().size(), 25);
        // A second run while one is under way returns at once and probes nothing.
        runTask(rig.service->pingAll(entries));
        QVERIFY(rig.service->pinging());
        runTask(std::move(run));

        QVERIFY(rig.service->pingPending().isEmpty());
        QVERIFY(rig.service->pingDone() < 25);
        QCOMPARE(endpoints.order.size(), rig.service->pingDone());
        int untouched = 0;
        for (const ConfigPtr &c : entries)
            untouched += c->ping ? 0 : 1;
        QCOMPARE(untouched, 25 - rig.service->pingDone());
    }

    void selectFastestSkipsFreeServers()
    {
        QStringList probed;
        // The built-in free server answers fastest, yet is never chosen.
        Rig rig(tableProbes({{443, 1}, {1001, 90}, {1002, 30}, {1003, -1}}, &probed));
        const QList<ConfigPtr> entries =
            rig.importAll({link(1, 1001), link(2, 1002), link(3, 1003),
                           link(4, 1004, AppConfig::ownServerHosts().first()) + QStringLiteral("%20Free")});
        QCOMPARE(AppConfig::isFreeServer(entries[3]->address, entries[3]->name, entries[3]->link), true);
        const ConfigPtr best = runTask(rig.service->selectFastest());
        QCOMPARE(best, entries[1]);
        QCOMPARE(rig.service->selected(), entries[1]);

        Rig silent(tableProbes({}));
        silent.importAll({link(1, 1001), link(2, 1002)});
        QVERIFY(!runTask(silent.service->selectFastest()));
    }

    void autoPingMeasuresWhatHasNoGoodResult()
    {
        QStringList probed;
        Rig rig(tableProbes({{1001, 10}, {1002, 20}, {1003, 30}, {1004, 40}}, &probed));
        const QList<ConfigPtr> entries = rig.importAll({link(1, 1001), link(2, 1002), link(3, 1003), link(4, 1004)});
        entries[0]->ping = 0;  // counts as not measured
        entries[1]->ping = -1; // failed
        entries[2]->ping = 5;  // good: left alone
        for (const ConfigPtr &c : rig.service->configs())
            if (AppConfig::isDeviceFreeServer(c->link))
                c->ping = 7;
        probed.clear();
        rig.service->autoPing();
        QTRY_VERIFY(!rig.service->pinging());
        probed.sort();
        QCOMPARE(probed, QStringList({"1001", "1002", "1004"}));
        QCOMPARE(entries[0]->ping, 10);
        QCOMPARE(entries[2]->ping, 5);
    }

    void theStartUpRetryNeverReplacesAGoodResult()
    {
        // The retry's probe fails while a run stores a good result for the same entry.
        TestStore t;
        {
            VpnService first(t.store.get(), nullptr, {}, fixture::environment());
            runTask(first.init());
            QTRY_VERIFY(first.selected()->ping == -1);
        }
        t.reopen();
        ConnectionController::Probes probes = fixture::instantProbes();
        bool answered = false;
        probes.tcp = [&answered](QString, int) -> QCoro::Task<int> {
            co_await QCoro::sleepFor(50ms);
            answered = true;
            co_return -1;
        };
        VpnService second(t.store.get(), nullptr, {}, fixture::environment(std::make_shared<ManualClock>(), probes));
        runTask(second.init()); // the retry is now waiting for its probe
        const ConfigPtr selected = second.selected();
        selected->ping = 33; // a run measured it meanwhile
        QSignalSpy spy(&second, &VpnService::changed);
        QTRY_VERIFY(answered); // the retry goes on as soon as its probe answers
        QCOMPARE(selected->ping, 33);
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVpnServiceLatency)
#include "tst_vpn_service_latency.moc"
