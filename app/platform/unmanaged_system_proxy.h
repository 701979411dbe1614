#pragma once

#include "system_proxy.h"

// For desktops without a backend of their own: changes nothing and says so once in the diagnostics,
// so the user knows applications must be pointed at the core's HTTP inbound by hand.
class UnmanagedSystemProxy : public SystemProxy
{
public:
    QCoro::Task<> enable(QString dataDir, quint16 httpPort, quint16 socksPort, bool bypassLan) override;
    QCoro::Task<> restore(QString dataDir) override;
    QCoro::Task<> restoreIfStale(QString dataDir) override;
};
