#pragma once

#include "ui/tray_icon.h"

#include <windows.h>

// The icon in the Windows notification area, without the toolkit's widgets: a hidden window of
// our own receives the shell's messages about the icon, its menu is a popup menu, and a notice is
// the icon's balloon. A restarted shell (explorer) gets the icon again.
class Win32TrayIcon final : public TrayIcon
{
public:
    explicit Win32TrayIcon(Handlers handlers);
    ~Win32TrayIcon() override;
    Win32TrayIcon(const Win32TrayIcon &) = delete;
    Win32TrayIcon &operator=(const Win32TrayIcon &) = delete;

    bool show(const QImage &picture, const QString &toolTip) override;
    void setPicture(const QImage &picture) override;
    void setMenu(const TrayRules::Menu &menu) override;
    void showMessage(const QString &title, const QString &body) override;
    bool visible() const override;

private:
    static LRESULT CALLBACK _windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT _handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool _add();
    void _onIconMessage(UINT event, WPARAM anchor);
    void _showMenu(POINT at);
    NOTIFYICONDATAW _data(UINT flags) const;

    Handlers _handlers;
    HWND _window = nullptr;
    HICON _picture = nullptr;
    QString _toolTip;
    TrayRules::Menu _menu{};
    UINT _taskbarCreated = 0;
    // The shell speaks the newer protocol (the event in the message, the anchor in wParam).
    bool _newProtocol = false;
    bool _wanted = false; // show() was asked for: a restarted shell gets the icon again
    bool _shown = false;
    bool _menuOpen = false;
    DWORD _lastSelect = 0;
};
