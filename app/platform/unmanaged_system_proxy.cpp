#include "unmanaged_system_proxy.h"

#include <QDebug>

#include <atomic>

QCoro::Task<> UnmanagedSystemProxy::enable(QString, quint16 httpPort, quint16, bool)
{
    static std::atomic_bool said = false;
    if (!said.exchange(true))
        qInfo().noquote() << QStringLiteral("System proxy is not managed on this desktop; point applications at the "
                                            "HTTP proxy 127.0.0.1:%1.")
                                 .arg(httpPort);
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
