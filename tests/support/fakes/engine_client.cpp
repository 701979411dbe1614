// A stand-in for the client, for tests that kill it: runs one engine on the given folders and
// ports with the Windows proxy backend (the fake tools come from PATH), or with "desktop" the
// backend the client picks for the desktop it runs on, says "connected" once the core is ready,
// and then waits to be killed.
//
//   engine_client CORE_DIR DATA_DIR SOCKS_PORT HTTP_PORT API_PORT [desktop]

#include "core/tasks.h"
#include "engine/desktop_engine.h"
#include "platform/system_proxy.h"
#include "platform/windows_system_proxy.h"

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <memory>

namespace {

QCoro::Task<> connectOnce(DesktopEngine &engine)
{
    try {
        co_await engine.init();
        co_await engine.start(QStringLiteral(R"({"outbounds":[{"tag":"proxy","protocol":"freedom"}]})"), true);
        std::fputs("connected\n", stdout);
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 && !(args.size() == 7 && args[6] == QLatin1String("desktop"))) {
        std::fputs("usage: engine_client CORE_DIR DATA_DIR SOCKS_PORT HTTP_PORT API_PORT [desktop]\n", stderr);
        return 2;
    }
    DesktopEngine::Options options;
    options.coreDir = args[1];
    options.dataDir = args[2];
    if (args.size() == 7)
        options.systemProxy = SystemProxy::forPlatform();
    else
        options.systemProxy = std::make_shared<WindowsSystemProxy>();
    options.socksPort = quint16(args[3].toUInt());
    options.httpPort = quint16(args[4].toUInt());
    options.apiPort = quint16(args[5].toUInt());
    DesktopEngine engine(options);
    QTimer::singleShot(0, &app, [&engine] { launch(connectOnce(engine), "engine client: "); });
    return app.exec();
}
