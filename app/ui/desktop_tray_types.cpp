#include "ui/desktop_tray_types.h"

#include "core/tasks.h"
#include "service/vpn_service.h"
#include "store/app_settings.h"
#include "ui/desktop_settings_types.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

namespace {

// The logo with a dot in the state's colour at its lower right.
QImage statePicture(TrayRules::Icon icon)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, 64, 64), QImage(QStringLiteral(":/OrvikVpn/assets/logo.png")));
    const QColor dot = icon == TrayRules::Icon::connected    ? QColor(0x2E, 0xCC, 0x71)
                       : icon == TrayRules::Icon::connecting ? QColor(0xF5, 0xA6, 0x23)
                                                             : QColor(0x8E, 0x8E, 0x96);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(dot);
    p.drawEllipse(QRectF(36, 36, 26, 26));
    p.end();
    return image;
}

} // namespace

DesktopTray::DesktopTray(QObject *parent) : QObject(parent), _notifier(std::make_unique<DesktopNotifier>()) {}

DesktopTray::~DesktopTray() = default;

void DesktopTray::componentComplete()
{
    _complete = true;
    // The service, the menu and the icon after the window's first frame, which they must not delay.
    if (auto *quick = qobject_cast<QQuickWindow *>(_window.data()))
        connect(quick, &QQuickWindow::frameSwapped, this, &DesktopTray::_start,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        _start();
}

void DesktopTray::_start()
{
    if (_started)
        return;
    _started = true;
    connect(&VpnService::instance(), &VpnService::changed, this, &DesktopTray::_onServiceChanged);
    connect(&AppSettings::instance(), &AppSettings::changed, this, &DesktopTray::_refreshMenu);
    _lastState = VpnService::instance().state();
    _icon = TrayRules::iconFor(_lastState);
    _createIcon();
    Q_EMIT startedChanged();
}

void DesktopTray::_createIcon()
{
    _tray = TrayIcon::create({[this] { showOrHide(); }, [this](TrayIcon::Command c) { _onCommand(c); },
                              [this] { Q_EMIT availableChanged(); }});
    if (!_tray)
        return;
    _refreshMenu();
    // Windows's shell may not have its tray yet (a start with the session): the icon then comes
    // when it does, and availableChanged tells.
    _tray->show(statePicture(_icon), QStringLiteral("ORVIK VPN"));
    // With a tray, the window may be hidden while the client runs on; the client ends when the
    // user quits (the exit handling quits the application itself).
    QGuiApplication::setQuitOnLastWindowClosed(false);
#ifdef Q_OS_WIN
    // Windows has no notification service of the kind the notifier speaks to: the icon's balloon.
    _notifier->setFallback([this](const QString &title, const QString &body) {
        if (_tray)
            _tray->showMessage(title, body);
    });
#endif
    Q_EMIT availableChanged();
}

void DesktopTray::_onCommand(TrayIcon::Command command)
{
    switch (command) {
    case TrayIcon::Command::toggle:
        toggleConnection();
        break;
    case TrayIcon::Command::open:
        openWindow();
        break;
    case TrayIcon::Command::quit:
        quit();
        break;
    }
}

bool DesktopTray::available() const
{
    return _tray && _tray->visible();
}

void DesktopTray::setWindow(QWindow *window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    if (_window)
        _window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool DesktopTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::Close &&
        TrayRules::onClose(DesktopSettings::instance().keepInTray(), available(), _quitting) ==
            TrayRules::CloseAction::hide) {
        event->ignore();
        _window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopTray::quit()
{
    _quitting = true;
    if (!_window)
        return;
    // The exit handling runs on the window's close, also for a window hidden in the tray.
    _window->close();
}

void DesktopTray::showOrHide()
{
    if (_window && _window->isVisible() && !(_window->windowStates() & Qt::WindowMinimized) && _window->isActive())
        _window->hide();
    else
        openWindow();
}

void DesktopTray::openWindow()
{
    if (!_window)
        return;
    if (_window->windowStates() & Qt::WindowMinimized)
        _window->setWindowStates(_window->windowStates() & ~Qt::WindowMinimized);
    _window->show();
    _window->raise();
    _window->requestActivate();
}

void DesktopTray::toggleConnection()
{
    VpnService &service = VpnService::instance();
    launch(service.toggle(), "Connect failed: ");
}

bool DesktopTray::_windowSeen() const
{
    return _window && _window->isVisible() && !(_window->windowStates() & Qt::WindowMinimized) && _window->isActive();
}

void DesktopTray::_onServiceChanged()
{
    VpnService &service = VpnService::instance();
    const VpnState state = service.state();
    if (state == _lastState) {
        _refreshMenu();
        return;
    }
    const VpnState from = _lastState;
    _lastState = state;
    if (const auto notice =
            TrayRules::onStateChange(from, state, service.userEnded(), service.disconnectReason(), _windowSeen()))
        _notifier->notify(notice->title, notice->body);
    const TrayRules::Icon icon = TrayRules::iconFor(state);
    if (icon != _icon) {
        _icon = icon;
        if (_tray)
            _tray->setPicture(statePicture(icon));
        Q_EMIT iconChanged();
    }
    _refreshMenu();
}

void DesktopTray::_refreshMenu()
{
    if (!_tray)
        return;
    VpnService &service = VpnService::instance();
    const ConfigPtr selected = service.selected();
    _tray->setMenu(TrayRules::menu(service.state(), selected ? selected->name : QString(), !!selected));
}
