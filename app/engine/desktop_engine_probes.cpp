#include "engine/desktop_engine.h"

#include "platform/probe_thread.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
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

// The core's HTTP inbound answers a request it could not pass on (the server is down, refuses the
// client, or the target is out of reach behind it) with a bare 503 of its own: no body, no Date
// (which an origin server sends), and "Proxy-Connection: close". That is no answer from the target.
bool isCoresOwnRefusal(const QNetworkReply &reply, qint64 bodyBytes)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 503 && bodyBytes == 0 &&
           !reply.hasRawHeader("Date") &&
           reply.rawHeader("Proxy-Connection").trimmed().compare("close", Qt::CaseInsensitive) == 0;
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
    // Timed off the GUI thread, so that the window's own work is not measured with the server.
    co_return co_await ProbeThread::tcpConnect(std::move(host), quint16(port), tcpConnectLimit);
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
    qint64 bodyBytes = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, &bodyBytes] { bodyBytes += std::max<qint64>(0, reply->skip(reply->bytesAvailable())); });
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
    bodyBytes += std::max<qint64>(0, reply->skip(reply->bytesAvailable()));
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          (reply->error() == QNetworkReply::NoError || isStatusError(reply->error())) &&
                          !isCoresOwnRefusal(*reply, bodyBytes);
    reply->disconnect();
    reply->abort();
    reply->deleteLater();
    client->clearConnectionCache();
    co_return answered ? elapsed : -1;
}
