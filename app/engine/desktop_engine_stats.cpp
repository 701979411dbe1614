/*
 * Measures the traffic of the running core by asking it for its counters at a fixed interval. A
 * timer starts _pollStats, which runs the core's own program as a query tool, has _sumCounters add
 * up the answer and turns the difference from the previous totals into upload and download speed.
 * The query is awaited, so the engine or the core may be gone when it returns, and both are
 * checked before any result is stored. The last totals are the state shared between polls: while
 * both are 0, a sample only sets the baseline.
 */
#include "engine/desktop_engine.h"

#include "core/json.h"
#include "core/saturating.h"
#include "core/tasks.h"
#include "platform/tool_runner.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// 2^40 bytes, which is 1 TiB for one sample.
constexpr qint64 maxRate = qint64(1) << 40;

// Bytes since the last sample, never negative (a core that restarted its counting) and never absurd.
qint64 rate(qint64 total, qint64 last)
{
    // With last 1000 and total 5000 this gives 4000; with last 5000 and total 300 the negative
    // difference becomes 0. Nothing is divided by time, so the result is bytes per poll interval.
    return std::clamp<qint64>(saturating::sub(total, last), 0, maxRate);
}

qint64 amount(const Json &entry)
{
    const auto value = entry.find("value");
    if (value == entry.end())
        return 0;
    // Older cores print the counter as a string, newer ones as a number.
    const QString text = value->is_string() ? json::qstr(value->get<std::string>()) : json::qstr(value->dump());
    // The whole text must be an integer: "12.5" or "null" fails to convert and counts as 0.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

// No value means the answer was not a JSON object, and the caller skips the sample. An object
// without a "stat" list is a valid answer with both totals 0.
std::optional<DesktopEngine::TrafficTotals> DesktopEngine::_sumCounters(const QByteArray &answer)
{
    const std::optional<Json> parsed = json::parseBounded(answer);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    TrafficTotals totals;
    const auto stat = parsed->find("stat");
    if (stat == parsed->end() || !stat->is_array())
        return totals;
    for (const Json &entry : *stat) {
        if (!entry.is_object())
            continue;
        const auto nameField = entry.find("name");
        const QString name =
            nameField != entry.end() && nameField->is_string() ? json::qstr(nameField->get<std::string>()) : QString();
        // Traffic that went out directly or was blocked did not pass the proxy, so a counter such
        // as "outbound>>>direct>>>traffic>>>uplink" is left out of the sums.
        if (name.contains(QLatin1String(">>>direct>>>")) || name.contains(QLatin1String(">>>blackhole>>>")))
            continue;
        if (name.endsWith(QLatin1String("uplink")))
            totals.up = saturating::add(totals.up, amount(entry));
        else if (name.endsWith(QLatin1String("downlink")))
            totals.down = saturating::add(totals.down, amount(entry));
    }
    return totals;
}

void DesktopEngine::_startStats()
{
    // Stopping first keeps it to one timer, however often this is called.
    _stopStats();
    _statsTimer = new QTimer(this);
    _statsTimer->setInterval(_options.statsInterval);
    connect(_statsTimer, &QTimer::timeout, this, [this] { launch(_pollStats(), "Statistics poll failed: "); });
    _statsTimer->start();
}

void DesktopEngine::_stopStats()
{
    if (_statsTimer) {
        _statsTimer->stop();
        _statsTimer->deleteLater();
    }
    _statsTimer = nullptr;
}

QCoro::Task<> DesktopEngine::_pollStats()
{
    // A query slower than the interval makes the next ticks return here, so that two polls do not
    // run side by side.
    if (_statsBusy || !_xrayPath || !_process)
        co_return;
    _statsBusy = true;
    const QPointer<DesktopEngine> self(this);
    const QPointer<QProcess> core = _process;
    const QStringList arguments{QString::fromLatin1("api"),      QString::fromLatin1("statsquery"),
                                QString::fromLatin1("-s"),       QStringLiteral("127.0.0.1:%1").arg(_options.apiPort),
                                QString::fromLatin1("-pattern"), QString::fromLatin1("outbound>>>")};
    const ToolRunner::Result result = co_await ToolRunner::run(*_xrayPath, arguments, _options.statsQueryLimit);
    // Has to come before any use of a member: the engine may have been destroyed during the wait.
    if (!self)
        co_return;
    // Cleared ahead of the checks below, so that a failed query does not block the polls after it.
    _statsBusy = false;
    // An answer that arrives after the core was stopped or replaced belongs to no current sample.
    if (!result.succeeded() || !core || core != _process)
        co_return;
    const std::optional<TrafficTotals> totals = _sumCounters(result.standardOutput);
    if (!totals)
        co_return;
    // Both totals 0: no sample yet, this one is the baseline.
    if (_lastUp != 0 || _lastDown != 0) {
        uploadSpeed = rate(totals->up, _lastUp);
        downloadSpeed = rate(totals->down, _lastDown);
    }
    // Stored even when the totals fell, so the next difference is taken from the restarted count.
    _lastUp = totals->up;
    _lastDown = totals->down;
}
