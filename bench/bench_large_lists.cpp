// Large server lists: what a latency run and the list's reordering cost with 1,000, 10,000 and
// 20,000 servers, without drawing (bench_server_list measures the frames).
//
// latency_run: a run over every listed server whose probes answer on the next turn of the event
// loop (as refused connections do), with the servers screen's side of it: the list model shown
// and the screen's bindings that read the service after each notification. Goal: seconds for
// 10,000, growing linearly. Counters: run_ms, late_ms_max (how late a 16 ms timer fired at worst
// during the run: the event loop should never be late by more than a frame or two),
// notifications, rebuilds.
//
// test_one: "Test speed" of one server on a list sorted by latency: the list goes to its base
// order for the run and back to latency order after it. Goal: under 100 ms at 20,000. The
// counter store_ms is what storing the entries (at the end of every run) takes until the file
// holds them; the file is written on a thread of its own.
//
// The *_cpu_ms counters are the processor time of the event loop's thread alone: on a machine
// busy with other work the elapsed times grow with the wait for a processor, these do not.
//
// reorder: KeyedListModel::update from one order of n rows to another: a random permutation,
// one row moved, and the reverse of a sort. Counter signals: the row signals views get.
//
// memory: the resident size after the store, the service and the shown list hold n servers;
// the counter kib_per_server is the growth from the previous size over the servers added.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_large_lists [--benchmark_filter=...]

#include "core/manual_clock.h"
#include "service/vpn_service.h"
#include "store/preference_store.h"
#include "ui/bridge/vpn_service_qml.h"
#include "ui/models/keyed_list_model.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <numeric>

using namespace std::chrono_literals;

namespace {

QString link(int i)
{
    return QStringLiteral("vless://b831381d-6324-4d53-ad4f-%1@10.%2.%3.%4:%5?type=tcp&security=none#Node%20%6")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg((i >> 16) & 255)
        .arg((i >> 8) & 255)
        .arg(i & 255)
        .arg(1000 + i % 60000)
        .arg(i);
}

// Processor time of the calling thread; 0 where the system does not tell it this way.
double threadCpuMs()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Counts what a view would be told.
struct ViewCounter
{
    int sent = 0;
    void attach(QAbstractItemModel *model)
    {
        auto count = [this] { ++sent; };
        QObject::connect(model, &QAbstractItemModel::dataChanged, model, count);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, count);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, count);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, count);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, count);
        QObject::connect(model, &QAbstractItemModel::modelReset, model, count);
    }
};

// The service with n servers and the servers screen's side of it.
struct Rig
{
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<VpnService> service;
    std::unique_ptr<VpnServiceQml> adapter;
    ViewCounter view;
    int notifications = 0;
    int rebuilds = 0;
    int listed = 0;

    bool open(int n)
    {
        store = std::make_unique<PreferenceStore>(dir.path());
        VpnServiceEnvironment env;
        env.clock = std::make_shared<ManualClock>();
        env.timings.tick = std::chrono::hours(1);
        env.timings.limitCheck = std::chrono::hours(1);
        // Answers on the next turn of the event loop; each server its own latency, every 13th none.
        env.probes.tcp = [](QString, int port) -> QCoro::Task<int> {
            co_await QCoro::sleepFor(0ms);
            co_return port % 13 == 0 ? -1 : 1 + (port * 7919) % 900;
        };
        env.probes.proxied = [](QString) -> QCoro::Task<int> { co_return -1; };
        service = std::make_unique<VpnService>(store.get(), nullptr, DesktopEngine::Options{}, env);
        QCoro::waitFor(service->init());
        QStringList links;
        for (int i = 0; i < n; ++i)
            links.append(link(i));
        QCoro::waitFor(service->importText(links.join(QLatin1Char('\n'))));
        adapter = std::make_unique<VpnServiceQml>(service.get());
        ServerListModel *model = adapter->servers();
        model->watch(); // the servers screen is open
        view.attach(model);
        QObject::connect(model, &KeyedListModel::updated, model, [this] { ++rebuilds; });
        // The screen's bindings on the service's properties.
        QObject::connect(adapter.get(), &VpnServiceQml::changed, adapter.get(), [this] {
            ++notifications;
            for (int i = 0; i < 3; ++i)
                listed = adapter->listedCount();
            benchmark::DoNotOptimize(adapter->pinging() + adapter->pingDone() + adapter->pingTotal());
        });
        settle();
        return service->listedConfigs().size() >= n;
    }

