#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// Whether the tunnel behind a running core carries traffic. The core's local port answering says
// nothing about the server behind it: one request through the core's HTTP inbound to the probe
// URL does, as a browser would use it. When that request fails it cannot tell a server that is
// down from a probe URL out of reach (no internet beyond the server), so a TCP connect to the
// server's own address decides. The check runs when the connection starts and again while it
// lasts, more often while the server does not answer, so a recovery shows within seconds.
class TunnelWatch : public QObject
{
    Q_OBJECT

public:
    enum class Health {
        unknown, // not checked yet, or the server answers but the probe URL is out of reach
        working, // a request went through the tunnel
        silent,  // nothing went through and the server does not answer a connect
    };
    // Why the server did not answer a connect.
    enum class Failure { none, refused, timedOut, notFound, unreachable };

    struct Probes
    {
        // Milliseconds for one GET of the URL through the running core, below 1 on failure.
        std::function<QCoro::Task<int>(QString url)> proxied;
        // A TCP connect straight to the server: none when it answered. Empty: a real connect.
        std::function<QCoro::Task<Failure>(QString host, int port)> reach;
    };
    struct Timings
    {
        // Between checks while the tunnel works (or cannot be judged), and while it does not.
        std::chrono::milliseconds working{15000};
        std::chrono::milliseconds silent{4000};
    };

    TunnelWatch(Probes probes, Timings timings, QObject *parent = nullptr);
    ~TunnelWatch() override;

    // One check's verdict: the proxied request's result, and the connect's outcome when that
    // request failed (none when it was not tried).
    static Health verdict(int proxied, std::optional<Failure> reach);
    static Failure failureOf(QAbstractSocket::SocketError error);
    // A real TCP connect to host:port, never through a proxy, with a limit of 5 seconds.
    static QCoro::Task<Failure> connectTo(QString host, int port);

    // Starts watching the tunnel to host:port (a check at once); forgets what an earlier watch knew.
    void start(QString host, int port, QString probeUrl);
    // Stops watching; the health is unknown again, without a change signal (the caller is ending
    // the connection and notifies). A check in flight is ignored when it ends.
    void stop();
    bool watching() const { return _watching; }
    // A request through the tunnel that was made elsewhere (the live latency figure): a success
    // shows the tunnel works; a failure while it seemed to work checks again at once.
    void observe(int proxied);

    Health health() const { return _health; }
    Failure failure() const { return _failure; }
    int checks() const { return _checks; }

Q_SIGNALS:
    // The health or the failure changed.
    void changed();

private:
    QCoro::Task<> _loop(quint64 generation);
    QCoro::Task<> _check(quint64 generation);
    void _set(Health health, Failure failure);

    Probes _probes;
    Timings _timings;
    QString _host;
    int _port = 0;
    QString _probeUrl;
    bool _watching = false;
    bool _checking = false;
    quint64 _generation = 0;
    Health _health = Health::unknown;
    Failure _failure = Failure::none;
    int _checks = 0;
};
