/*
 * Wraps the Win32 calls of the host behind plain types: windows and messages come in as void
 * pointers, and an enum says what a message means. The theme is read from the registry anew at
 * each use, so a title bar follows a changed setting once the caller applies it again. Classifying
 * a message only reads it; acting on it and answering Windows is left to the caller, such as the
 * session-end event filter.
 */
#include "win32_host.h"

#include <windows.h>

#include <dwmapi.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

namespace win32host {

namespace {

// Immersive dark mode and cloaking, by number: older SDK headers lack the names.
constexpr DWORD darkModeAttribute = 20;
constexpr DWORD cloakAttribute = 13;

// GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when the
// call fails.
bool usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void reopen(FILE *stream, DWORD which, int fd)
{
    // A stream redirected to a file or pipe by whoever started us keeps going there.
    if (usable(GetStdHandle(which)) && _fileno(stream) >= 0 && _get_osfhandle(_fileno(stream)) >= 0)
        return;
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 && _fileno(stdout) >= 0)
        _dup2(_fileno(stdout), fd);
    // Unbuffered, so a diagnostic shows at once and is not lost if the process ends abruptly.
    setvbuf(stream, nullptr, _IONBF, 0);
}

} // namespace

void attachConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole())
            return;
    }
    reopen(stdout, STD_OUTPUT_HANDLE, 1);
    reopen(stderr, STD_ERROR_HANDLE, 2);
    std::ios::sync_with_stdio(true);
    // Writes made before there was a console may have set the error bits, and a stream in that
    // state drops later output.
    std::cout.clear();
    std::cerr.clear();
}

int appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // The type flag makes the call fail for anything but a DWORD, so a string "0" gives -1, not
    // dark.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return value == 0 ? 0 : 1;
}

void applyTitleBarTheme(void *hwnd)
{
    const int light = appsUseLightTheme();
    if (light < 0 || hwnd == nullptr)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(hwnd), darkModeAttribute, &dark, sizeof dark);
}

void setCloaked(void *hwnd, bool cloaked)
{
    if (hwnd == nullptr)
        return;
    const BOOL value = cloaked ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(hwnd), cloakAttribute, &value, sizeof value);
}

void allowForegroundHandOver()
{
    AllowSetForegroundWindow(ASFW_ANY);
}

HostMessage classifyMessage(const void *msg)
{
    const auto *m = static_cast<const MSG *>(msg);
    switch (m->message) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return HostMessage::themeChanged;
    case WM_SETTINGCHANGE: {
        // The light/dark switch of the settings app announces itself under this name.
        const auto *area = reinterpret_cast<const wchar_t *>(m->lParam);
        return area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0 ? HostMessage::themeChanged
                                                                               : HostMessage::other;
    }
    case WM_QUERYENDSESSION:
        return HostMessage::queryEndSession;
    case WM_ENDSESSION:
        // A zero wParam follows a query when the session goes on after all, so no clean-up may
        // start.
        return m->wParam ? HostMessage::endSession : HostMessage::endSessionCancelled;
    default:
        return HostMessage::other;
    }
}

} // namespace win32host
