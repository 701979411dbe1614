#pragma once

#include "platform/desktop_notifier.h"
#include "ui/rules/tray_rules.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QWindow>
#include <QtQml/qqml.h>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The client on the desktop's tray: an icon that shows the connection state, with the selected
// server, Connect/Disconnect, Open and Quit; a click shows or hides the window. With the user's
// "keep in tray" setting (DesktopSettings), closing the window hides it and the connection stays. A connection
// that ends without the user asking, while the window is out of sight, raises a desktop notice.
class DesktopTray : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // A tray icon is on the desktop (needs a build with the toolkit's widgets, the widget
    // application and a tray host).
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    // The icon shown: 0 disconnected, 1 connecting, 2 connected.
    Q_PROPERTY(int icon READ icon NOTIFY iconChanged)
    // The menu and the service's state are followed (from the window's first frame on).
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    explicit DesktopTray(QObject *parent = nullptr);
    ~DesktopTray() override;

    QWindow *window() const { return _window; }
    void setWindow(QWindow *window);
    bool available() const;
    int icon() const { return int(_icon); }
    bool started() const { return _started; }

    DesktopNotifier &notifier() { return *_notifier; }
    QMenu *menu() const { return _menu; }

    // The menu's entries, for tests: server, toggle, open, quit.
    QAction *serverAction() const { return _server; }
    QAction *toggleAction() const { return _toggle; }
    QAction *openAction() const { return _open; }
    QAction *quitAction() const { return _quit; }

    void classBegin() override {}
    void componentComplete() override;

public Q_SLOTS:
    // Ends the client the usual way (the connection stops and the proxy is restored first).
    void quit();
    void showOrHide();
    void openWindow();
    void toggleConnection();

Q_SIGNALS:
    void windowChanged();
    void availableChanged();
    void iconChanged();
    void startedChanged();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void _start();
    void _onServiceChanged();
    void _refreshMenu();
    void _createIcon();
    bool _windowSeen() const;

    QPointer<QWindow> _window;
    std::unique_ptr<DesktopNotifier> _notifier;
    // Owned; a widget, so made only where the toolkit's widgets are built in.
    QMenu *_menu = nullptr;
    QSystemTrayIcon *_tray = nullptr;
    QAction *_server = nullptr;
    QAction *_toggle = nullptr;
    QAction *_open = nullptr;
    QAction *_quit = nullptr;
    TrayRules::Icon _icon = TrayRules::Icon::disconnected;
    VpnState _lastState = VpnState::disconnected;
    bool _quitting = false;
    bool _started = false;
    bool _complete = false;
};
