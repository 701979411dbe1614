#pragma once

// Tests that render the module in every language and theme run one child process of their own per
// language and theme (the module reads both once, from the store it starts with), all at once.
//
// The test starts its children with RenderChildren and checks what each left; a child runs
// `<test> --render <language> <theme> <folder> [more]` and drives the window through RenderWindow.

#include <QDir>
#include <QQmlApplicationEngine>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

class QProcess;
class QQuickWindow;

namespace view_harness {

const QStringList renderLanguages = {QStringLiteral("en"), QStringLiteral("my")};
const QStringList renderThemes = {QStringLiteral("light"), QStringLiteral("dark")};

// The folder in ORVIK_SCREENSHOT_DIR, or empty when none is set: then nothing is kept for people to
// look at.
QString screenshotFolder();

// This test program started once per key, side by side, with what it prints passed through.
class RenderChildren
{
public:
    RenderChildren();
    ~RenderChildren();
    RenderChildren(const RenderChildren &) = delete;
    RenderChildren &operator=(const RenderChildren &) = delete;

    void start(const QString &key, const QStringList &arguments);
    // Waits for that child to end: empty when it ran through and said all was well, else what went
    // wrong.
    QString finish(const QString &key, int timeoutMs = 600000);

private:
    std::map<QString, std::unique_ptr<QProcess>> _children;
};

// A child's side: the arguments after --render.
struct RenderArguments
{
    QString language;
    QString theme;
    QDir folder;
    // Whatever follows the folder.
    QStringList more;

    // False, with the usage printed, when the language, the theme or the folder is not right.
    bool read(const QStringList &applicationArguments, const char *program);
};

// The module's main window over a store of its own in one language and theme. Every QML warning
// counts as a failure, as it does in the view tests.
class RenderWindow
{
public:
    RenderWindow();
    ~RenderWindow();
    RenderWindow(const RenderWindow &) = delete;
    RenderWindow &operator=(const RenderWindow &) = delete;

    // A first start shows the terms still to be accepted. beforeLoading runs once the store is in
    // place, before the module loads (to give the module a service of the test's).
    bool open(const QString &language, const QString &theme, bool firstStart = false,
              const std::function<void()> &beforeLoading = {});

    QQmlApplicationEngine &engine() { return _engine; }
    QQuickWindow *window() const { return _window; }
    QObject *navigator() const { return _navigator; }

    // Counts a failure and says what it was.
    void fail(const QString &what);
    void expect(bool ok, const QString &what)
    {
        if (!ok)
            fail(what);
    }
    // Waits until the window has shown its change through, then saves its picture to path.
    void save(const QString &path);

    // Closes the window and waits for the client's clean-up; 0 when nothing went wrong, for the
    // child's exit code.
    int close();

private:
    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    QString _language;
    QString _theme;
    int _failures = 0;
};

} // namespace view_harness
