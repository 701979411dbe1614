#include "ui/win/win32_tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The shell's messages about the icon come to the window as this message.
constexpr UINT iconMessage = WM_APP + 1;
constexpr UINT iconId = 1;
constexpr wchar_t windowClass[] = L"OrvikVpnTrayWindow";
// The menu's entries; TrackPopupMenu answers 0 when nothing was chosen.
constexpr UINT serverEntry = 1;
constexpr UINT toggleEntry = 2;
constexpr UINT openEntry = 3;
constexpr UINT quitEntry = 4;

// Copies text into one of the icon's fixed fields, as much of it as fits.
template <std::size_t N> void copyField(wchar_t (&field)[N], const QString &text)
{
    const QString fitted = TrayRules::fitField(text, qsizetype(N));
    std::copy_n(reinterpret_cast<const wchar_t *>(fitted.utf16()), fitted.size(), field);
    field[fitted.size()] = L'\0';
}

std::wstring menuText(const QString &text)
{
    return TrayRules::menuEntryText(text).toStdWString();
}

HICON makeIcon(const QImage &picture)
{
    const int side = GetSystemMetrics(SM_CXSMICON) > 0 ? GetSystemMetrics(SM_CXSMICON) : 16;
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).toHICON();
}

// The module this code is in (the app library), which owns the window class.
HINSTANCE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module ? module : GetModuleHandleW(nullptr);
}

} // namespace

Win32TrayIcon::Win32TrayIcon(Handlers handlers) : _handlers(std::move(handlers))
{
    const HINSTANCE module = ownModule();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &Win32TrayIcon::_windowProc;
    cls.hInstance = module;
    cls.lpszClassName = windowClass;
    // Registered once per process; a second icon finds it there.
    RegisterClassExW(&cls);
    _taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    // A top-level window that is never shown: a message-only window would miss the broadcast that
    // tells of a restarted shell.
    _window = CreateWindowExW(0, windowClass, L"ORVIK VPN", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, module, this);
}

Win32TrayIcon::~Win32TrayIcon()
{
    if (_shown) {
        NOTIFYICONDATAW data = _data(0);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (_window) {
        SetWindowLongPtrW(_window, GWLP_USERDATA, 0);
        DestroyWindow(_window);
    }
    if (_picture)
        DestroyIcon(_picture);
}

NOTIFYICONDATAW Win32TrayIcon::_data(UINT flags) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = _window;
    data.uID = iconId;
    data.uFlags = flags;
    data.uCallbackMessage = iconMessage;
    data.hIcon = _picture;
    copyField(data.szTip, _toolTip);
    return data;
}

bool Win32TrayIcon::show(const QImage &picture, const QString &toolTip)
{
    if (!_window)
        return false;
    _wanted = true;
    _toolTip = toolTip;
    setPicture(picture);
    _shown = _add();
    return _shown;
}

bool Win32TrayIcon::visible() const
{
    return _shown;
}

bool Win32TrayIcon::_add()
{
    NOTIFYICONDATAW data = _data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    // An icon the shell still has (it was added before) is brought up to date instead.
    if (!Shell_NotifyIconW(NIM_ADD, &data) && !Shell_NotifyIconW(NIM_MODIFY, &data))
        return false;
    data.uVersion = NOTIFYICON_VERSION_4;
    _newProtocol = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    return true;
}

void Win32TrayIcon::setPicture(const QImage &picture)
{
    HICON next = makeIcon(picture);
    if (!next)
        return;
    HICON previous = std::exchange(_picture, next);
    if (_shown) {
        NOTIFYICONDATAW data = _data(NIF_ICON);
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
    if (previous)
        DestroyIcon(previous);
}

void Win32TrayIcon::setMenu(const TrayRules::Menu &menu)
{
    _menu = menu;
}

void Win32TrayIcon::showMessage(const QString &title, const QString &body)
{
    if (!_shown)
        return;
    NOTIFYICONDATAW data = _data(NIF_INFO);
    copyField(data.szInfoTitle, title);
    copyField(data.szInfo, body);
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

LRESULT CALLBACK Win32TrayIcon::_windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *self = reinterpret_cast<Win32TrayIcon *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Until CreateWindowEx returns, the window is not yet the icon's own.
    if (self && self->_window == window)
        return self->_handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32TrayIcon::_handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == iconMessage) {
        // The newer protocol puts the event in the low word and the icon's anchor in wParam.
        _onIconMessage(_newProtocol ? LOWORD(lParam) : UINT(lParam), wParam);
        return 0;
    }
    if (_taskbarCreated != 0 && message == _taskbarCreated) {
        // The shell started (again): its tray knows nothing of the icon.
        if (_wanted) {
            const bool was = _shown;
            _shown = _add();
            if (_shown != was && _handlers.visibleChanged)
                _handlers.visibleChanged();
        }
        return 0;
    }
    // Asked to close with every other top-level window of the process (taskkill without /F does
    // that): the client's own window decides whether the client ends, and the icon stays until it does.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(_window, message, wParam, lParam);
}

void Win32TrayIcon::_onIconMessage(UINT event, WPARAM anchor)
{
    switch (event) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case WM_LBUTTONUP: {
        // The newer protocol tells of a click as a select that follows the button's release.
        const bool click = _newProtocol ? event != WM_LBUTTONUP : event == WM_LBUTTONUP;
        if (!click)
            return;
        // One activation for a double click, and for Enter, which some shells report twice.
        const DWORD now = GetTickCount();
        if (_lastSelect != 0 && now - _lastSelect < GetDoubleClickTime())
            return;
        _lastSelect = now;
        _handlers.activated();
        return;
    }
    case WM_CONTEXTMENU:
        if (_newProtocol)
            _showMenu(POINT{short(LOWORD(anchor)), short(HIWORD(anchor))});
        return;
    case WM_RBUTTONUP:
        if (!_newProtocol) {
            POINT at{};
            GetCursorPos(&at);
            _showMenu(at);
        }
        return;
    default:
        return;
    }
}

void Win32TrayIcon::_showMenu(POINT at)
{
    // The menu runs its own loop, in which the shell may report another click.
    if (_menuOpen)
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING | MF_GRAYED, serverEntry, menuText(_menu.server).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (_menu.toggleEnabled ? 0u : MF_GRAYED), toggleEntry, menuText(_menu.toggle).c_str());
    AppendMenuW(menu, MF_STRING, openEntry, menuText(_menu.open).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, quitEntry, menuText(_menu.quit).c_str());

    _menuOpen = true;
    // Only a menu of the foreground window closes when the user clicks elsewhere.
    SetForegroundWindow(_window);
    const UINT align = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const UINT chosen =
        UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | align, at.x, at.y,
                            0, _window, nullptr));
    // Lets the next menu open and close as it should.
    PostMessageW(_window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    _menuOpen = false;

    switch (chosen) {
    case toggleEntry:
        _handlers.command(Command::toggle);
        break;
    case openEntry:
        _handlers.command(Command::open);
        break;
    case quitEntry:
        _handlers.command(Command::quit);
        break;
    default:
        break;
    }
}
