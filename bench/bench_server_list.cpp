// The servers screen with many servers: the time of one frame while the list scrolls, and while a
// latency run changes rows, with 10 and with 300 servers listed. The screen is the module's own,
// over the module's service with a store of its own; the servers are closed ports on this
// machine, so every probe fails at once and each run changes every row twice (waiting, failed).
// Goal: a frame with 300 servers costs about what one with 10 does (the list makes only the rows
// in view and changes only the rows whose values changed). Compare the two with the counter
// `ms_per_frame` or the reported times.
//
// opening: from home to the servers screen's first frame on the window, with 1,000 and 10,000
// servers (counter open_ms). Goal: within 300 ms.
//
// Usage: QT_QPA_PLATFORM=offscreen ORVIK_RUN_TREE=<build dir> bench_server_list

#include "bench_wait.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Screen
{
    QTemporaryDir store;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    std::unique_ptr<QObject> service;
    quint16 closedPort = 0;
    int listed = 0;

    bool wait(const std::function<bool()> &done, int ms = 30000) { return benchWaitFor(done, ms); }

    bool call(const char *method, const QVariant &argument = {})
    {
        const int before = service->property("done").toInt();
        const bool invoked = argument.isValid()
                                 ? QMetaObject::invokeMethod(service.get(), method, Q_ARG(QVariant, argument))
                                 : QMetaObject::invokeMethod(service.get(), method);
        return invoked && wait([&] { return service->property("done").toInt() > before; });
    }

    bool open()
    {
        const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
        if (runTree.isEmpty() || !store.isValid())
            return false;
        qputenv("ORVIKVPN_PREFS_DIR", store.path().toUtf8());
        qputenv("LOCALAPPDATA", store.path().toUtf8());
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            closedPort = probe.serverPort();
        }
        engine.addImportPath(QDir(runTree).filePath(QStringLiteral("data/qml")));
        engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                        "Window { width: 420; height: 760; visible: true\n"
                        "    property QtObject navigator: Navigator\n"
                        "    OrvikVpnApp { anchors.fill: parent } }\n");
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QQmlComponent bridge(&engine);
        bridge.setData("import QtQuick\nimport OrvikVpn\nQtObject {\n"
                       "    property int done: 0\n"
                       "    readonly property bool hasSelection: VpnService.hasSelection\n"
                       "    readonly property bool pinging: VpnService.pinging\n"
                       "    function run(task) { task.then(r => done++) }\n"
                       "    function init() { run(VpnService.init()) }\n"
                       "    function importText(t) { run(VpnService.importText(t)) }\n"
                       "    function removeSelected() { run(VpnService.removeConfig(VpnService.selectedServer.id)) }\n"
                       "    function testAll() { VpnService.pingAll([]) }\n"
                       "}\n",
                       QUrl());
        service.reset(bridge.create());
        if (!window || !service || !call("init") || !wait([&] { return service->property("hasSelection").toBool(); }))
            return false;
        // Only this benchmark's servers.
        while (service->property("hasSelection").toBool())
            if (!call("removeSelected"))
                return false;
        return true;
    }

    // Lists `count` servers (more are added, never removed) and shows the servers screen alone.
    bool show(int count)
    {
        if (count > listed) {
            QStringList links;
            for (int i = listed; i < count; ++i)
                links << QStringLiteral(
                             "vless://b831381d-6324-4d53-ad4f-%1@127.0.0.1:%2?type=tcp&security=none#Node%20%3")
                             .arg(i, 12, 10, QLatin1Char('0'))
                             .arg(closedPort)
                             .arg(i);
            if (!call("importText", links.join(QLatin1Char('\n'))))
                return false;
            listed = count;
        }
        QObject *navigator = window->property("navigator").value<QObject *>();
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("ServersPage")),
                                  Q_ARG(QVariantMap, {}));
        // On screen, its first frame's run started (failed servers are measured again) and ended.
        return wait([&] {
                   QQuickItem *page = find(window->contentItem(), QStringLiteral("serversPage"));
                   return list() != nullptr && page && page->property("_shown").toBool();
               }) &&
               wait([&] { return !service->property("pinging").toBool(); });
    }

    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == name && child->isVisible())
                return child;
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *list() const { return find(window->contentItem(), QStringLiteral("serversList")); }

    // One frame: what arrived is handled, then the scene is drawn.
    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grabWindow());
    }
};

Screen *screen = nullptr;

void scrolling(benchmark::State &state)
{
    if (!screen->show(int(state.range(0)))) {
        state.SkipWithError("the servers screen did not show");
        return;
    }
    QQuickItem *list = screen->list();
    double y = 0;
    for (auto _ : state) {
        const double range = std::max(0.0, list->property("contentHeight").toDouble() - list->height());
        y = range > 0 ? std::fmod(y + 37, range) : 0;
        list->setProperty("contentY", y);
        screen->frame();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(double(state.iterations()) / 1000,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void latencyRun(benchmark::State &state)
{
    if (!screen->show(int(state.range(0)))) {
        state.SkipWithError("the servers screen did not show");
        return;
    }
    for (auto _ : state) {
        if (!screen->service->property("pinging").toBool())
            QMetaObject::invokeMethod(screen->service.get(), "testAll");
        screen->frame();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(double(state.iterations()) / 1000,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void opening(benchmark::State &state)
{
    if (!screen->show(int(state.range(0)))) {
        state.SkipWithError("the servers screen did not show");
        return;
    }
    QObject *navigator = screen->window->property("navigator").value<QObject *>();
    auto page = [] { return Screen::find(screen->window->contentItem(), QStringLiteral("serversPage")); };
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        if (!screen->wait([&] { return page() == nullptr; })) {
            state.SkipWithError("home did not come back");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("ServersPage")),
                                  Q_ARG(QVariantMap, {}));
        const bool shown = screen->wait([&] {
            QQuickItem *p = page();
            return p && p->property("_shown").toBool();
        });
        totalMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The screen measures the failed servers again when it opens.
        if (!shown || !screen->wait([&] { return !screen->service->property("pinging").toBool(); })) {
            state.SkipWithError("the servers screen did not show");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["open_ms"] = totalMs / double(state.iterations());
}

// Fewer servers first: the store only grows.
BENCHMARK(scrolling)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(latencyRun)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(scrolling)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(latencyRun)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(opening)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Screen s;
    if (!s.open()) {
        qWarning("The module did not load or the service did not start (is ORVIK_RUN_TREE set?)");
        return 1;
    }
    screen = &s;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screen = nullptr;
    s.window->close();
    return 0;
}
