/*
 * Picks the proxy backend at compile time and returns it behind the common interface; only the
 * Linux branch also looks at the running session, through its environment.
 */
#include "system_proxy.h"

#include "linux_system_proxy.h"
#include "unmanaged_system_proxy.h"
#include "windows_system_proxy.h"

SystemProxy::~SystemProxy() = default;

std::shared_ptr<SystemProxy> SystemProxy::forPlatform()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsSystemProxy>();
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return std::make_shared<LinuxSystemProxy>(
        LinuxSystemProxy::settingsForDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP")));
#else
    return std::make_shared<UnmanagedSystemProxy>();
#endif
}
