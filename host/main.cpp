// The host: one window and the QML engine. It points the engine at the run tree's data folder
// and loads the OrvikVpn module; it knows nothing of servers or connections.

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvikvpn"));
    QGuiApplication::setOrganizationName(QStringLiteral("com.orvik.orvikvpn"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/qml")));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "import QtQuick.Window\n"
                                      "import OrvikVpn\n"
                                      "Window {\n"
                                      "    title: \"orvikvpn\"\n"
                                      "    width: 420; height: 760\n"
                                      "    visible: true\n"
                                      "    Main { anchors.fill: parent }\n"
                                      "}\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
