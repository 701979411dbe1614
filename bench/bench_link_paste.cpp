// A large paste into the add-server sheet's link field: how long the window takes to answer again
// and how much memory the process gains, while the sheet is open and after it has closed. Two ways
// are measured in one run, each in a fresh sheet:
//   field  the text put into the field itself, as a paste into a plain text field does (what the
//          sheet did before: the field lays out and keeps every line of it);
//   paste  Ctrl+V in the field as the user presses it (large text is imported at once, never drawn).
// The text is 5 MB (or the size given, in MB) on one line, as a base64 blob arrives, without a
// link, so the import ends with its error line and the sheet stays open.
//
// Usage: QT_QPA_PLATFORM=offscreen ORVIK_RUN_TREE=<build dir> bench_link_paste [MB] [field|paste]
// (without a mode: both, the paste first, each in its own process for a clean memory figure).

#include "bench_wait.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

bool wait(const std::function<bool()> &done, int ms = 300000)
{
    return benchWaitFor(done, ms);
}

QQuickItem *find(QQuickItem *from, const QString &name)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

// The window answers again: everything queued is handled and a frame is drawn.
void settle(QQuickWindow *window)
{
    QCoreApplication::processEvents();
    window->grabWindow();
    QCoreApplication::processEvents();
}

int measure(int megabytes, const QString &mode)
{
    QTemporaryDir store;
    const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
    if (runTree.isEmpty() || !store.isValid()) {
        std::fprintf(stderr, "set ORVIK_RUN_TREE to the build folder\n");
        return 2;
    }
    qputenv("ORVIKVPN_PREFS_DIR", store.path().toUtf8());
    qputenv("LOCALAPPDATA", store.path().toUtf8());
    QQmlApplicationEngine engine;
    engine.addImportPath(QDir(runTree).filePath(QStringLiteral("data/qml")));
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                    "Window { width: 420; height: 760; visible: true\n"
                    "    property QtObject navigator: Navigator\n"
                    "    OrvikVpnApp { anchors.fill: parent } }\n");
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject *navigator = window->property("navigator").value<QObject *>();
    QMetaObject::invokeMethod(navigator, "openSheet", Q_ARG(QString, QStringLiteral("AddConfigSheet")),
                              Q_ARG(QVariantMap, {}), Q_ARG(QJSValue, QJSValue()));
    QQuickItem *sheet = nullptr;
    if (!wait([&] { return (sheet = find(window->contentItem(), QStringLiteral("addConfigSheet"))) != nullptr; }))
        return 2;
    QMetaObject::invokeMethod(sheet, "showField", Q_ARG(QString, QString()));
    QQuickItem *field = nullptr;
    if (!wait([&] { return (field = find(window->contentItem(), QStringLiteral("addConfigField"))) != nullptr; }))
        return 2;
    settle(window);

    QString text;
    const QString words = QStringLiteral("bG9yZW0gaXBzdW0gZG9sb3Igc2l0IGFtZXQgY29uc2VjdGV0dXIgYWRpcGlzY2luZyBlbGl0");
    text.reserve(megabytes * 1024 * 1024);
    while (text.size() < megabytes * 1024 * 1024)
        text += words;
    QGuiApplication::clipboard()->setText(text);
    text.clear();
    text.squeeze();
    settle(window);
    const double before = rssMb();

    QElapsedTimer timer;
    timer.start();
    if (mode == QLatin1String("field")) {
        field->setProperty("text", QGuiApplication::clipboard()->text());
    } else {
        field->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        // The import runs on the event loop; the error line says when it is over.
        wait([&] { return !sheet->property("busy").toBool(); });
    }
    settle(window);
    const qint64 answered = timer.elapsed();
    const double open = rssMb();

    QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
    wait([&] { return find(window->contentItem(), QStringLiteral("addConfigSheet")) == nullptr; }, 10000);
    QGuiApplication::clipboard()->clear();
    engine.collectGarbage();
    for (int i = 0; i < 20; ++i)
        settle(window);
    const double closed = rssMb();
    std::printf("%-6s %3d MB  window answers after %7lld ms  memory +%7.1f MB with the sheet open, "
                "+%7.1f MB after it closed (from %.1f MB)\n",
                qPrintable(mode), megabytes, answered, open - before, closed - before, before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int megabytes = args.value(0, QStringLiteral("5")).toInt();
    if (args.size() > 1)
        return measure(megabytes, args.at(1));
    // Each way in its own process, so that one's memory does not hide the other's.
    for (const QString &mode : {QStringLiteral("paste"), QStringLiteral("field")}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QString::number(megabytes), mode});
        run.waitForFinished(-1);
    }
    return 0;
}
