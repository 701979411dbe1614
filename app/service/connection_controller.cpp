#include "service/connection_controller.h"

#include "core/tasks.h"

ConnectionController::ConnectionController(DesktopEngine::Options options, Probes probes, std::shared_ptr<Clock> clock)
    : _engine(std::make_unique<DesktopEngine>(std::move(options))), _probes(std::move(probes)),
      _clock(clock ? std::move(clock) : Clock::system())
{
    // The engine's own probes: the one place they are reached from.
    if (!_probes.tcp)
        _probes.tcp = [](QString host, int port) { return DesktopEngine::tcpDelay(std::move(host), port); };
    if (!_probes.proxied)
        _probes.proxied = [engine = _engine.get()](QString url) { return engine->proxiedDelay(std::move(url)); };
}

ConnectionController::~ConnectionController() = default;

QCoro::Task<bool> ConnectionController::init()
{
    co_return co_await _engine->init();
}

QString ConnectionController::version() const
{
    return _engine->version;
}

void ConnectionController::setOnExit(std::function<void()> hook)
{
    _engine->onExit = std::move(hook);
}

QCoro::Task<> ConnectionController::start(QString document, bool bypassLan)
{
    co_await _engine->start(std::move(document), bypassLan);
}

QCoro::Task<> ConnectionController::stop()
{
    co_await _engine->stop();
}

bool ConnectionController::forceStopAllowed(const std::optional<QDateTime> &last, const QDateTime &now)
{
    return !last || last->msecsTo(now) >= forceStopSpacingMs;
}

bool ConnectionController::forceStop()
{
    const QDateTime now = _clock->now();
    if (!forceStopAllowed(_lastForceStop, now))
        return false;
    _lastForceStop = now;
    launch(_engine->stop(), "Engine stop failed: ");
    return true;
}

QString ConnectionController::duration() const
{
    return _engine->duration();
}
qint64 ConnectionController::uploadSpeed() const
{
    return _engine->uploadSpeed;
}
qint64 ConnectionController::downloadSpeed() const
{
    return _engine->downloadSpeed;
}
bool ConnectionController::isRunning() const
{
    return _engine->isRunning();
}
std::optional<DesktopEngine::CoreExit> ConnectionController::lastExit() const
{
    return _engine->lastExit;
}
std::optional<QString> ConnectionController::corePath() const
{
    return _engine->xrayPath();
}

QCoro::Task<int> ConnectionController::tcpDelay(QString host, int port)
{
    co_return co_await _probes.tcp(std::move(host), port);
}

QCoro::Task<int> ConnectionController::proxiedDelay(QString url)
{
    co_return co_await _probes.proxied(std::move(url));
}
