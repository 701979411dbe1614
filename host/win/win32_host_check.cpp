// Checks the host's Windows pieces where a Windows system (or Wine) runs them: the theme decision
// from the registry, the window messages the host reacts to, and the executable's resources.
// Prints "N passed, N failed" and exits non-zero on a failure.

#include "win32_host.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

// Counts and prints one result. A failed check does not stop the run; main() turns the failure
// count into the exit code.
void check(bool ok, const char *what)
{
    ++(ok ? passed : failed);
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
}

const wchar_t *const personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Writes the value under the real key of the current user, creating the key when it is missing. A
// null pointer deletes the value instead, which is how the "cannot be read" case is set up.
void setAppsUseLightTheme(const DWORD *value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, personalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (value)
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE *>(value), sizeof *value);
    else
        RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
}

// Each step writes the registry and reads it back through the host's own function, so the order
// matters: every check relies on the write just before it.
void themeFromRegistry()
{
    const DWORD dark = 0, light = 1, other = 7;
    setAppsUseLightTheme(&dark);
    check(win32host::appsUseLightTheme() == 0, "AppsUseLightTheme 0 reads as dark");
    setAppsUseLightTheme(&light);
    check(win32host::appsUseLightTheme() == 1, "AppsUseLightTheme 1 reads as light");
    // 7 stands for any other non-zero number: the host compares with 0 alone, so it comes back as
    // 1, not as 7.
    setAppsUseLightTheme(&other);
    check(win32host::appsUseLightTheme() == 1, "any value but 0 reads as light");
    setAppsUseLightTheme(nullptr);
    check(win32host::appsUseLightTheme() == -1, "a missing value cannot be read");
    // A string where a DWORD belongs is unreadable too, not a guess.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, personalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        // The size is in bytes and includes the terminator: L"0" is two wide characters, so 4
        // bytes on Windows.
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE *>(L"0"), 2 * sizeof(wchar_t));
        RegCloseKey(key);
    }
    check(win32host::appsUseLightTheme() == -1, "a value of the wrong type cannot be read");
    // Applying to no window does nothing and does not crash.
    win32host::applyTitleBarTheme(nullptr);
    // Replaces the string with a DWORD again, so the value is left in a readable form.
    setAppsUseLightTheme(&dark);
}

void messages()
{
    using win32host::HostMessage;
    // One message and its expected meaning; `text` travels in lParam, where WM_SETTINGCHANGE
    // carries the name of the setting.
    struct Case
    {
        UINT message;
        WPARAM wParam;
        const wchar_t *text;
        HostMessage expected;
        const char *what;
    };
    const Case cases[] = {
        {WM_SETTINGCHANGE, 0, L"ImmersiveColorSet", HostMessage::themeChanged, "ImmersiveColorSet is a theme change"},
        {WM_SETTINGCHANGE, 0, L"intl", HostMessage::other, "another setting is not"},
        {WM_SETTINGCHANGE, 0, nullptr, HostMessage::other, "a setting change without a name is not"},
        {WM_DWMCOLORIZATIONCOLORCHANGED, 0, nullptr, HostMessage::themeChanged, "a colorization change is"},
        {WM_QUERYENDSESSION, 0, nullptr, HostMessage::queryEndSession, "the session asks to end"},
        {WM_ENDSESSION, TRUE, nullptr, HostMessage::endSession, "the session ends"},
        {WM_ENDSESSION, FALSE, nullptr, HostMessage::endSessionCancelled, "the end was cancelled"},
        {WM_CLOSE, 0, nullptr, HostMessage::other, "other messages are left alone"},
    };
    for (const Case &c : cases) {
        // No window or message loop is needed: the classifier looks at message, wParam and lParam
        // only, and the rest stays zero.
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.wParam;
        msg.lParam = reinterpret_cast<LPARAM>(c.text);
        check(win32host::classifyMessage(&msg) == c.expected, c.what);
    }
}

// Looks up one string of the version resource. The path names the table by language and code page,
// so a resource built for another pair gives an empty string here, as a missing field does. The
// pointer received leads into `info`; returning a wstring copies the text out.
std::wstring versionString(const std::vector<char> &info, const wchar_t *name)
{
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t *>(value);
}

void resources()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Zero means there is no version resource. The check below then fails without reading into the
    // empty buffer, and the field checks are skipped.
    const DWORD size = GetFileVersionInfoSizeW(exe, nullptr);
    std::vector<char> info(size);
    check(size > 0 && GetFileVersionInfoW(exe, 0, size, info.data()), "the version information is present");
    if (size > 0) {
        struct Field
        {
            const wchar_t *name;
            const wchar_t *value;
        };
        const Field fields[] = {
            {L"FileVersion", L"1.0.0+1"},
            {L"ProductVersion", L"1.0.0+1"},
            {L"ProductName", L"orvikvpn"},
            {L"InternalName", L"orvikvpn"},
            {L"FileDescription", L"orvikvpn"},
            {L"OriginalFilename", L"orvikvpn.exe"},
            {L"CompanyName", L"com.orvik.orvikvpn"},
        };
        for (const Field &f : fields) {
            const std::wstring got = versionString(info, f.name);
            const bool ok = got == f.value;
            // The fields share one check text, so the name and the value found are printed first
            // to tell which one failed.
            if (!ok)
                std::printf("  %ls is \"%ls\"\n", f.name, got.c_str());
            check(ok, "a version field has its value");
        }
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed &&
                  fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(1, 0),
              "the numeric file version is 1.0.0.1");
    }

    HMODULE self = GetModuleHandleW(nullptr);
    // Resource type 14 is RT_GROUP_ICON; 24 below is RT_MANIFEST.
    check(FindResourceW(self, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)) != nullptr, "icon group 101 is present");
    check(LoadIconW(self, MAKEINTRESOURCEW(101)) != nullptr, "icon 101 loads");

    HRSRC manifest = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    std::string text;
    // Without a manifest the text stays empty and the three searches below fail as ordinary
    // checks.
    if (manifest) {
        const auto *data = static_cast<const char *>(LockResource(LoadResource(self, manifest)));
        // Resource data has no guaranteed terminator, so the length comes from SizeofResource.
        text.assign(data, SizeofResource(self, manifest));
    }
    check(text.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos, "the manifest asks for asInvoker");
    check(text.find(">PerMonitorV2<") != std::string::npos, "the manifest declares PerMonitorV2");
    check(text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos,
          "the manifest names Windows 10 and later");
}

} // namespace

int main()
{
    themeFromRegistry();
    messages();
    resources();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
