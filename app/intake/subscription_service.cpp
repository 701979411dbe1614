#include "intake/subscription_service.h"

#include "core/base64_util.h"
#include "core/import_limit.h"
#include "core/saturating.h"
#include "intake/capped_body.h"
#include "intake/link_parser.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// What the network layer may hold of a body that the client has not taken yet.
constexpr qint64 receiveBuffer = 256 * 1024;

// 9999-12-31T23:59:59Z. Later expiry dates are meaningless and would overflow date arithmetic.
constexpr qint64 latestExpireSecs = 253402300799;

// The texts name no URL or host: the subscription URL is the user's credential.
QString networkErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The subscription server refused the connection");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The subscription server closed the connection unexpectedly");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The subscription server was not found. Check the address and your internet connection");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The connection to the subscription server timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Could not establish a secure connection to the subscription server (its certificate "
                              "could not be verified)");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("No network connection");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("The subscription server redirected too many times");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("The subscription server redirected to an insecure (http) address");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("Could not reach the subscription server through the system proxy");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("Only http and https subscription addresses are supported");
    default:
        return QStringLiteral("Could not download the subscription (network error %1)").arg(int(error));
    }
}

QString tooLargeText()
{
    return ImportLimit::tooLargeText();
}

QString damagedText()
{
    return QStringLiteral("The subscription server sent a damaged compressed list");
}

QString unsupportedCodingText()
{
    return QStringLiteral("The subscription server sent the list in a compression the client does not support");
}

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

std::optional<QString> header(const QNetworkReply &reply, const char *name)
{
    if (!reply.hasRawHeader(name))
        return std::nullopt;
    return QString::fromUtf8(reply.rawHeader(name));
}

// A decimal integer, else a real number truncated toward zero. A figure beyond the 64-bit range
// (no provider counts that many bytes or seconds) is no figure: `absurd` is set and it is skipped,
// as text that is no number is, rather than read as the largest value, which would show as a
// quota, or usage, of exabytes.
std::optional<qint64> readFigure(const QString &text, bool *absurd)
{
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok, 10);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    // An overflowing real comes back as infinity with ok false; anything else that failed is not a number.
    if (!ok && !std::isinf(real))
        return std::nullopt;
    if (std::isnan(real))
        return std::nullopt;
    if (!(std::abs(real) < 9223372036854775808.0)) {
        *absurd = true;
        return std::nullopt;
    }
    return saturating::truncate(real);
}

// One GET with its own manager, so nothing (connections, the network thread) outlives the
// download. Objects are deleted later, because the reply's signals may resume the awaiting
// coroutine from inside their own emission.
struct Exchange
{
    QNetworkAccessManager *manager = new QNetworkAccessManager;
    QPointer<QNetworkReply> reply;
    QTimer *timer = new QTimer(manager);
    // Made when the first bytes of the body arrive, when the headers name its coding.
    std::unique_ptr<CappedBody> body;
    qint64 maxBody;
    bool timedOut = false;
    QMetaObject::Connection onTimeout, onData;

    Exchange(const QUrl &url, qint64 maxBody) : maxBody(maxBody)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(SubscriptionService::userAgent));
        // Naming the codings ourselves (the ones the network layer offers anyway) makes it hand
        // over the body as it came, so its decoded size is counted while it arrives.
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
        reply = manager->get(request);
        // The network layer stops reading from the server while this much is waiting for us.
        reply->setReadBufferSize(receiveBuffer);
        timer->setSingleShot(true);
        onTimeout = QObject::connect(timer, &QTimer::timeout, reply, [this] {
            timedOut = true;
            reply->abort();
        });
        onData = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { receive(); });
    }

    // Takes what has arrived; gives up on the download as soon as the body is refused.
    void receive()
    {
        if (!body)
            body = std::make_unique<CappedBody>(CappedBody::codingOf(reply->rawHeader("Content-Encoding")), maxBody);
        if (!body->append(reply->readAll()))
            reply->abort();
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;
    ~Exchange()
    {
        // The handlers point into this object, and an unfinished reply must not keep running.
        QObject::disconnect(onTimeout);
        QObject::disconnect(onData);
        timer->stop();
        if (reply && !reply->isFinished())
            reply->abort();
        manager->deleteLater();
    }
};

} // namespace

