#include "engine_options.h"

#include <QHostAddress>
#include <QTcpServer>

#include <vector>

using namespace std::chrono_literals;

QList<quint16> freePorts(int count)
{
    // All listening at once, so the system hands out distinct ports.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, 0))
            qFatal("freePorts: cannot listen on 127.0.0.1");
        ports.append(server->serverPort());
        servers.push_back(std::move(server));
    }
    return ports;
}

DesktopEngine::Options fastEngineOptions(const QString &coreDir, const QString &dataDir,
                                         std::shared_ptr<SystemProxy> systemProxy)
{
    DesktopEngine::Options options;
    options.coreDir = coreDir;
    options.dataDir = dataDir;
    options.systemProxy = std::move(systemProxy);
    const QList<quint16> ports = freePorts(3);
    options.socksPort = ports[0];
    options.httpPort = ports[1];
    options.apiPort = ports[2];
    // The fake core is an interpreted script: on a busy machine it may take a while to listen.
    options.readinessAttempts = 60;
    options.readinessPause = 50ms;
    options.terminationGrace = 500ms;
    options.statsInterval = 100ms;
    options.statsQueryLimit = 1000ms;
    return options;
}
