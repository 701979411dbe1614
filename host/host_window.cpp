#include "host_window.h"

#include "host_log.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>

#ifdef Q_OS_WIN
#include "win/win32_host.h"

#include <QAbstractNativeEventFilter>

// Follows the system's light/dark switch in the title bar while the client runs.
class HostWindow::ThemeFilter : public QAbstractNativeEventFilter
{
public:
    explicit ThemeFilter(HostWindow *owner) : _owner(owner) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "windows_generic_MSG" &&
            win32host::classifyMessage(message) == win32host::HostMessage::themeChanged)
            win32host::applyTitleBarTheme(_owner->_nativeHandle());
        return false;
    }

private:
    HostWindow *_owner;
};
#endif

QQuickWindow *HostWindow::load(QQmlApplicationEngine &engine, const QString &qmlDir)
{
    engine.addImportPath(qmlDir);
    engine.loadData(QByteArrayLiteral("import OrvikVpn\nAppWindow {}\n"));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

HostWindow::HostWindow(QQuickWindow *window, QObject *parent) : QObject(parent), _window(window) {}

void *HostWindow::_nativeHandle() const
{
    return _window && _window->handle() ? reinterpret_cast<void *>(_window->winId()) : nullptr;
}

void HostWindow::show()
{
    if (!_window)
        return;
    _window->create();
    // Once the window exists its frame may be known (it is on Windows): place it again with it.
    if (QObject *place = _window->findChild<QObject *>(QStringLiteral("windowPlace")))
        QMetaObject::invokeMethod(place, "place");
#ifdef Q_OS_WIN
    win32host::applyTitleBarTheme(_nativeHandle());
    if (!_themeFilter) {
        _themeFilter = new ThemeFilter(this);
        QGuiApplication::instance()->installNativeEventFilter(_themeFilter);
        connect(this, &QObject::destroyed, [filter = _themeFilter] { delete filter; });
    }
    win32host::setCloaked(_nativeHandle(), true);
#else
    // X11 has no cloaking, but a compositor draws nothing of a window without opacity. Wayland
    // shows no surface before its first frame anyway.
    _covered = QGuiApplication::platformName() == QLatin1String("xcb");
    if (_covered)
        _window->setOpacity(0);
#endif
    // Qt Quick draws only windows that are shown, so the window is shown covered and uncovered
    // after the frame; frameSwapped may come from the render thread.
    connect(_window, &QQuickWindow::frameSwapped, this, &HostWindow::_reveal,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Not show(): that also drops a maximised state the window's place gave it.
    _window->setVisible(true);
}

bool HostWindow::_goesToTray() const
{
    if (!_startHidden)
        return false;
    // The tray is set up by the time of the first frame, before the window is uncovered.
    const QObject *tray = _window->findChild<QObject *>(QStringLiteral("desktopTray"));
    if (!tray || !tray->property("available").toBool())
        return false;
    QQmlEngine *engine = qmlEngine(_window);
    const int type = qmlTypeId("OrvikVpn", 1, 0, "DesktopSettings");
    const QObject *settings = engine && type >= 0 ? engine->singletonInstance<QObject *>(type) : nullptr;
    return settings && settings->property("keepInTray").toBool();
}

void HostWindow::_reveal()
{
    if (!_window || _revealed)
        return;
    _keptInTray = _goesToTray();
    // Hidden while still covered, then uncovered for when the tray shows it.
    if (_keptInTray)
        _window->hide();
#ifdef Q_OS_WIN
    win32host::setCloaked(_nativeHandle(), false);
#else
    if (_covered)
        _window->setOpacity(1);
#endif
    _revealed = true;
    if (_keptInTray)
        qCDebug(lcHost) << "started with the session: the window stays in the tray";
    else
        qCDebug(lcHost) << "window shown after its first frame";
    Q_EMIT revealedChanged();
}

void HostWindow::raise()
{
    if (!_window)
        return;
    if (_window->windowStates() & Qt::WindowMinimized)
        _window->setWindowStates(_window->windowStates() & ~Qt::WindowMinimized);
    if (!_window->isVisible())
        _window->setVisible(true);
    _window->raise();
    _window->requestActivate();
    qCDebug(lcHost) << "window raised for another start";
}

void HostWindow::close()
{
    if (!_window)
        return;
    // The end of the session ends the client even when the user keeps it in the tray.
    if (QObject *tray = _window->findChild<QObject *>(QStringLiteral("desktopTray")))
        QMetaObject::invokeMethod(tray, "quit");
    else
        _window->close();
}