QCoro::Task<SubscriptionFetchResult> SubscriptionService::fetch(QString url, QString subscriptionId,
                                                                SubscriptionFetchLimits limits)
{
    const QUrl target(url.trimmed()); // tolerant, as browsers are: a space in the path is encoded
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        fail(QStringLiteral("The subscription URL is not a valid http or https address"));

    Exchange exchange(target, limits.bodyBytes);
    exchange.timer->start(limits.time);
    co_await qCoro(exchange.reply.data()).waitForFinished();
    exchange.timer->stop();
    QNetworkReply *const reply = exchange.reply;
    const bool timedOut = exchange.timedOut;

    if (timedOut)
        fail(QStringLiteral("The subscription server did not answer within %1 seconds")
                 .arg(QString::number(double(limits.time.count()) / 1000.0)));
    if (exchange.body && exchange.body->state() == CappedBody::State::tooLarge)
        fail(tooLargeText());

    // A redirect the client gave up on also carries the last 3xx status; the reason is clearer.
    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        reply->error() == QNetworkReply::InsecureRedirectError)
        fail(networkErrorText(reply->error()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        if (code < 200 || code >= 300)
            fail(QStringLiteral("HTTP %1").arg(code));
    }
    const CappedBody::Coding coding = CappedBody::codingOf(reply->rawHeader("Content-Encoding"));
    if (coding == CappedBody::Coding::unsupported)
        fail(unsupportedCodingText());
    if (exchange.body && exchange.body->state() == CappedBody::State::damaged)
        fail(damagedText());
    if (reply->error() != QNetworkReply::NoError)
        fail(networkErrorText(reply->error()));
    if (!status.isValid())
        fail(networkErrorText(QNetworkReply::UnknownNetworkError));

    exchange.receive(); // whatever arrived with the end of the reply
    if (exchange.body->state() == CappedBody::State::tooLarge)
        fail(tooLargeText());
    if (!exchange.body->finish())
        fail(damagedText());
    const QByteArray body = exchange.body->take();

    SubscriptionFetchResult result;
    result.configs = LinkParser::parseAll(QString::fromUtf8(body), subscriptionId, maxConfigs);
    if (result.configs.isEmpty())
        fail(QStringLiteral("No supported servers found in this subscription"));

    const Usage usage = readUsage(header(*reply, "subscription-userinfo"));
    result.upload = usage.upload;
    result.download = usage.download;
    result.total = usage.total;
    result.expire = usage.expire;
    result.title = readTitle(header(*reply, "profile-title"));
    result.devicesUsed = readDeviceCount(header(*reply, "x-devices-used"));
    result.devicesLimit = readDeviceCount(header(*reply, "x-devices-limit"));
    co_return result;
}

void SubscriptionService::applyInfo(Subscription &subscription, const SubscriptionFetchResult &result)
{
    subscription.upload = result.upload;
    subscription.download = result.download;
    subscription.total = result.total;
    subscription.expire = result.expire;
    subscription.devicesUsed = result.devicesUsed;
    subscription.devicesLimit = result.devicesLimit;
    subscription.updatedAt = QDateTime::currentDateTime();
    if (result.title && !result.title->isEmpty())
        subscription.name = *result.title;
}

SubscriptionService::Usage SubscriptionService::readUsage(const std::optional<QString> &header)
{
    Usage usage;
    if (!header)
        return usage;
    std::optional<qint64> upload, download, total, expire;
    for (const QString &piece : header->split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        if (parts.size() != 2)
            continue;
        const QString name = parts[0].trimmed().toLower();
        bool absurd = false;
        const std::optional<qint64> value = readFigure(parts[1].trimmed(), &absurd);
        if (absurd)
            qWarning().noquote() << "Subscription usage figure out of range, ignored:" << piece.trimmed();
        if (!value)
            continue;
        if (name == QLatin1String("upload"))
            upload = value;
        else if (name == QLatin1String("download"))
            download = value;
        else if (name == QLatin1String("total"))
            total = value;
        else if (name == QLatin1String("expire"))
            expire = value;
    }
    usage.upload = upload.value_or(0);
    usage.download = download.value_or(0);
    usage.total = total.value_or(0);
    if (expire && *expire >= 1)
        usage.expire = QDateTime::fromSecsSinceEpoch(std::min(*expire, latestExpireSecs));
    return usage;
}

std::optional<QString> SubscriptionService::readTitle(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    const QString title = header->trimmed();
    if (title.isEmpty())
        return std::nullopt;
    static const QLatin1String prefix("base64:");
    if (!title.startsWith(prefix, Qt::CaseInsensitive))
        return title;
    const auto decoded = Base64Util::tryDecode(title.mid(prefix.size()));
    if (!decoded)
        return std::nullopt;
    return decoded->trimmed();
}

std::optional<qint64> SubscriptionService::readDeviceCount(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    bool ok = false;
    const qint64 value = header->trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}
