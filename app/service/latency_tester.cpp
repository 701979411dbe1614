#include "service/latency_tester.h"

#include "service/server_traits.h"

#include <algorithm>
#include <vector>

LatencyTester::LatencyTester()
{
    _untold.setSingleShot(true);
    QObject::connect(&_untold, &QTimer::timeout, &_untold, [this] { _tell(); });
}

QList<ConfigPtr> LatencyTester::order(QList<ConfigPtr> list, const std::optional<QString> &selectedId)
{
    if (!selectedId)
        return list;
    const auto it = std::find_if(list.begin(), list.end(), [&](const ConfigPtr &c) { return c->id == *selectedId; });
    if (it != list.end())
        std::rotate(list.begin(), it, it + 1);
    return list;
}

bool LatencyTester::needsPing(const VpnConfig &config)
{
    return !config.ping || *config.ping < 1;
}

ConfigPtr LatencyTester::fastest(const QList<ConfigPtr> &listed)
{
    ConfigPtr best;
    for (const ConfigPtr &c : listed) {
        if (ServerTraits::of(*c).free || !c->ping || *c->ping <= 0)
            continue;
        if (!best || *c->ping < *best->ping)
            best = c;
    }
    return best;
}

QCoro::Task<bool> LatencyTester::run(QList<ConfigPtr> list, Probe probe, std::function<void()> notify)
{
    if (_pinging || list.isEmpty())
        co_return false;
    _pinging = true;
    _cancelled = false;
    _done = 0;
    _total = int(list.size());
    _pending.clear();
    for (const ConfigPtr &c : list)
        _pending.insert(c->id);
    _queue.assign(list.begin(), list.end());
    _notify = std::move(notify);
    _tell();

    // Tasks start at once and run side by side; awaiting them in turn only collects them.
    std::vector<QCoro::Task<>> workers;
    workers.reserve(poolSize);
    for (int i = 0; i < poolSize; ++i)
        workers.push_back(_worker(probe));
    for (QCoro::Task<> &worker : workers)
        co_await worker;
    if (_untold.isActive())
        _tell();
    _notify = nullptr;

    _queue.clear();
    _pinging = false;
    _pending.clear();
    co_return true;
}

QCoro::Task<> LatencyTester::_worker(Probe probe)
{
    while (!_queue.empty() && !_cancelled) {
        const ConfigPtr entry = _queue.front();
        _queue.pop_front();
        int result = -1;
        try {
            result = co_await probe(entry);
        } catch (...) {
            result = -1; // a probe that throws counts as no answer
        }
        entry->ping = result;
        _pending.remove(entry->id);
        ++_done;
        _resultIn();
    }
}

void LatencyTester::_resultIn()
{
    if (_untold.isActive())
        return;
    const auto since = std::chrono::milliseconds(_sinceTold.elapsed());
    if (since >= notifyInterval)
        _tell();
    else
        _untold.start(notifyInterval - since);
}

void LatencyTester::_tell()
{
    _untold.stop();
    _sinceTold.start();
    if (_notify)
        _notify();
}
