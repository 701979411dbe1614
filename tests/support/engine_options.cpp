#include "engine_options.h"

using namespace std::chrono_literals;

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
