/*
 * Judges a running tunnel with a loop of checks and signals when the judgement changes. start()
 * launches _loop, which awaits _check and then sleeps for a time that depends on the health;
 * observe() can launch an extra _check in between. _checking keeps two checks of one watch from
 * overlapping. start() and stop() raise _generation, and a coroutine that finds another number
 * after a wait ends without touching the state.
 */
#include "service/tunnel_watch.h"

#include "core/tasks.h"
#include "platform/tcp_connect.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>

#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

TunnelWatch::TunnelWatch(Probes probes, Timings timings, QObject *parent)
    : QObject(parent), _probes(std::move(probes)), _timings(timings)
{
    if (!_probes.reach)
        _probes.reach = [](QString host, int port) { return connectTo(std::move(host), port); };
}

TunnelWatch::~TunnelWatch() = default;

TunnelWatch::Health TunnelWatch::verdict(int proxied, std::optional<Failure> reach)
{
    // For example, 120 ms gives working whatever reach holds; -1 gives silent with refused, and
    // unknown with none or no value.
    if (proxied > 0)
        return Health::working;
    if (reach && *reach != Failure::none)
        return Health::silent;
    // The server answers (or was not asked): the probe URL may just be out of reach.
    return Health::unknown;
}

TunnelWatch::Failure TunnelWatch::failureOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return Failure::refused;
    case QAbstractSocket::HostNotFoundError:
        return Failure::notFound;
    case QAbstractSocket::SocketTimeoutError:
        return Failure::timedOut;
    default:
        return Failure::unreachable;
    }
}

QCoro::Task<TunnelWatch::Failure> TunnelWatch::connectTo(QString host, int port)
{
    // The range is checked before the cast to quint16 below, which would turn 65536 into 0.
    if (host.isEmpty() || port < 1 || port > 65535)
        co_return Failure::notFound;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy); // the server itself, never the tunnel
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    const bool connected = co_await TcpConnect::open(&socket, host, quint16(port), 5s, &error);
    socket.abort();
    co_return connected ? Failure::none : failureOf(error);
}

void TunnelWatch::start(QString host, int port, QString probeUrl)
{
    // Raised first, so that the loop and check of an earlier watch no longer match and end after
    // their current wait.
    ++_generation;
    _host = std::move(host);
    _port = port;
    _probeUrl = std::move(probeUrl);
    _watching = true;
    // An outdated check returns without clearing this flag; left set, it would make the new loop's
    // first check return at once.
    _checking = false;
    _set(Health::unknown, Failure::none);
    launch(_loop(_generation), "Tunnel check failed: ");
}

void TunnelWatch::stop()
{
    ++_generation;
    _watching = false;
    _checking = false;
    // Whoever stops the watch is ending the connection and tells its listeners itself.
    _health = Health::unknown;
    _failure = Failure::none;
}

void TunnelWatch::observe(int proxied)
{
    if (!_watching)
        return;
    if (proxied > 0) {
        _set(Health::working, Failure::none);
        return;
    }
    // Only a tunnel thought to be working needs the extra check; in the other states the loop's
    // next round decides.
    if (_health == Health::working && !_checking)
        launch(_check(_generation), "Tunnel check failed: ");
}

QCoro::Task<> TunnelWatch::_loop(quint64 generation)
{
    // The object may be destroyed during a wait, so self is tested before any member is read.
    const QPointer<TunnelWatch> self(this);
    while (self && generation == _generation) {
        co_await _check(generation);
        if (!self || generation != _generation)
            co_return;
        // stop() does not wake this sleep; the loop ends when it is over and the condition is
        // tested again.
        co_await QCoro::sleepFor(_health == Health::silent ? _timings.silent : _timings.working);
    }
}

QCoro::Task<> TunnelWatch::_check(quint64 generation)
{
    if (_checking)
        co_return;
    _checking = true;
    const QPointer<TunnelWatch> self(this);
    const QString host = _host;
    const int port = _port;
    int proxied = -1;
    try {
        proxied = co_await _probes.proxied(_probeUrl);
    } catch (...) {
        proxied = -1; // a probe that throws counts as no answer
    }
    // _checking is left alone here: it may by now belong to a newer watch, whose checks could
    // overlap if it were cleared.
    if (!self || generation != _generation)
        co_return;
    std::optional<Failure> reach;
    // The direct connect is made only after a failed request; otherwise reach stays empty.
    if (proxied < 1) {
        try {
            reach = co_await _probes.reach(host, port);
        } catch (...) {
            reach = Failure::unreachable;
        }
        if (!self || generation != _generation)
            co_return;
    }
    // Cleared before _set emits, so that a listener calling observe() can launch a new check.
    _checking = false;
    ++_checks;
    const Health health = verdict(proxied, reach);
    // Reading reach is valid here, because verdict() gives silent only when it holds a failure.
    _set(health, health == Health::silent ? *reach : Failure::none);
}

void TunnelWatch::_set(Health health, Failure failure)
{
    if (health == _health && failure == _failure)
        return;
    // Both fields are written before the signal, so listeners read a matching pair.
    _health = health;
    _failure = failure;
    Q_EMIT changed();
}
