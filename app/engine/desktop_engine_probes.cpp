#include "engine/desktop_engine.h"

#include "platform/tcp_connect.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <climits>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr auto tcpConnectLimit = 5s;
constexpr auto proxyConnectLimit = 6s;

// A measured success is at least 1 ms: below 1 means "failed" to everyone reading latencies, and a
// server on the local network can answer within the same millisecond.
int measured(const QElapsedTimer &timer)
{
    return int(std::clamp<qint64>(timer.elapsed(), 1, INT_MAX));
}

// QNetworkReply turns HTTP error statuses into errors; for a probe any complete response counts.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError &&
            error != QNetworkReply::ContentReSendError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<int> DesktopEngine::tcpDelay(QString host, int port)
{
    if (host.isEmpty() || port < 1 || port > 65535)
        co_return -1;
    QElapsedTimer timer;
    timer.start();
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy); // straight to the server, never through a proxy
    const bool connected = co_await TcpConnect::open(&socket, host, quint16(port), tcpConnectLimit);
    const int elapsed = measured(timer);
    socket.abort();
    co_return connected ? elapsed : -1;
}

QCoro::Task<int> DesktopEngine::proxiedDelay(QString url) const
{
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return -1;

    // A client of its own per probe, always through the core's HTTP inbound, dropped at the end.
    std::unique_ptr<QNetworkAccessManager, LaterDeleter> client(new QNetworkAccessManager);
    client->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromLatin1("127.0.0.1"), _options.httpPort));
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); // one request is measured
    QNetworkRequest request(target);

    QElapsedTimer timer;
    timer.start();
    QNetworkReply *reply = client->get(request);
    // The body is read to its end but not kept.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
    // The time limit covers reaching the local proxy: once the request is on its way, the core decides.
    bool underway = false;
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&underway] { underway = true; });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&underway] { underway = true; });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, &underway] {
        if (!underway && reply->isRunning())
            reply->abort();
    });
    limit.start(proxyConnectLimit);

    co_await qCoro(reply).waitForFinished();
    limit.stop();
    const int elapsed = measured(timer);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          (reply->error() == QNetworkReply::NoError || isStatusError(reply->error()));
    reply->disconnect();
    reply->abort();
    reply->deleteLater();
    client->clearConnectionCache();
    co_return answered ? elapsed : -1;
}
