#include "system_proxy.h"

#include "unmanaged_system_proxy.h"
#include "windows_system_proxy.h"

SystemProxy::~SystemProxy() = default;

std::shared_ptr<SystemProxy> SystemProxy::forPlatform()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsSystemProxy>();
#else
    return std::make_shared<UnmanagedSystemProxy>();
#endif
}
