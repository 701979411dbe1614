/*
 * Prepares the surroundings of a test that runs the real core and fetches through it. missing()
 * and corePortsFree() tell whether a run can start; a Site then supplies the CA, the web pages and
 * the proxy servers, and fetchThroughCore() sends a request through the core's HTTP port. A Site
 * must exist before the core starts, because the core takes SSL_CERT_FILE from its environment at
 * launch.
 */
#include "e2e_site.h"

#include "engine/desktop_engine.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

#include <qcoro/qcoronetworkreply.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace e2e {

QString coreDir()
{
    return QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("xray"));
}

QString corePath()
{
    return QDir(coreDir()).filePath(QStringLiteral("xray"));
}

// Text that is not a number also gives 0, which alive() reports as not running.
qint64 corePidIn(const QString &dataDir)
{
    QFile file(QDir(dataDir).filePath(QStringLiteral("xray.pid")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QStringList missing()
{
    QStringList absent;
    if (!QFile::exists(corePath()))
        absent.append(corePath() + QStringLiteral(" (build the whole tree first)"));
    for (const char *tool : {"v2ray", "v2ctl", "ss-server", "trojan", "openssl"})
        if (program(QString::fromLatin1(tool)).isEmpty())
            absent.append(QString::fromLatin1(tool) + QStringLiteral(" (run scripts/deps.sh test)"));
    return absent;
}

bool corePortsFree()
{
    for (int i = 0; i < 100; ++i) {
        if (!answers(DesktopEngine::httpPort) && !answers(DesktopEngine::socksPort) && !answers(DesktopEngine::apiPort))
            return true;
        // qWait() keeps the event loop turning, so a core that is being stopped from this process
        // can finish meanwhile.
        QTest::qWait(50);
    }
    return false;
}

// The URL is taken by value because the coroutine outlives the call; a reference could dangle
// after the first suspension.
QCoro::Task<std::optional<QByteArray>> fetchThroughCore(QUrl url)
{
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), DesktopEngine::httpPort));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = nam.get(request);
    co_await qCoro(reply).waitForFinished(10s);
    std::optional<QByteArray> body;
    // After the 10 second limit the reply may still be running with error() at NoError, so
    // isFinished() is checked too. An empty successful answer gives an empty body, not nullopt.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    reply->deleteLater();
    co_return body;
}

Site::Site()
{
    // Stops at the first line that reaches 65536 bytes; the numbered lines make a lost or repeated
    // part show up in a comparison.
    for (int i = 0; _page.size() < 64 * 1024; ++i)
        _page += "line " + QByteArray::number(i) + " of the end-to-end test page\n";
    _ca = std::make_unique<TestCa>();
    _trust = std::make_unique<ScopedEnv>("SSL_CERT_FILE", QFile::encodeName(_ca->caFile()));
    _web = std::make_unique<LocalHttpServer>();
    _web->route("/page", {200, {{"Content-Type", "text/plain"}}, _page});
    _web->route("/probe", {204, {}, {}, 20ms});
}

Site::~Site() = default;

QUrl Site::pageUrl() const
{
    return QUrl(_web->url(QStringLiteral("/page")));
}

QUrl Site::probeUrl() const
{
    return QUrl(_web->url(QStringLiteral("/probe")));
}

// Turns the exception into null and a stored reason. A later success does not clear that reason,
// so lastError() has meaning only after a null result.
std::unique_ptr<ProxyServer> Site::startServer(Kind kind)
{
    try {
        return e2e::startServer(kind, *_ca, _web->port());
    } catch (const std::exception &e) {
        _lastError = QString::fromUtf8(e.what());
        return nullptr;
    }
}

} // namespace e2e
