// The connection service's speed goals.
//
// connect_overhead: from `toggle` to connected, minus the time the core itself takes to listen on
// its HTTP port (both measured in the same run, the core's alone by starting it by hand with the
// document the service wrote). Goal: under 250 ms. Uses the core in the run tree's xray/ folder
// and the fixed ports: run it under `flock /tmp/orvik_core_ports.lock`.
//
// latency_run: one latency run over n entries whose probe answers after a fixed delay; ideal is
// n / 10 probe times. The counter ratio_to_ideal is the measured time over that.

#include "core/manual_clock.h"
#include "platform/unmanaged_system_proxy.h"
#include "service/vpn_service.h"
#include "store/preference_store.h"

#include "../tests/support/sample_links.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

QString runTree()
{
    // bench/ lies in the run tree.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".."));
}

bool httpPortAnswers()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), DesktopEngine::httpPort);
    return socket.waitForConnected(20);
}

template <typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
void wait(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

// Milliseconds from starting the core by hand until its HTTP port answers.
double coreListenMs(const QString &core, const QString &config)
{
    QProcess process;
    process.setProgram(core);
    process.setArguments({QStringLiteral("run"), QStringLiteral("-config"), config});
    QElapsedTimer timer;
    timer.start();
    process.start();
    process.waitForStarted();
    while (!httpPortAnswers() && timer.elapsed() < 10000)
        QThread::msleep(1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    process.terminate();
    process.waitForFinished(3000);
    while (httpPortAnswers())
        QThread::msleep(5);
    return ms;
}

void connect_overhead(benchmark::State &state)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.path());
    DesktopEngine::Options engine;
    engine.coreDir = QDir(runTree()).filePath(QStringLiteral("xray"));
    engine.dataDir = dir.filePath(QStringLiteral("data"));
    engine.systemProxy = std::make_shared<UnmanagedSystemProxy>();
    VpnServiceEnvironment env;
    env.probes.tcp = [](QString, int) -> QCoro::Task<int> { co_return 1; };
    VpnService service(&store, nullptr, engine, env);
    wait(service.init());
    if (!service.corePath()) {
        state.SkipWithError("no core in the run tree's xray/ folder");
        return;
    }
    wait(service.importText(sample::link(0)));
    double connectMs = 0, coreMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        wait(service.toggle());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (service.state() != VpnState::connected) {
            state.SkipWithError("did not connect");
            break;
        }
        wait(service.toggle());
        connectMs += ms;
        coreMs += coreListenMs(*service.corePath(), QDir(engine.dataDir).filePath(QStringLiteral("config.json")));
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["connect_ms"] = connectMs / n;
    state.counters["core_listen_ms"] = coreMs / n;
    state.counters["overhead_ms"] = (connectMs - coreMs) / n;
}

void latency_run(benchmark::State &state)
{
    const int n = int(state.range(0));
    const auto delay = std::chrono::milliseconds(state.range(1));
    QTemporaryDir dir;
    PreferenceStore store(dir.path());
    VpnServiceEnvironment env;
    env.clock = std::make_shared<ManualClock>();
    env.probes.tcp = [delay](QString, int) -> QCoro::Task<int> {
        co_await QCoro::sleepFor(delay);
        co_return int(delay.count());
    };
    env.timings.limitCheck = std::chrono::hours(1);
    VpnService service(&store, nullptr, {}, env);
    wait(service.init());
    QStringList links;
    for (int i = 0; i < n; ++i)
        links.append(sample::link(i * 7)); // one scheme: every one converts
    wait(service.importText(links.join(QLatin1Char('\n'))));
    QList<ConfigPtr> entries = service.listedConfigs();
    entries.removeIf([](const ConfigPtr &c) { return c->subscriptionId.has_value() || c->name.contains("Free"); });
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        wait(service.pingAll(entries));
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double ideal = double((entries.size() + 9) / 10) * double(delay.count());
    state.counters["entries"] = double(entries.size());
    state.counters["run_ms"] = totalMs / double(state.iterations());
    state.counters["ideal_ms"] = ideal;
    state.counters["ratio_to_ideal"] = totalMs / double(state.iterations()) / ideal;
}

} // namespace

BENCHMARK(connect_overhead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(latency_run)->Args({100, 50})->Args({100, 200})->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
