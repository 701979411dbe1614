// Latency figures while the GUI thread is busy: a handler that blocks the event loop for most of
// every few milliseconds stands in for a window drawing heavy frames. The TCP probe must report
// what the connect took, not when the busy loop got round to noticing it, and a run over
// endpoints of known delays must rank them in that order.

#include "engine/desktop_engine.h"
#include "models/vpn_config.h"
#include "service/latency_tester.h"
#include "test_store.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Keeps the event loop busy: every `period` (0: every turn of the loop) a handler spins for `busy`.
class BusyLoop
{
public:
    BusyLoop(std::chrono::milliseconds period, std::chrono::milliseconds busy)
    {
        _timer.setInterval(period);
        QObject::connect(&_timer, &QTimer::timeout, [busy] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < busy.count()) {
            }
        });
        _timer.start();
    }

private:
    QTimer _timer;
};

// A loopback listener whose accept queue is full: the kernel drops further connection requests,
// and the client's first retry comes a second later. Half a second after the probe starts the
// queue is emptied, so that retry is taken: a connect to it takes about one second.
class FullBacklog
{
public:
    FullBacklog()
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(_fd, 0) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        // Fill the queue with connections nobody accepts.
        for (int i = 0; i < 3; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address);
            _fillers.append(client);
        }
        QThread::msleep(50);
    }
    ~FullBacklog()
    {
        _stop = true;
        if (_acceptor.joinable())
            _acceptor.join();
        for (int fd : _accepted)
            ::close(fd);
        for (int fd : _fillers)
            ::close(fd);
        ::close(_fd);
    }
    quint16 port = 0;

    void releaseAfter(std::chrono::milliseconds delay)
    {
        _acceptor = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            while (!_stop) {
                pollfd p{_fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0) {
                    const int fd = ::accept(_fd, nullptr, nullptr);
                    if (fd >= 0)
                        _accepted.append(fd);
                }
            }
        });
    }

private:
    int _fd = -1;
    QList<int> _fillers;
    QList<int> _accepted;
    std::atomic<bool> _stop = false;
    std::thread _acceptor;
};

int median(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

class TestLatencyUnderLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loopbackFiguresIgnoreTheBusyThread()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Every turn of the event loop spins for 8 ms: a connect timed on it would read at least
        // one spin (the connect starts on one turn and is seen on a later one).
        BusyLoop busy(0ms, 8ms);
        QList<int> figures;
        for (int i = 0; i < 21; ++i)
            figures.append(runTask(DesktopEngine::tcpDelay(QStringLiteral("127.0.0.1"), server.serverPort())));
        QVERIFY2(std::all_of(figures.cbegin(), figures.cend(), [](int f) { return f >= 1; }),
                 qPrintable(QString::number(figures.first())));
        // A loopback connect takes well under a millisecond; allow a few for a loaded machine.
        QVERIFY2(median(figures) <= 3, qPrintable(QString::number(median(figures))));
    }

    void runRanksKnownDelays()
    {
        QTcpServer instant;
        QVERIFY(instant.listen(QHostAddress::LocalHost));
        FullBacklog slow;
        QVERIFY(slow.port != 0);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 refused = closed.serverPort();
        closed.close();

        auto entry = [](const QString &name, quint16 port) {
            auto c = std::make_shared<VpnConfig>();
            c->id = name;
            c->name = name;
            c->address = QStringLiteral("127.0.0.1");
            c->port = port;
            c->link = QStringLiteral("vless://id@127.0.0.1:%1#%2").arg(port).arg(name);
            return c;
        };
        const QList<ConfigPtr> list{entry(QStringLiteral("slow"), slow.port), entry(QStringLiteral("refused"), refused),
                                    entry(QStringLiteral("instant"), instant.serverPort())};
        BusyLoop busy(0ms, 8ms);
        slow.releaseAfter(500ms);
        LatencyTester tester;
        const bool ran = runTask(tester.run(
            list, [](ConfigPtr c) { return DesktopEngine::tcpDelay(c->address, c->port); }, [] {}));
        QVERIFY(ran);
        QCOMPARE(*list[1]->ping, -1);
        QVERIFY2(*list[2]->ping >= 1 && *list[2]->ping < 100, qPrintable(QString::number(*list[2]->ping)));
        // The kernel's first retry of a dropped connection request comes after one second.
        QVERIFY2(*list[0]->ping >= 900 && *list[0]->ping < 4000, qPrintable(QString::number(*list[0]->ping)));
        QCOMPARE(LatencyTester::fastest(list), list[2]);
    }
};

QTEST_GUILESS_MAIN(TestLatencyUnderLoad)
#include "tst_latency_under_load.moc"
