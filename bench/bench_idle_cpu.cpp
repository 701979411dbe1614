// What the client costs while it sits on the desktop doing nothing: CPU time and memory of the real
// screens (splash with the consent step, home with ten servers, home connected, the servers screen,
// home minimised and home covered by another window) and of a screen made of the kit's
// decorations, against a bare Qt Quick window that turns one square, at the same size, with the
// same platform plugin and renderer.
//
// Each window runs in a process of its own (this program started again with --child), so its
// memory is its own and the service starts afresh; the windows take turns, round after round. On a
// shared or virtual machine the same window's CPU time can differ twofold from one minute to the
// next, so each window is compared with the bare window of its own round and the median of those
// ratios counts. The machine's load is printed with the figures.
//
// Platforms: offscreen always; with DISPLAY set also xcb under the software renderer and under
// OpenGL (on a machine without a graphics card that is Mesa's llvmpipe). Sizes 420 × 760 and
// 1280 × 720. bench/run_on_xvfb.sh runs it on a virtual X display with a window manager.
//
// Goals: each screen at most 1.5 times the bare window's CPU time and memory (RSS and PSS); a
// minimised or covered window at most 1 % of a core.
//
// Usage: bench_idle_cpu [seconds per window, default 10] [rounds, default 3]
//                       [only the windows whose name holds one of these texts, split by |, besides
//                        the bare one]
//                       [only the configurations whose name holds this text]
// The connected window runs the run tree's core on the client's fixed ports: run it alone there.

#include "bench_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// CPU time of the children that have ended (the core's statistics queries).
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident and proportional set size in MiB, from /proc/self/smaps_rollup.
std::pair<double, double> memoryMiB()
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    double rss = 0, pss = 0;
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            rss = parts[1].toDouble() / 1024;
        else if (parts[0] == "Pss:")
            pss = parts[1].toDouble() / 1024;
    }
    return {rss, pss};
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QStringLiteral("?");
}

const QByteArray spinner = "Rectangle { x: 190; y: 600; width: 40; height: 40; color: \"white\"\n"
                           "  RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: "
                           "Animation.Infinite } }\n";

// A screen made of the kit itself: OrvikBackground with its stars, the wordmark and three
// GlassContainer cards with their cached shadows.
const QByteArray kitScreen =
    "OrvikBackground { anchors.fill: parent\n"
    "  OrvikWordmark { anchors.horizontalCenter: parent.horizontalCenter; y: 40; size: 23; reflection: true }\n"
    "  Column { anchors.horizontalCenter: parent.horizontalCenter; y: 110; spacing: 16\n"
    "    Repeater { model: 3\n"
    "      GlassContainer { width: 340; radius: 20; padding: 14\n"
    "        Text { text: \"Card \" + (index + 1); color: OrvikColors.text; font.pixelSize: 15 } } } } }\n";

// The service as the screens reach it; every operation ends in `finish`.
const char *bridgeQml = R"(import QtQuick
import OrvikVpn
QtObject {
    property int done: 0
    property var result: null
    readonly property int state: VpnService.state
    function finish(r) { result = r; done++ }
    function importText(t) { VpnService.importText(t).then(r => finish(r)) }
    function toggle() { VpnService.toggle().then(r => finish(r)) }
}
)";

const QStringList sceneNames = {
    "bare window, one animation", "kit decorations", "splash, consent", "home, 10 servers", "home, connected",
    "servers screen, 10 servers", "home, minimised", "home, covered"};

bool waitFor(const std::function<bool()> &done, int ms)
{
    return benchWaitFor(done, ms);
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem *shown(QQuickWindow *window, const char *name)
{
    for (QQuickItem *item : window->findChildren<QQuickItem *>(QLatin1String(name)))
        if (item->isVisible())
            return item;
    return nullptr;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "child: %s\n", what);
    std::exit(1);
}

