/*
 * Lets one test program play two roles. The parent starts copies of its own executable and turns
 * the way each one ends into an empty string or a reason. The child checks its arguments, opens
 * the window, saves pictures and closes it, adding up failures on the way; that total is meant for
 * its exit code, which the parent reads in finish().
 */
#include "renderer.h"

#include "view_harness.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

namespace view_harness {

namespace {

// The QML warnings a child has seen; each one fails it.
int qmlWarnings = 0;
// Messages are passed on to this handler, so counting them hides nothing from the output.
QtMessageHandler earlierHandler = nullptr;

void countQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && qmlWarning().match(message).hasMatch())
        ++qmlWarnings;
    if (earlierHandler)
        earlierHandler(type, context, message);
}

} // namespace

QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

RenderChildren::RenderChildren() = default;

RenderChildren::~RenderChildren()
{
    for (auto &[key, child] : _children)
        if (child->state() != QProcess::NotRunning) {
            // Reached when a test ends without finish(), or after finish() timed out.
            child->kill();
            child->waitForFinished();
        }
}

void RenderChildren::start(const QString &key, const QStringList &arguments)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--render")} + arguments);
    // Starting a key again destroys its earlier QProcess, which kills that child if it still runs.
    _children[key] = std::move(child);
}

QString RenderChildren::finish(const QString &key, int timeoutMs)
{
    const auto found = _children.find(key);
    if (found == _children.end())
        return key + QStringLiteral(": never started");
    QProcess &child = *found->second;
    // The state comes first because waitForFinished() also returns false for a child that has
    // already ended.
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(timeoutMs))
        return key + QStringLiteral(": still running");
    // Must precede the exit code: a child that could not be launched has no exit code of its own
    // and would pass for a success.
    if (child.error() != QProcess::UnknownError)
        return key + QStringLiteral(": ") + child.errorString();
    if (child.exitStatus() != QProcess::NormalExit)
        return key + QStringLiteral(": crashed");
    if (child.exitCode() != 0)
        return key + QStringLiteral(": exit code %1").arg(child.exitCode());
    return {};
}

bool RenderArguments::read(const QStringList &applicationArguments, const char *program)
{
    language = applicationArguments.value(2);
    theme = applicationArguments.value(3);
    folder = QDir(applicationArguments.value(4));
    more = applicationArguments.mid(5);
    // An empty folder is refused by itself, since QDir takes an empty path for the current
    // directory, which exists. value() gives an empty string for a missing argument, so a short
    // list fails here too.
    if (applicationArguments.value(4).isEmpty() || !folder.exists() || !renderLanguages.contains(language) ||
        !renderThemes.contains(theme)) {
        qWarning("usage: %s --render en|my light|dark <existing folder> (with ORVIK_RUN_TREE set)", program);
        return false;
    }
    return true;
}

RenderWindow::RenderWindow()
{
    // Installed once per process; a second window would otherwise record countQmlWarnings as its
    // own predecessor, and it would call itself without end.
    if (!earlierHandler)
        earlierHandler = qInstallMessageHandler(countQmlWarnings);
}

RenderWindow::~RenderWindow() = default;

bool RenderWindow::open(const QString &language, const QString &theme, bool firstStart,
                        const std::function<void()> &beforeLoading)
{
    _language = language;
    _theme = theme;
    // The store has to be written before loadMain(), as the module reads language and theme only
    // once.
    if (!_store.isValid() || !useStore(_store.path(), language, theme == QLatin1String("light") ? 1 : 2, !firstStart)) {
        fail(QStringLiteral("no store"));
        return false;
    }
    if (beforeLoading)
        beforeLoading();
    _window = loadMain(_engine);
    if (!_window || !QTest::qWaitForWindowExposed(_window)) {
        fail(QStringLiteral("the module did not load"));
        return false;
    }
    _navigator = _window->property("navigator").value<QObject *>();
    return _navigator != nullptr;
}

void RenderWindow::fail(const QString &what)
{
    qWarning().noquote() << _language + QLatin1Char(' ') + _theme + QStringLiteral(": ") + what;
    ++_failures;
}

void RenderWindow::save(const QString &path)
{
    // A timeout counts as a failure, but the picture is still taken.
    expect(waitForStill(_window), QStringLiteral("never came to rest before ") + path);
    const QImage shot = _window->grabWindow();
    if (shot.isNull() || !shot.save(path))
        fail(QStringLiteral("could not write ") + path);
}

int RenderWindow::close()
{
    if (_window) {
        _window->close();
        // Closing waits for the core's clean-up.
        expect(QTest::qWaitFor([&] { return _window->close(); }, 20000), QStringLiteral("the window did not close"));
    }
    // Checked after closing, so warnings from the clean-up count too; however many there are, they
    // add one failure.
    if (qmlWarnings > 0)
        fail(QStringLiteral("%1 QML warnings").arg(qmlWarnings));
    return _failures;
}

} // namespace view_harness
