// What the animated decorations cost while the client sits on the desktop: the process CPU time
// (all threads, the render thread and a software rasteriser included) over idle seconds of a
// screen with the star field, the wordmark and a few cards (drawn plainly, then with the kit's own
// components), against a bare window running one continuous animation. Same process, same
// platform plugin; the windows take turns over several rounds. On a virtual machine the same
// window's CPU time can differ twofold from one minute to the next, so each window is compared
// with the bare window of its own round and the median of those ratios counts.
// Goal: the screen at most 1.5 times the bare window's CPU time.
//
// Usage: bench_idle_cpu [seconds per window, default 10] [rounds, default 5] [only the windows
// whose name holds this text, and the bare one: for a profiler]. Run it with
// QT_QPA_PLATFORM=offscreen (Qt Quick's software renderer) or on a display with OpenGL.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const QByteArray spinner = "Rectangle { x: 190; y: 600; width: 40; height: 40; color: \"white\"\n"
                           "  RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: "
                           "Animation.Infinite } }\n";

const QByteArray bare = "Rectangle { anchors.fill: parent; color: \"black\"\n" + spinner + "}\n";

// The dark theme's background gradient and three cards; rectangles with a border and a radius
// stand for the glass cards, whose shadows are static.
QByteArray screen(const QByteArray &decorations)
{
    return "Rectangle { anchors.fill: parent\n"
           "  gradient: Gradient { GradientStop { position: 0; color: \"#000000\" }\n"
           "                       GradientStop { position: 1; color: \"#060607\" } }\n" +
           decorations +
           "  Column { anchors.horizontalCenter: parent.horizontalCenter; y: 110; spacing: 16\n"
           "    Repeater { model: 3\n"
           "      Rectangle { width: 340; height: 90; radius: 20; color: \"#131316\"\n"
           "        border.color: \"#12ffffff\"; border.width: 1\n"
           "        Text { anchors.centerIn: parent; text: \"Card \" + (index + 1); color: \"#f5f5f7\";\n"
           "               font.pixelSize: 15 } } } } }\n";
}

// The same screen made of the kit itself: OrvikBackground with its stars, the wordmark and three
// GlassContainer cards with their cached shadows.
const QByteArray kitScreen =
    "OrvikBackground { anchors.fill: parent\n"
    "  OrvikWordmark { anchors.horizontalCenter: parent.horizontalCenter; y: 40; size: 23; reflection: true }\n"
    "  Column { anchors.horizontalCenter: parent.horizontalCenter; y: 110; spacing: 16\n"
    "    Repeater { model: 3\n"
    "      GlassContainer { width: 340; radius: 20; padding: 14\n"
    "        Text { text: \"Card \" + (index + 1); color: OrvikColors.text; font.pixelSize: 15 } } } } }\n";

const QByteArray wordmark = "OrvikWordmark { anchors.horizontalCenter: parent.horizontalCenter; y: 40; size: 23;"
                            " reflection: true }\n";

struct Scene
{
    const char *name;
    QByteArray body;
    std::vector<double> cpu;
    int frames = 0;
    double wall = 0;
};

void run(Scene &scene, int seconds, QString &renderer)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(QStringLiteral(ORVIK_RUN_TREE)).filePath(QStringLiteral("data/qml")));
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                    "Window { visible: true; width: 420; height: 760; color: \"black\"\n" +
                    scene.body + "}\n");
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "could not load %s\n", scene.name);
        std::exit(1);
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });

    // Let loading and the first frames settle before measuring.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    renderer = window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                   ? QStringLiteral("software renderer")
                   : QStringLiteral("hardware-interface renderer (RHI)");

    frames = 0;
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    scene.cpu.push_back(processCpuSeconds() - cpuStart);
    scene.wall += double(wall.elapsed()) / 1000.0;
    scene.frames += frames;
    window->close();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::vector<Scene> scenes{
        {"bare window, one animation", bare, {}},
        {"background, cards, one animation", screen(spinner), {}},
        {"background, cards, star field", screen("StarNetwork { anchors.fill: parent }\n"), {}},
        {"the screen: + wordmark", screen("StarNetwork { anchors.fill: parent }\n" + wordmark), {}},
        {"the screen from the kit's components", kitScreen, {}},
    };
    if (argc > 3) {
        const QByteArray only = argv[3];
        std::vector<Scene> chosen{scenes.front()};
        std::copy_if(scenes.begin() + 1, scenes.end(), std::back_inserter(chosen),
                     [&only](const Scene &scene) { return QByteArray(scene.name).contains(only); });
        scenes = std::move(chosen);
    }
    QString renderer;
    for (int round = 0; round < rounds; ++round) {
        for (Scene &scene : scenes)
            run(scene, seconds, renderer);
    }

    std::printf("platform %s, %s, %d x %d s per window\n", qPrintable(QGuiApplication::platformName()),
                qPrintable(renderer), rounds, seconds);
    const Scene &bareScene = scenes.front();
    for (const Scene &scene : scenes) {
        std::vector<double> ratios;
        for (std::size_t round = 0; round < scene.cpu.size(); ++round)
            ratios.push_back(bareScene.cpu[round] > 0 ? scene.cpu[round] / bareScene.cpu[round] : 0.0);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("%-38s median cpu %6.3f s per %d s, %5.1f frames/s, ratio %.2f (rounds %.2f to %.2f)\n",
                    scene.name, median(scene.cpu), seconds, scene.frames / scene.wall, median(ratios), *low, *high);
    }
    std::printf("goal: the screen at most 1.5 times the bare window\n");
    return 0;
}
