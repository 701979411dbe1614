// The two latency probes: a direct TCP connect, and one GET through the core's HTTP inbound.

#include "engine/desktop_engine.h"
#include "engine_options.h"
#include "fake_core.h"
#include "platform/unmanaged_system_proxy.h"
#include "test_store.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers every request with the same raw bytes, then closes the connection.
class RawHttpServer : public QObject
{
public:
    // Listens on a loopback port picked by the system, which url() then reports. Bytes from every
    // connection collect in one buffer that is never cleared, so an object is meant for a single
    // request.
    explicit RawHttpServer(QByteArray answer) : _answer(std::move(answer))
    {
        QVERIFY(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                // A pending socket belongs to the QTcpServer at first; from here it lives as long
                // as this object.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    _received += socket->readAll();
                    // A request may arrive in pieces, so nothing is sent until the blank line that
                    // ends its headers.
                    if (!_received.contains("\r\n\r\n"))
                        return;
                    socket->write(_answer);
                    // Closes only after the queued bytes are sent, so even the 262144-byte body
                    // leaves whole. With an empty answer the client sees a close without a single
                    // byte.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/generate_204").arg(_server.serverPort()); }
    QByteArray received() const { return _received; }

private:
    QTcpServer _server;
    QByteArray _answer;
    QByteArray _received;
};

} // namespace

// Both probes report milliseconds, at least 1 on success, and -1 for any failure. The data
// functions pair an input with the outcome expected, and the tests check only that split, as real
// times vary.
class TestDelayProbes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tcpDelay_data();
    void tcpDelay();
    void proxiedDelayWithoutCore_data();
    void proxiedDelayWithoutCore();
    void proxiedDelayThroughCore_data();
    void proxiedDelayThroughCore();
};

void TestDelayProbes::tcpDelay_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("answers");
    // Port -1 is a placeholder: tcpDelay() swaps in the port of its own server, which is unknown
    // while the table is built.
    QTest::newRow("listening, by address") << "127.0.0.1" << -1 << true;
    QTest::newRow("listening, by name") << "localhost" << -1 << true;
    QTest::newRow("refused") << "127.0.0.1" << int(freePort()) << false;
    QTest::newRow("name not resolved") << "no-such-host.invalid" << 443 << false;
    QTest::newRow("port 0") << "127.0.0.1" << 0 << false;
    // 65536 + 443 is 65979, which becomes 443 when cut to 16 bits. The probe has to refuse it
    // rather than connect to the wrapped port.
    QTest::newRow("port beyond 65535") << "127.0.0.1" << 65536 + 443 << false;
    QTest::newRow("no host") << "" << 443 << false;
}

void TestDelayProbes::tcpDelay()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, answers);
    QTcpServer server;
    // Any listens on IPv4 and IPv6, so "localhost" connects whichever family it resolves to.
    QVERIFY(server.listen(QHostAddress::Any));
    if (port == -1)
        port = server.serverPort();
    const int delay = runTask(DesktopEngine::tcpDelay(host, port));
    // A loopback connect takes well under a millisecond; success still reads as a latency, not a failure.
    if (answers)
        QVERIFY2(delay >= 1, qPrintable(QString::number(delay)));
    else
        QCOMPARE(delay, -1);
}

void TestDelayProbes::proxiedDelayWithoutCore_data()
{
    QTest::addColumn<QString>("url");
    // The port in this URL plays no part in the failure: the request goes to the engine's
    // httpPort, where nothing listens.
    QTest::newRow("no core on the engine's HTTP port") << "http://127.0.0.1:1/generate_204";
    QTest::newRow("not a URL") << "http://exa mple.com/";
    QTest::newRow("not http") << "ftp://127.0.0.1/file";
    QTest::newRow("relative") << "/generate_204";
}

void TestDelayProbes::proxiedDelayWithoutCore()
{
    QFETCH(QString, url);
    QTemporaryDir data;
    // No system proxy object is needed, as this test never starts the engine.
    DesktopEngine::Options options = fastEngineOptions(FakeCore::folder(), data.path(), nullptr);
    options.httpPort = freePort();
    const DesktopEngine engine(options);
    QCOMPARE(runTask(engine.proxiedDelay(url)), -1);
}

void TestDelayProbes::proxiedDelayThroughCore_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("counts");
    // A 204 has no body by definition, so the answer is complete at the blank line even without
    // Content-Length.
    QTest::newRow("204, empty body") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << true;
    QTest::newRow("404 counts too") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")
                                    << true;
    QTest::newRow("body read to its end")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 262144\r\n\r\n") + QByteArray(262144, 'x') << true;
    // Only 5 of the 1000 promised bytes arrive before the close, so a good status line alone is
    // not enough.
    QTest::newRow("body breaks off") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nshort") << false;
    QTest::newRow("closed without an answer") << QByteArray() << false;
    // What the core's HTTP inbound answers when the server behind it is down.
    QTest::newRow("the core's own 503: no answer")
        << QByteArray("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nProxy-Connection: close\r\n"
                      "Content-Length: 0\r\n\r\n")
        << false;
    // Shares the status and "Proxy-Connection: close" with the row above, but has a Date header
    // and a 4-byte body. The status and that one header must not be enough to reject an answer.
    QTest::newRow("a 503 of the target counts")
        << QByteArray("HTTP/1.1 503 Service Unavailable\r\nDate: Fri, 18 Dec 2026 03:47:01 GMT\r\n"
                      "Proxy-Connection: close\r\nContent-Length: 4\r\n\r\nbusy")
        << true;
    // The opposite half: an empty body as in the core's own 503, but no Proxy-Connection header.
    QTest::newRow("a bare 503 without the proxy's mark counts")
        << QByteArray("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n") << true;
}

void TestDelayProbes::proxiedDelayThroughCore()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, counts);
    FakeCore core;
    QTemporaryDir data;
    DesktopEngine engine(fastEngineOptions(FakeCore::folder(), data.path(), std::make_shared<UnmanagedSystemProxy>()));
    QVERIFY(runTask(engine.init()));
    // The probe needs the core's HTTP inbound, which listens only once start() has succeeded.
    runTask(engine.start(QStringLiteral(R"({"outbounds":[{"protocol":"freedom"}]})"), true));

    RawHttpServer target(answer);
    const int delay = runTask(engine.proxiedDelay(target.url()));
    // Stopped before the checks, because a failing check returns from the test at once and would
    // skip this line.
    runTask(engine.stop());
    // The request really went through the core's proxy to the target.
    QVERIFY(target.received().startsWith("GET /generate_204 HTTP/1.1\r\n"));
    if (counts)
        QVERIFY2(delay >= 1, qPrintable(QString::number(delay)));
    else
        QCOMPARE(delay, -1);
}

// Gives the sockets and processes a QCoreApplication with an event loop, without needing a
// display.
QTEST_GUILESS_MAIN(TestDelayProbes)
#include "tst_delay_probes.moc"
