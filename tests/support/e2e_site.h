#pragma once

// What the end-to-end tests set up around the real core: where the core is in the run tree, the
// tools the loopback servers need, a test CA the core trusts, and a local web site with a page to
// fetch and a probe URL, reached through the core's HTTP inbound.

#include "e2e_servers.h"
#include "fake_windows_tools.h"
#include "local_http_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace e2e {

// The core's folder and program in the run tree (ORVIK_RUN_TREE/xray).
QString coreDir();
QString corePath();
// The pid the engine wrote into its data folder, 0 when none.
qint64 corePidIn(const QString &dataDir);
// What is missing for the end-to-end tests (the core, the server programs), empty when nothing.
QStringList missing();
// Waits up to five seconds until nothing answers on the core's fixed ports.
bool corePortsFree();
// One GET through the core's HTTP inbound; the body, or nothing when the request failed.
QCoro::Task<std::optional<QByteArray>> fetchThroughCore(QUrl url);

class Site
{
public:
    // Throws std::runtime_error when the CA cannot be made.
    Site();
    ~Site();
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    // A page big enough that the core's counters move clearly.
    const QByteArray &page() const { return _page; }
    QUrl pageUrl() const;
    // Answers after 20 ms, so that a probe through the tunnel cannot round to 0 ms.
    QUrl probeUrl() const;
    const TestCa &ca() const { return *_ca; }
    LocalHttpServer &web() { return *_web; }

    // A proxy server of `kind`; null when it did not come up, with the reason in lastError().
    std::unique_ptr<ProxyServer> startServer(Kind kind);
    QString lastError() const { return _lastError; }

private:
    QByteArray _page;
    std::unique_ptr<TestCa> _ca;
    // The core is a Go program: it trusts the test CA through SSL_CERT_FILE, with its certificate
    // checks left on.
    std::unique_ptr<ScopedEnv> _trust;
    std::unique_ptr<LocalHttpServer> _web;
    QString _lastError;
};

} // namespace e2e
