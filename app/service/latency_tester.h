#pragma once

#include "store/storage_service.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

// Latency runs: a pool of workers over one queue, so at most `poolSize` probes are in flight and
// a slow server never holds up the others. Each result goes into the entry's `ping`.
//
// The listeners hear of the start at once and of the results at most once per `notifyInterval`:
// a result after a quiet spell is told at once, results that follow closely are told together at
// the end of the interval, and whatever is untold when the run ends is told then. A run over
// thousands of servers that answer at once thus costs the screens a few rebuilds, not one per
// server.
class LatencyTester
{
public:
    static constexpr int poolSize = 10;
    static constexpr std::chrono::milliseconds notifyInterval{50};
    // Milliseconds for one entry, below 1 when it did not answer.
    using Probe = std::function<QCoro::Task<int>(ConfigPtr)>;

    bool pinging() const { return _pinging; }
    int done() const { return _done; }
    int total() const { return _total; }
    const QSet<QString> &pending() const { return _pending; }

    // The entries in probing order: the selected one first, the others as given.
    static QList<ConfigPtr> order(QList<ConfigPtr> list, const std::optional<QString> &selectedId);
    // Never measured, or the last probe failed.
    static bool needsPing(const VpnConfig &config);
    // The answering entry with the smallest ping, free servers left out; null when none answered.
    static ConfigPtr fastest(const QList<ConfigPtr> &listed);

    LatencyTester();

    // One run over `list` in probing order; `notify` is called at the start, for results as
    // above, and before the run returns when results were untold.
    // Returns false at once, without probing, when a run is under way or the list is empty. When
    // it returns true the run has ended (finished or cancelled) and nothing is pending.
    QCoro::Task<bool> run(QList<ConfigPtr> list, Probe probe, std::function<void()> notify);
    // Probes in flight complete and keep their results; no new probe starts.
    void cancel() { _cancelled = true; }

private:
    QCoro::Task<> _worker(Probe probe);
    // After a result: tells the listeners now or at the end of the interval.
    void _resultIn();
    void _tell();

    bool _pinging = false;
    bool _cancelled = false;
    int _done = 0;
    int _total = 0;
    QSet<QString> _pending;
    std::deque<ConfigPtr> _queue;
    std::function<void()> _notify;
    QElapsedTimer _sinceTold;
    QTimer _untold; // runs while results wait to be told
};
