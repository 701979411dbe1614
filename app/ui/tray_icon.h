#pragma once

#include "ui/rules/tray_rules.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// The client's icon in the desktop's tray (the notification area on Windows): its picture, its
// tooltip and its menu, and what the user does with them. Each desktop has its own kind; the
// tray's decisions (TrayRules) and the window's handling (DesktopTray) are the same for all.
class TrayIcon
{
public:
    // The menu's entries that do something; the server's name is only shown.
    enum class Command { toggle, open, quit };

    struct Handlers
    {
        // A click on the icon (or Enter/Space on it from the keyboard).
        std::function<void()> activated;
        std::function<void(Command)> command;
        // The icon came into the tray or left it after show() (the desktop's shell restarted).
        std::function<void()> visibleChanged;
    };

    virtual ~TrayIcon() = default;

    // Puts the icon in the tray; false when the desktop has no tray to take it.
    virtual bool show(const QImage &picture, const QString &toolTip) = 0;
    virtual bool visible() const = 0;
    virtual void setPicture(const QImage &picture) = 0;
    virtual void setMenu(const TrayRules::Menu &menu) = 0;
    // A short notice beside the icon, for desktops without a notification service.
    virtual void showMessage(const QString &title, const QString &body) = 0;

    // This desktop's kind, or nullptr where the client cannot put an icon in a tray.
    static std::unique_ptr<TrayIcon> create(Handlers handlers);
};