// One window for `seconds` after it has settled; prints its figures on standard output.
int child(const QString &scene, QSize size, int seconds)
{
    QTemporaryDir store;
    const bool consent = scene.startsWith(QLatin1String("splash"));
    {
        QFile prefs(QDir(store.path()).filePath(QStringLiteral("preferences.json")));
        if (!prefs.open(QIODevice::WriteOnly))
            fail("no store");
        prefs.write(consent ? R"({"orvikvpn.locale":"en","orvikvpn.themeMode":2})"
                            : R"({"orvikvpn.locale":"en","orvikvpn.themeMode":2,"orvikvpn.agreedTermsVersion":999})");
    }
    qputenv("ORVIKVPN_PREFS_DIR", store.path().toUtf8());
    qputenv("LOCALAPPDATA", store.path().toUtf8());
    // No desktop: connecting never changes the proxy settings of whoever runs this.
    qputenv("XDG_CURRENT_DESKTOP", "");

    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(QStringLiteral(ORVIK_RUN_TREE)).filePath(QStringLiteral("data/qml")));
    const QByteArray window = QStringLiteral("Window { visible: true; width: %1; height: %2; color: \"black\"\n")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .toUtf8();
    const bool bare = scene.startsWith(QLatin1String("bare"));
    if (bare)
        engine.loadData("import QtQuick\nimport QtQuick.Window\n" + window +
                        "Rectangle { anchors.fill: parent; color: \"black\"\n" + spinner + "} }\n");
    else if (scene.startsWith(QLatin1String("kit")))
        engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n" + window + kitScreen + "}\n");
    else
        engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n" + window +
                        "property QtObject navigator: Navigator\nMain { anchors.fill: parent } }\n");
    if (engine.rootObjects().isEmpty())
        fail("could not load the window");
    auto *view = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    int frames = 0;
    QObject::connect(
        view, &QQuickWindow::frameSwapped, view, [&frames] { ++frames; }, Qt::DirectConnection);

    std::unique_ptr<QObject> service;
    std::unique_ptr<QQuickWindow> cover;
    const auto call = [&](const char *method, const QVariant &argument = {}) {
        const int before = service->property("done").toInt();
        const bool invoked = argument.isValid()
                                 ? QMetaObject::invokeMethod(service.get(), method, Q_ARG(QVariant, argument))
                                 : QMetaObject::invokeMethod(service.get(), method);
        if (!invoked || !waitFor([&] { return service->property("done").toInt() > before; }, 30000) ||
            !service->property("result").toMap().value(QStringLiteral("ok")).toBool())
            fail(method);
    };
    if (consent) {
        if (!waitFor([&] { return shown(view, "splashPage") != nullptr; }, 30000))
            fail("no splash screen");
    } else if (!bare && !scene.startsWith(QLatin1String("kit"))) {
        if (!waitFor([&] { return shown(view, "homePowerButton") != nullptr; }, 30000))
            fail("home never came");
        QQmlComponent bridge(&engine);
        bridge.setData(bridgeQml, QUrl());
        service.reset(bridge.create());
        if (!service)
            fail("no service bridge");
        QStringList links;
        for (int i = 1; i <= 10; ++i)
            links << QStringLiteral("vless://b831381d-6324-4d53-ad4f-0000000000%1@198.51.100.%2:443"
                                    "?security=tls&type=tcp#Server-%3")
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i + 10)
                         .arg(i);
        if (scene.contains(QLatin1String("connected"))) {
            // A server whose port answers nothing: the core starts and listens all the same.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            const quint16 closed = probe.serverPort();
            probe.close();
            links.prepend(QStringLiteral("vless://b831381d-6324-4d53-ad4f-000000000099@127.0.0.1:%1"
                                         "?security=none&type=tcp#Bench")
                              .arg(closed));
        }
        call("importText", links.join(u'\n'));
        if (scene.contains(QLatin1String("connected"))) {
            call("toggle");
            if (!waitFor([&] { return service->property("state").toInt() == 2; }, 30000))
                fail("never connected");
        }
        if (scene.startsWith(QLatin1String("servers"))) {
            QObject *navigator = view->property("navigator").value<QObject *>();
            QMetaObject::invokeMethod(navigator, "push", Q_ARG(QString, QStringLiteral("ServersPage")),
                                      Q_ARG(QVariantMap, {}));
            if (!waitFor([&] { return !view->findChildren<QQuickItem *>(QStringLiteral("serversPage")).isEmpty(); },
                         30000))
                fail("no servers screen");
        }
    }
    // Entrances, the first frames and the settling of the caches.
    idle(3000);
    if (scene.contains(QLatin1String("minimised"))) {
        view->showMinimized();
        idle(1000);
    } else if (scene.contains(QLatin1String("covered"))) {
        // Another window of the same size over it, as when the user works in another program.
        cover = std::make_unique<QQuickWindow>();
        cover->setColor(Qt::darkGray);
        cover->setGeometry(view->geometry().adjusted(-40, -60, 40, 40));
        cover->show();
        cover->raise();
        cover->requestActivate();
        idle(1000);
    }
    const QString renderer = view->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                                 ? QStringLiteral("software renderer")
                                 : QStringLiteral("OpenGL/RHI renderer");
    frames = 0;
    const double cpuStart = processCpuSeconds();
    const double childStart = childrenCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    idle(seconds * 1000);
    const double cpu = processCpuSeconds() - cpuStart;
    const double children = childrenCpuSeconds() - childStart;
    const double elapsed = double(wall.elapsed()) / 1000;
    const auto [rss, pss] = memoryMiB();
    std::printf("result %f %f %f %d %f %f exposed=%d %s\n", cpu, children, elapsed, frames, rss, pss,
                view->isExposed() ? 1 : 0, qPrintable(renderer));
    std::fflush(stdout);
    if (service && service->property("state").toInt() == 2) {
        call("toggle");
        waitFor([&] { return service->property("state").toInt() == 0; }, 10000);
    }
    // Closing lets the service stop the core before the process ends.
    view->close();
    return 0;
}

