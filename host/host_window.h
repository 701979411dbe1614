#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class QQmlApplicationEngine;

// The client's one top-level window: the module's AppWindow, kept from sight until its first
// frame has been drawn, so the user never sees an empty window.
class HostWindow : public QObject
{
    Q_OBJECT

public:
    // Loads the module's window into the engine, importing from `qmlDir`; nullptr when it cannot be
    // created. The host and the tests load the window this way.
    static QQuickWindow *load(QQmlApplicationEngine &engine, const QString &qmlDir);

    explicit HostWindow(QQuickWindow *window, QObject *parent = nullptr);

    QQuickWindow *window() const { return _window; }
    // Creates the window, shows it covered (cloaked on Windows, fully transparent elsewhere) and
    // uncovers it once its first frame has been swapped onto the screen.
    void show();
    bool revealed() const { return _revealed; }
    // A start with the user's session: the window goes to the tray instead of the screen when the
    // user keeps the client there and the desktop has a tray. Set before show().
    void setStartHidden(bool hidden) { _startHidden = hidden; }
    // The window went to the tray at start instead of the screen.
    bool keptInTray() const { return _keptInTray; }

public Q_SLOTS:
    // Brings the window to the front and gives it the keyboard focus (another start asked for it).
    void raise();
    // Closes the window the way the user does, so the app's exit handling runs first.
    void close();

Q_SIGNALS:
    void revealedChanged();

private:
    void _reveal();
    bool _goesToTray() const;
    void *_nativeHandle() const;

    QPointer<QQuickWindow> _window;
    bool _revealed = false;
    bool _covered = false;
    bool _startHidden = false;
    bool _keptInTray = false;
#ifdef Q_OS_WIN
    class ThemeFilter;
    ThemeFilter *_themeFilter = nullptr;
#endif
};
