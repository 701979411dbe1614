#pragma once

#include "core/clock.h"
#include "engine/desktop_engine.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The one owner of the core engine: start, stop, the gate on forced stops, the live figures and
// the two latency probes. Nothing else in the client holds the engine.
class ConnectionController
{
public:
    // A forced stop of an already stopped engine is asked for at most this often.
    static constexpr qint64 forceStopSpacingMs = 1500;

    // Latency probes; tests and benchmarks replace them. Empty means the engine's own.
    struct Probes
    {
        // Milliseconds to connect to host:port, -1 on failure.
        std::function<QCoro::Task<int>(QString host, int port)> tcp;
        // Milliseconds for one GET of the URL through the running core, -1 on failure.
        std::function<QCoro::Task<int>(QString url)> proxied;
    };

    ConnectionController(DesktopEngine::Options options, Probes probes, std::shared_ptr<Clock> clock);
    ~ConnectionController();

    // True when the core executable was found. Throws when the engine cannot start up.
    QCoro::Task<bool> init();
    QString version() const;
    // Called when the core ends on its own while starting or running.
    void setOnExit(std::function<void()> hook);

    QCoro::Task<> start(QString document, bool bypassLan);
    QCoro::Task<> stop();
    // Tells the engine to stop without waiting, unless that was done less than 1.5 s ago.
    // True when it did.
    bool forceStop();
    static bool forceStopAllowed(const std::optional<QDateTime> &last, const QDateTime &now);

    QString duration() const;
    qint64 uploadSpeed() const;
    qint64 downloadSpeed() const;
    bool isRunning() const;
    // How the core ended the last time it exited on its own since the last start.
    std::optional<DesktopEngine::CoreExit> lastExit() const;
    std::optional<QString> corePath() const;

    QCoro::Task<int> tcpDelay(QString host, int port);
    QCoro::Task<int> proxiedDelay(QString url);

private:
    std::unique_ptr<DesktopEngine> _engine;
    Probes _probes;
    std::shared_ptr<Clock> _clock;
    std::optional<QDateTime> _lastForceStop;
};