    // Until no queued rebuild or notification is left.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

std::map<int, std::unique_ptr<Rig>> rigs;

Rig *rigOf(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto &rig = rigs[n];
    if (!rig) {
        rig = std::make_unique<Rig>();
        if (!rig->open(n)) {
            state.SkipWithError("the servers were not imported");
            return nullptr;
        }
    }
    return rig.get();
}

// Runs the task and returns the milliseconds until it ended and the list caught up; the worst
// lateness of a 16 ms timer meanwhile goes into `lateMs`.
template <typename Task> double timed(Task task, double &lateMs, double *cpuMs = nullptr)
{
    const double cpuBefore = threadCpuMs();
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(16);
    QElapsedTimer sinceTick;
    QObject::connect(&frame, &QTimer::timeout, &frame, [&] {
        lateMs = std::max(lateMs, double(sinceTick.nsecsElapsed()) / 1e6 - 16.0);
        sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    frame.start();
    QCoro::waitFor(std::move(task));
    Rig::settle();
    frame.stop();
    lateMs = std::max(lateMs, double(sinceTick.nsecsElapsed()) / 1e6 - 16.0);
    if (cpuMs)
        *cpuMs += threadCpuMs() - cpuBefore;
    return double(timer.nsecsElapsed()) / 1e6;
}

void latency_run(benchmark::State &state)
{
    Rig *rig = rigOf(state);
    if (!rig)
        return;
    double totalMs = 0, lateMs = 0, cpuMs = 0;
    const int notifiedBefore = rig->notifications, rebuiltBefore = rig->rebuilds, signalsBefore = rig->view.sent;
    for (auto _ : state)
        totalMs += timed(rig->service->pingAll(), lateMs, &cpuMs);
    const double runs = double(state.iterations());
    state.counters["run_ms"] = totalMs / runs;
    state.counters["run_cpu_ms"] = cpuMs / runs;
    state.counters["late_ms_max"] = lateMs;
    state.counters["notifications"] = double(rig->notifications - notifiedBefore) / runs;
    state.counters["rebuilds"] = double(rig->rebuilds - rebuiltBefore) / runs;
    state.counters["view_signals"] = double(rig->view.sent - signalsBefore) / runs;
}

void test_one(benchmark::State &state)
{
    Rig *rig = rigOf(state);
    if (!rig)
        return;
    // Every server measured, so the list is in latency order.
    if (rig->service->listedConfigs().first()->ping == std::nullopt) {
        double ignored = 0;
        timed(rig->service->pingAll(), ignored);
    }
    const QList<ConfigPtr> listed = rig->service->listedConfigs();
    double totalMs = 0, lateMs = 0, cpuMs = 0;
    int i = 0;
    for (auto _ : state) {
        const ConfigPtr one = listed.at((i++ * 7919) % listed.size());
        totalMs += timed(rig->service->pingAll(QList<ConfigPtr>{one}), lateMs, &cpuMs);
    }
    state.counters["one_ms"] = totalMs / double(state.iterations());
    state.counters["one_cpu_ms"] = cpuMs / double(state.iterations());
    state.counters["late_ms_max"] = lateMs;
    // The end of every run writes all entries to the store; that share of one_ms alone:
    double ignored = 0, storeCpuMs = 0;
    StorageService storage(rig->store.get());
    QCoro::waitFor(storage.init());
    state.counters["store_ms"] = timed(storage.saveConfigs(rig->service->configs()), ignored, &storeCpuMs);
    state.counters["store_cpu_ms"] = storeCpuMs;
}

QList<KeyedListModel::Row> rowsIn(const QList<int> &order)
{
    QList<KeyedListModel::Row> rows;
    rows.reserve(order.size());
    for (const int key : order)
        rows.append({QString::number(key), {QVariant(key), QVariant(QStringLiteral("Node %1").arg(key))}});
    return rows;
}

void reorder(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int kind = int(state.range(1)); // 0 shuffle, 1 one row moved, 2 reversed
    QList<int> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    QList<int> other = sorted;
    QRandomGenerator random(7);
    if (kind == 0)
        std::shuffle(other.begin(), other.end(), random);
    else if (kind == 1)
        other.move(n / 3, n - n / 5);
    else
        std::reverse(other.begin(), other.end());
    const QList<KeyedListModel::Row> from = rowsIn(sorted), to = rowsIn(other);
    KeyedListModel model({"key", "name"});
    ViewCounter view;
    view.attach(&model);
    model.update(from);
    double totalMs = 0;
    const int signalsBefore = view.sent;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        model.update(to);
        model.update(from);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["update_ms"] = totalMs / double(state.iterations()) / 2;
    state.counters["signals"] = double(view.sent - signalsBefore) / double(state.iterations()) / 2;
}

void memory(benchmark::State &state)
{
    static double previousMiB = 0;
    static int previousN = 0;
    const double before = residentMiB();
    Rig *rig = rigOf(state);
    if (!rig)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig->adapter->servers()->rowCount());
    const double after = residentMiB();
    const int n = int(state.range(0));
    state.counters["rss_mib"] = after;
    state.counters["rig_mib"] = after - before;
    if (previousN > 0 && n > previousN)
        state.counters["kib_per_server"] = (after - previousMiB) * 1024.0 / double(n - previousN);
    previousMiB = after;
    previousN = n;
}

} // namespace

// Memory first, while each size's rig is made for the first time.
BENCHMARK(memory)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(latency_run)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(test_one)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(reorder)->ArgsProduct({{1000, 10000, 20000}, {0, 1, 2}})->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rigs.clear();
    return 0;
}
