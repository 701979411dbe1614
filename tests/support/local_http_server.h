#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// A small HTTP/1.1 server on 127.0.0.1 (a free port) that answers each path with a scripted
// response, written as raw bytes so tests control every header, including repeats and odd values,
// and can play a slow or silent server. Optionally speaks HTTPS with a given certificate. It
// lives on the test's event loop; every connection ends with the server object.
class LocalHttpServer : public QObject
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Response
    {
        int status = 200;
        Headers headers;
        QByteArray body;
        // Wait this long before sending anything.
        std::chrono::milliseconds delay{0};
        // Send the status line and headers, then a byte of body now and then, never finishing:
        // a server that keeps the connection busy without ever completing the answer.
        bool trickle = false;
        // Close the connection without answering.
        bool hangUp = false;
        // Instead of `body`: pieces from this function, each sent once the client has taken most
        // of the one before, until it returns an empty piece or the client goes. No
        // Content-Length: the body ends when the connection closes.
        std::function<QByteArray()> stream{};
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;
        Headers headers;
        // Every value of the header `name` (compared without regard to case).
        QList<QByteArray> values(const QByteArray &name) const;
    };

    struct Identity
    {
        QSslCertificate certificate;
        QSslKey key;
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    // An HTTPS server presenting `identity`.
    explicit LocalHttpServer(const Identity &identity, QObject *parent = nullptr);

    // A fresh self-signed certificate for 127.0.0.1 and its key, made with the openssl tool;
    // nullopt when the tool is missing or fails.
    static std::optional<Identity> selfSignedIdentity();

    // Paths without a route get 404.
    void route(const QByteArray &path, Response response);
    quint16 port() const { return _server->serverPort(); }
    QString url(const QString &path) const;
    const QList<Request> &requests() const { return _requests; }
    // Bytes of streamed bodies written to clients so far.
    qint64 streamedBytes() const { return _streamed; }

private:
    void listen();
    void accept();
    void answer(class QTcpSocket *socket, const Request &request);

    std::unique_ptr<QTcpServer> _server;
    bool _tls = false;
    QMap<QByteArray, Response> _routes;
    QList<Request> _requests;
    qint64 _streamed = 0;
};
