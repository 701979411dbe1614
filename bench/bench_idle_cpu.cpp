// What the animated decorations cost while the client sits on the desktop: the process CPU time
// (all threads, the render thread and the software rasteriser included) over 10 idle seconds of a
// window showing the star field, the wordmark and a few cards, against a bare window running one
// continuous animation. Same process, same platform plugin. Goal: at most 1.5 times the bare
// window's CPU time.
//
// Usage: bench_idle_cpu [seconds per window] (default 10). Set QT_QPA_PLATFORM=offscreen to run
// without a display, as the tests do.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const char *const bare = R"(
Rectangle {
    anchors.fill: parent
    color: "black"
    Rectangle {
        anchors.centerIn: parent
        width: 40; height: 40; color: "white"
        RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
    }
})";

// Rectangles with a border and radius stand for the glass cards: their shadows are static.
const char *const decorated = R"(
Rectangle {
    anchors.fill: parent
    gradient: Gradient {
        GradientStop { position: 0; color: "#000000" }
        GradientStop { position: 1; color: "#060607" }
    }
    StarNetwork { anchors.fill: parent }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40; spacing: 16
        OrvikWordmark { anchors.horizontalCenter: parent.horizontalCenter; size: 23; reflection: true }
        Repeater {
            model: 3
            Rectangle {
                width: 340; height: 90; radius: 20
                color: "#131316"; border.color: "#12ffffff"; border.width: 1
                Text { anchors.centerIn: parent; text: "Card " + (index + 1); color: "#f5f5f7"; font.pixelSize: 15 }
            }
        }
    }
})";

struct Result
{
    double cpu = 0;
    double wall = 0;
    int frames = 0;
};

Result measure(const char *body, int seconds)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(QStringLiteral(ORVIK_RUN_TREE)).filePath(QStringLiteral("data/qml")));
    engine.loadData(QByteArray("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                               "Window { visible: true; width: 420; height: 760; color: \"black\"\n") +
                    body + "\n}\n");
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "could not load the window\n");
        std::exit(1);
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    Result result;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&result] { ++result.frames; });

    // Let start-up (loading, the first frames) settle before measuring.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    result.frames = 0;
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    result.cpu = processCpuSeconds() - cpuStart;
    result.wall = double(wall.elapsed()) / 1000.0;
    window->close();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    const Result base = measure(bare, seconds);
    const Result deco = measure(decorated, seconds);
    std::printf("platform: %s, %d s per window\n", qPrintable(QGuiApplication::platformName()), seconds);
    std::printf("bare window, one animation:      cpu %.3f s over %.2f s wall, %d frames\n", base.cpu, base.wall,
                base.frames);
    std::printf("stars, wordmark and three cards: cpu %.3f s over %.2f s wall, %d frames\n", deco.cpu, deco.wall,
                deco.frames);
    std::printf("ratio: %.2f (goal: at most 1.5)\n", base.cpu > 0 ? deco.cpu / base.cpu : 0.0);
    return 0;
}
