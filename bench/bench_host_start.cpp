// The host against a bare Qt Quick window, started the same way in the same run under the same
// platform plugin and renderer: time from start to the first frame, and memory (RSS and PSS) once
// idle: the host on its home screen with ten servers, ten seconds after its first frame, the bare
// window as long after its own. Reported per iteration and as ratios host / bare (the goals: first
// frame at most 1.3 times the bare window's on a display, memory at most 1.5 times).
// One benchmark per configuration: offscreen always; with DISPLAY set also xcb under the software
// renderer and under OpenGL (Mesa's llvmpipe where there is no graphics card). The machine's load
// is a counter too.
//   build/bench/bench_host_start            (bench/run_on_xvfb.sh runs it on a virtual display)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <tuple>
#include <utility>

namespace {

struct Run
{
    double firstFrameMs = 0;
    double idleRssMiB = 0;
    double idlePssMiB = 0;
};

// Resident and proportional set size of a process in MiB.
std::pair<double, double> memoryMiB(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return {0, 0};
    double rss = 0, pss = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() > 1 && parts[0] == "Rss:")
            rss = parts[1].toDouble() / 1024.0;
        else if (parts.size() > 1 && parts[0] == "Pss:")
            pss = parts[1].toDouble() / 1024.0;
    }
    return {rss, pss};
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0;
}

// Starts `program`, waits for `firstFrame` on its standard error, then ten seconds (the host's
// splash screen hands over to home in that time), reads its memory and ends it.
Run measure(const QString &program, const QByteArray &firstFrame, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray log;
    Run run;
    while (!log.contains(firstFrame)) {
        if (!process.waitForReadyRead(30000)) {
            qFatal("%s showed no first frame: %s", qPrintable(program), log.constData());
        }
        log += process.readAllStandardError();
    }
    run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;

    QThread::msleep(10000);
    std::tie(run.idleRssMiB, run.idlePssMiB) = memoryMiB(process.processId());

    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(30000))
        process.kill();
    return run;
}

// A store left by an earlier run: terms accepted, dark theme, ten servers.
void writeStore(const QString &folder)
{
    QJsonArray servers;
    for (int i = 1; i <= 10; ++i)
        servers.append(QJsonObject{
            {"id", QStringLiteral("bench-%1").arg(i)},
            {"name", QStringLiteral("Server %1").arg(i)},
            {"link",
             QStringLiteral(
                 "vless://b831381d-6324-4d53-ad4f-0000000000%1@198.51.100.%2:443?security=tls&type=tcp#Server-%1")
                 .arg(i, 2, 10, QLatin1Char('0'))
                 .arg(i + 10)},
            {"protocol", "VLESS"},
            {"address", QStringLiteral("198.51.100.%1").arg(i + 10)},
            {"port", 443},
            {"addedAt", 1700000000000LL + i}});
    const QJsonObject prefs{
        {"orvikvpn.locale", "en"},
        {"orvikvpn.themeMode", 2},
        {"orvikvpn.agreedTermsVersion", 999},
        {"orvikvpn.orvik_configs_v1", QString::fromUtf8(QJsonDocument(servers).toJson(QJsonDocument::Compact))}};
    QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(prefs).toJson());
}

// platform: the QPA plugin; backend: QT_QUICK_BACKEND, empty for the default renderer.
void BM_HostAgainstBareWindow(benchmark::State &state, const char *platform, const char *backend)
{
    if (QByteArray(platform) == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString host = QDir(dir).filePath(QStringLiteral("../orvikvpn"));
    const QString bare = QDir(dir).filePath(QStringLiteral("bare_quick_window"));
    QTemporaryDir home;
    for (const char *sub : {"prefs", "local", "run", "home"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(QDir(home.path()).filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeStore(QDir(home.path()).filePath(QStringLiteral("prefs")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    if (*backend)
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(backend));
    else
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvikvpn.host.debug=true"));
    env.insert(QStringLiteral("ORVIKVPN_PREFS_DIR"), QDir(home.path()).filePath(QStringLiteral("prefs")));
    env.insert(QStringLiteral("LOCALAPPDATA"), QDir(home.path()).filePath(QStringLiteral("local")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(home.path()).filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), QDir(home.path()).filePath(QStringLiteral("home")));

    double hostMs = 0, bareMs = 0, hostRss = 0, bareRss = 0, hostPss = 0, barePss = 0, loads = 0;
    for (auto _ : state) {
        // Alternating keeps caches and machine load alike for both.
        loads += loadAverage();
        const Run b = measure(bare, "first frame", env);
        const Run h = measure(host, "window shown after its first frame", env);
        state.SetIterationTime(h.firstFrameMs / 1000.0);
        hostMs += h.firstFrameMs;
        bareMs += b.firstFrameMs;
        hostRss += h.idleRssMiB;
        bareRss += b.idleRssMiB;
        hostPss += h.idlePssMiB;
        barePss += b.idlePssMiB;
    }
    const double n = double(state.iterations());
    state.counters["host_first_frame_ms"] = hostMs / n;
    state.counters["bare_first_frame_ms"] = bareMs / n;
    state.counters["first_frame_ratio"] = hostMs / bareMs;
    state.counters["host_idle_rss_MiB"] = hostRss / n;
    state.counters["bare_idle_rss_MiB"] = bareRss / n;
    state.counters["idle_rss_ratio"] = hostRss / bareRss;
    state.counters["host_idle_pss_MiB"] = hostPss / n;
    state.counters["bare_idle_pss_MiB"] = barePss / n;
    state.counters["idle_pss_ratio"] = hostPss / barePss;
    state.counters["load"] = loads / n;
}
BENCHMARK_CAPTURE(BM_HostAgainstBareWindow, offscreen, "offscreen", "")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostAgainstBareWindow, xcb_software, "xcb", "software")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostAgainstBareWindow, xcb_opengl, "xcb", "")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
