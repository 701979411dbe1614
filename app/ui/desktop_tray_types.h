#pragma once

#include "platform/desktop_notifier.h"
#include "ui/rules/tray_rules.h"
#include "ui/tray_icon.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QWindow>
#include <QtQml/qqml.h>

#include <memory>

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
    // A tray icon is on the desktop (on Windows in its notification area; elsewhere it needs a
    // build with the toolkit's widgets, the widget application and a tray host).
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
    void _onCommand(TrayIcon::Command command);
    bool _windowSeen() const;

    QPointer<QWindow> _window;
    std::unique_ptr<DesktopNotifier> _notifier;
    // The desktop's own kind of icon; none where there is no tray.
    std::unique_ptr<TrayIcon> _tray;
    TrayRules::Icon _icon = TrayRules::Icon::disconnected;
    VpnState _lastState = VpnState::disconnected;
    bool _quitting = false;
    bool _started = false;
    bool _complete = false;
};
