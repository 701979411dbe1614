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

public Q_SLOTS:
    // Brings the window to the front and gives it the keyboard focus (another start asked for it).
    void raise();
    // Closes the window the way the user does, so the app's exit handling runs first.
    void close();

Q_SIGNALS:
    void revealedChanged();

private:
    void _reveal();
    void *_nativeHandle() const;

    QPointer<QQuickWindow> _window;
    bool _revealed = false;
    bool _covered = false;
#ifdef Q_OS_WIN
    class ThemeFilter;
    ThemeFilter *_themeFilter = nullptr;
#endif
};
