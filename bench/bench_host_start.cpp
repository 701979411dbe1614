// The host against a bare Qt Quick window, started the same way in the same run under the same
// platform plugin (offscreen): time from start to the first frame, and resident memory once idle.
// Reported per iteration and as ratios host / bare (the goal: at most 1.5 each).
//   build/bench/bench_host_start

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>

namespace {

struct Run
{
    double firstFrameMs = 0;
    double idleRssMiB = 0;
};

double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Starts `program`, waits for `firstFrame` on its standard error, then for its resident memory to
// settle (no change over half a second, at most ten seconds), and ends it.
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

    double previous = -1;
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(500);
        const double now = residentMiB(process.processId());
        if (now == previous)
            break;
        previous = now;
    }
    run.idleRssMiB = previous;

    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(30000))
        process.kill();
    return run;
}

void BM_HostAgainstBareWindow(benchmark::State &state)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString host = QDir(dir).filePath(QStringLiteral("../orvikvpn"));
    const QString bare = QDir(dir).filePath(QStringLiteral("bare_quick_window"));
    QTemporaryDir home;
    for (const char *sub : {"prefs", "local", "run", "home"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(QDir(home.path()).filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvikvpn.host.debug=true"));
    env.insert(QStringLiteral("ORVIKVPN_PREFS_DIR"), QDir(home.path()).filePath(QStringLiteral("prefs")));
    env.insert(QStringLiteral("LOCALAPPDATA"), QDir(home.path()).filePath(QStringLiteral("local")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(home.path()).filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), QDir(home.path()).filePath(QStringLiteral("home")));

    double hostMs = 0, bareMs = 0, hostRss = 0, bareRss = 0;
    for (auto _ : state) {
        // Alternating keeps caches and machine load alike for both.
        const Run b = measure(bare, "first frame", env);
        const Run h = measure(host, "window shown after its first frame", env);
        state.SetIterationTime(h.firstFrameMs / 1000.0);
        hostMs += h.firstFrameMs;
        bareMs += b.firstFrameMs;
        hostRss += h.idleRssMiB;
        bareRss += b.idleRssMiB;
    }
    const double n = double(state.iterations());
    state.counters["host_first_frame_ms"] = hostMs / n;
    state.counters["bare_first_frame_ms"] = bareMs / n;
    state.counters["first_frame_ratio"] = hostMs / bareMs;
    state.counters["host_idle_rss_MiB"] = hostRss / n;
    state.counters["bare_idle_rss_MiB"] = bareRss / n;
    state.counters["idle_rss_ratio"] = hostRss / bareRss;
}
BENCHMARK(BM_HostAgainstBareWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
