// VpnService: latency runs and the fastest server.

#include "core/tasks.h"
#include "service/vpn_service.h"

QCoro::Task<int> VpnService::pingConnected()
{
    // The service can be destroyed while the request is running. The QPointer is then null, and
    // the result is returned without touching any member.
    const QPointer<VpnService> self(this);
    const int r = co_await _connection.proxiedDelay(_settings.pingUrl);
    if (!self)
        co_return r;
    // The live figure is a request through the tunnel too: the tunnel check learns from it.
    if (_state == VpnState::connected)
        _tunnel.observe(r);
    co_return r;
}

// The selected entry of a live connection is first measured through the tunnel. A result of 0 or
// less falls through to a plain TCP connect to its address, which is how all other entries are
// measured.
QCoro::Task<int> VpnService::_delayOf(ConfigPtr config)
{
    if (_state == VpnState::connected && config->id == _registry.selectedId) {
        const QPointer<VpnService> self(this);
        const int r = co_await pingConnected();
        if (r > 0 || !self)
            co_return r;
    }
    co_return co_await _connection.tcpDelay(config->address, config->port);
}

QCoro::Task<> VpnService::pingAll(std::optional<QList<ConfigPtr>> only)
{
    // A call during a run returns at once instead of waiting for that run, so the caller goes on
    // with the delays recorded so far.
    if (_latency.pinging())
        co_return;
    // Only a missing `only` means every listed entry; an empty list given by the caller stays
    // empty.
    const QList<ConfigPtr> list = LatencyTester::order(only ? *only : listedConfigs(), _registry.selectedId);
    const QPointer<VpnService> self(this);
    const bool ran = co_await _latency.run(
        list, [this](ConfigPtr c) { return _delayOf(std::move(c)); }, [this] { _notify(); });
    if (!ran || !self)
        co_return;
    co_await _storage.saveConfigs(_registry.configs);
    _notify();
}

void VpnService::autoPing()
{
    if (_latency.pinging())
        return;
    QList<ConfigPtr> need = listedConfigs();
    need.removeIf([](const ConfigPtr &c) { return !LatencyTester::needsPing(*c); });
    // Launched rather than awaited, so the caller is not held up and a failure ends in the log.
    if (!need.isEmpty())
        launch(pingAll(need), "Latency run failed: ");
}

QCoro::Task<ConfigPtr> VpnService::selectFastest()
{
    const QPointer<VpnService> self(this);
    co_await pingAll();
    if (!self)
        co_return ConfigPtr();
    const ConfigPtr best = LatencyTester::fastest(listedConfigs());
    if (!best)
        co_return ConfigPtr();
    co_await select(best);
    co_return best;
}

QCoro::Task<> VpnService::_retrySelectedIfTimedOut()
{
    const ConfigPtr s = selected();
    // Only an entry with no delay yet, or with one of 0 or less, is measured again.
    if (!s || (s->ping && *s->ping > 0))
        co_return;
    const QPointer<VpnService> self(this);
    const int r = co_await _delayOf(s);
    if (!self)
        co_return;
    // The user may have selected another entry during the measurement; the result is then dropped.
    const ConfigPtr now = selected();
    if (!now || now->id != s->id)
        co_return;
    // A good result that arrived meanwhile is never replaced by a failure.
    if (r < 1 && s->ping && *s->ping > 0)
        co_return;
    s->ping = r;
    co_await _storage.saveConfigs(_registry.configs);
    _notify();
}
