#pragma once

// The host's Windows-only pieces, written against Win32 alone (no Qt) so that any Windows
// compiler builds them and a small check runs them without the rest of the client.

namespace win32host {

// Lets diagnostics reach the command prompt the client was started from: attaches to the parent's
// console, or opens one of its own when there is none but a debugger is attached. Standard output
// and error that were redirected elsewhere stay where they are.
void attachConsole();

// The per-user AppsUseLightTheme value: 1 for light apps, 0 for dark, -1 when it cannot be read.
int appsUseLightTheme();
// Gives the window a dark title bar when apps are dark, a light one when light; nothing when the
// setting cannot be read.
void applyTitleBarTheme(void *hwnd);
// Hides the window from the screen while it stays shown for the window system, so it can draw
// before anyone sees it.
void setCloaked(void *hwnd, bool cloaked);
// Lets the running client take the foreground when this process hands over to it.
void allowForegroundHandOver();

enum class HostMessage { other, themeChanged, queryEndSession, endSession, endSessionCancelled };
// What a window message (a MSG) means to the host.
HostMessage classifyMessage(const void *msg);

} // namespace win32host