struct Figures
{
    std::vector<double> cpu; // process and ended children, CPU seconds per second
    std::vector<double> fps;
    std::vector<double> rss;
    std::vector<double> pss;
    QString note;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Configuration
{
    QString name;
    QString platform;
    QString backend; // QT_QUICK_BACKEND, empty for the default
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 4 && qstrcmp(argv[1], "--child") == 0) {
        QGuiApplication app(argc, argv);
        const QStringList wh = QString::fromLatin1(argv[3]).split(u'x');
        return child(QString::fromUtf8(argv[2]), QSize(wh.value(0).toInt(), wh.value(1).toInt()), std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QStringList only = argc > 3 ? QString::fromUtf8(argv[3]).split(u'|', Qt::SkipEmptyParts) : QStringList();
    const QString onlyConfiguration = argc > 4 ? QString::fromUtf8(argv[4]) : QString();

    QStringList scenes{sceneNames.first()};
    for (const QString &scene : sceneNames.mid(1))
        if (only.isEmpty() ||
            std::any_of(only.begin(), only.end(), [&](const QString &part) { return scene.contains(part); }))
            scenes << scene;
    std::vector<Configuration> configurations{{"offscreen", "offscreen", {}}};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        configurations.push_back({"xcb, software renderer", "xcb", "software"});
        configurations.push_back({"xcb, OpenGL", "xcb", {}});
    }
    const QList<QSize> sizes{{420, 760}, {1280, 720}};

    std::printf("load at the start: %s\n", qPrintable(load()));
    for (const Configuration &configuration : configurations) {
        if (!onlyConfiguration.isEmpty() && !configuration.name.contains(onlyConfiguration))
            continue;
        for (const QSize size : sizes) {
            std::map<QString, Figures> figures;
            std::vector<double> ratios;
            for (int round = 0; round < rounds; ++round) {
                for (const QString &scene : scenes) {
                    QProcess process;
                    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                    env.insert(QStringLiteral("QT_QPA_PLATFORM"), configuration.platform);
                    if (configuration.backend.isEmpty())
                        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
                    else
                        env.insert(QStringLiteral("QT_QUICK_BACKEND"), configuration.backend);
                    process.setProcessEnvironment(env);
                    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                    process.start(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--child"), scene,
                                   QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                   QString::number(seconds)});
                    process.waitForFinished(seconds * 1000 + 120000);
                    const QString out = QString::fromUtf8(process.readAllStandardOutput());
                    const QStringList fields =
                        out.mid(out.indexOf(QLatin1String("result "))).section(u'\n', 0, 0).split(u' ');
                    Figures &f = figures[scene];
                    if (fields.size() < 8) {
                        f.note = QStringLiteral("failed");
                        continue;
                    }
                    const double wall = fields[3].toDouble();
                    f.cpu.push_back((fields[1].toDouble() + fields[2].toDouble()) / wall);
                    f.fps.push_back(fields[4].toDouble() / wall);
                    f.rss.push_back(fields[5].toDouble());
                    f.pss.push_back(fields[6].toDouble());
                    f.note = fields.mid(7).join(u' ');
                }
            }
            std::printf("\n%s, %d x %d, %d x %d s per window, load now %s\n", qPrintable(configuration.name),
                        size.width(), size.height(), rounds, seconds, qPrintable(load()));
            const Figures &base = figures[scenes.first()];
            for (const QString &scene : scenes) {
                const Figures &f = figures[scene];
                std::vector<double> cpuRatios;
                for (std::size_t r = 0; r < f.cpu.size() && r < base.cpu.size(); ++r)
                    cpuRatios.push_back(base.cpu[r] > 0 ? f.cpu[r] / base.cpu[r] : 0);
                const double baseRss = median(base.rss), basePss = median(base.pss);
                std::printf("  %-28s cpu %5.1f %% of a core (x%5.2f), %5.1f frames/s, RSS %6.1f MiB (x%4.2f), "
                            "PSS %6.1f MiB (x%4.2f)  %s\n",
                            qPrintable(scene), 100 * median(f.cpu), median(cpuRatios), median(f.fps), median(f.rss),
                            baseRss > 0 ? median(f.rss) / baseRss : 0, median(f.pss),
                            basePss > 0 ? median(f.pss) / basePss : 0, qPrintable(f.note));
            }
        }
    }
    std::printf("\ngoal: each screen at most 1.5 times the bare window (CPU, RSS, PSS); minimised or covered "
                "at most 1 %% of a core\nload at the end: %s\n",
                qPrintable(load()));
    return 0;
}
