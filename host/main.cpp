// The host: one window and the QML engine. It points the engine at the run tree's data folder
// and loads the OrvikVpn module's window; it knows nothing of servers or connections. It keeps
// the client to one per user and ends it cleanly when the user's session ends.

#include "busy_notice.h"
#include "host_window.h"
#include "process_policy.h"
#include "session_end.h"
#include "single_instance.h"

#ifdef ORVIK_HAVE_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#ifdef Q_OS_WIN
#include "win/win32_host.h"
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    win32host::attachConsole();
#endif
    // A widget application where the toolkit has widgets: the tray icon's menu is a widget.
#ifdef ORVIK_HAVE_WIDGETS
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    QGuiApplication::setApplicationName(QStringLiteral("orvikvpn"));
    QGuiApplication::setOrganizationName(QStringLiteral("com.orvik.orvikvpn"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Before the window loads: the controls read their style once, and the first frame paints.
    ProcessPolicy::apply();

    SingleInstance instance;
    switch (instance.claim(QCoreApplication::arguments().mid(1))) {
    case SingleInstance::Role::handedOver:
        return 0;
    case SingleInstance::Role::failed:
        // Started from a desktop menu there is no terminal to read the warning on.
        return BusyNotice::exec();
    case SingleInstance::Role::first:
        break;
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window =
        HostWindow::load(engine, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/qml")));
    if (!window)
        return 1;
    HostWindow host(window);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &host, &HostWindow::raise);
    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::endRequested, &host, &HostWindow::close);
    // The entry that starts the client with the user's session passes this argument.
    host.setStartHidden(QCoreApplication::arguments().contains(QStringLiteral("--session-start")));
    host.show();
    return QGuiApplication::exec();
}
