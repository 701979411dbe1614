#include "unmanaged_system_proxy.h"

#include <QDebug>

#include <atomic>

QCoro::Task<> UnmanagedSystemProxy::enable(QString, bool)
{
    static std::atomic_bool said = false;
    if (!said.exchange(true))
        qInfo().noquote() << "System proxy is not managed on this desktop; point applications at the HTTP proxy "
                             "127.0.0.1:10809 or the SOCKS proxy 127.0.0.1:10808.";
    co_return;
}

QCoro::Task<> UnmanagedSystemProxy::restore(QString)
{
    co_return;
}

QCoro::Task<> UnmanagedSystemProxy::restoreIfStale(QString)
{
    co_return;
}
