/*
 * Answers HTTP requests with scripted responses, over plain TCP or TLS, one request per
 * connection. Both constructors end in listen(), which ties new connections to accept(); that
 * collects bytes up to the blank line after the headers, records the request and passes it to
 * answer(), which looks up the route and writes the reply. All of this runs in signal handlers, so
 * the thread's event loop must be running while a client waits.
 */
#include "local_http_server.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Codes not listed still get a phrase, so a test can script any status number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Values come back in the order received, with repeated headers as separate entries.
QList<QByteArray> LocalHttpServer::Request::values(const QByteArray &name) const
{
    QList<QByteArray> found;
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            found.append(value);
    return found;
}

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent), _server(std::make_unique<QTcpServer>())
{
    listen();
}

LocalHttpServer::LocalHttpServer(const Identity &identity, QObject *parent) : QObject(parent), _tls(true)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(identity.certificate);
    config.setPrivateKey(identity.key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    // Set before listen(), so that the first connection already has the certificate and key.
    server->setSslConfiguration(config);
    _server = std::move(server);
    listen();
}

void LocalHttpServer::listen()
{
    // Emitted once a connection is ready for use: at once for plain TCP, after the handshake for TLS.
    QObject::connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!_server->listen(QHostAddress::LocalHost, 0))
        qFatal("LocalHttpServer: cannot listen on 127.0.0.1");
}

std::optional<LocalHttpServer::Identity> LocalHttpServer::selfSignedIdentity()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QTemporaryDir dir;
    if (openssl.isEmpty() || !dir.isValid())
        return std::nullopt;
    QProcess process;
    // The key is written unencrypted (-nodes), so it can be loaded without a passphrase. The
    // address is also given as a subjectAltName because clients check an IP address against that
    // entry.
    process.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // After a timeout the tool may still be running, so it is stopped before its output folder
        // is removed.
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    Identity identity{QSslCertificate(certFile.readAll(), QSsl::Pem), QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

// A second response for the same path replaces the first, for requests that arrive afterwards.
void LocalHttpServer::route(const QByteArray &path, Response response)
{
    _routes.insert(path, std::move(response));
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(_tls ? "https" : "http").arg(port()).arg(path);
}

void LocalHttpServer::accept()
{
    // Takes every waiting connection, as several may be pending by the time this runs.
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
        // Sockets are children of the server, so they end with it.
        // The request read so far; released once the request is complete.
        auto buffer = std::make_shared<std::optional<QByteArray>>(QByteArray());
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            if (!*buffer) {
                socket->readAll(); // answered already; one request per connection
                return;
            }
            (*buffer)->append(socket->readAll());
            // The headers may arrive in several pieces; until the blank line is there, the next
            // readyRead continues with the same buffer. Bytes after it are not kept, so a request
            // body is not recorded.
            const qsizetype end = (*buffer)->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // removes below.
            const QList<QByteArray> lines = (*buffer)->left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            // Marks the connection as answered, so that later bytes take the discarding branch
            // above.
            buffer->reset();
            _requests.append(request);
            answer(socket, request);
        });
    }
}

void LocalHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    // Routes match without the query: "/a?x=1" finds "/a", while the recorded target keeps the
    // full text.
    const QByteArray path =
        request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    Response response;
    if (auto it = _routes.constFind(path); it != _routes.cend())
        response = *it;
    else
        response.status = 404;

    // Holds its own copy of the response, so changing the route during a delay does not affect
    // this answer. When several modes are set, hangUp wins over stream, and stream over trickle.
    const auto send = [this, socket, response] {
        if (response.hangUp) {
            socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
                          "\r\nConnection: close\r\n";
        for (const auto &[name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        if (response.stream) {
            // Sending the head also starts the stream, since its bytesWritten signal asks for the
            // first piece.
            socket->write(head + "\r\n");
            // Written as the client takes it, so the count is what really left for the client.
            QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, response](qint64) {
                // Limits how far the queue runs ahead of the client. With 40 KiB pieces and an
                // empty queue, two are written (80 KiB), then it waits for the client to take
                // some.
                constexpr qint64 queued = 64 * 1024;
                while (socket->bytesToWrite() < queued) {
                    const QByteArray piece = response.stream();
                    if (piece.isEmpty()) {
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(piece);
                    _streamed += piece.size();
                }
            });
            return;
        }
        if (response.trickle) {
            // Promise far more than will ever come.
            head += "Content-Length: 100000000\r\n\r\n";
            socket->write(head);
            // Owned by the socket, so the timer stops when the connection goes.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("#"); });
            // One byte every 20 ms is about 50 a second, so the promised length would take weeks.
            timer->start(20);
            return;
        }
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        socket->write(head);
        socket->write(response.body);
        socket->disconnectFromHost(); // after everything is written
    };
    // With the socket as context, the delayed answer is dropped if the client leaves and the
    // socket is deleted first.
    if (response.delay.count() > 0)
        QTimer::singleShot(response.delay, socket, send);
    else
        send();
}
