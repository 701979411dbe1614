#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// Points the desktop's proxy settings at the core's HTTP inbound and puts the user's own settings
// back. One backend per platform; every operation receives the data folder, where a backend keeps
// whatever it needs to survive a crash of the client.
class SystemProxy
{
public:
    virtual ~SystemProxy();

    // Saves the user's settings (unless a backup from before our first change is still there) and
    // points them at the core's HTTP inbound on 127.0.0.1:httpPort; desktops with a separate SOCKS
    // setting get the core's SOCKS inbound on 127.0.0.1:socksPort. Throws when the settings could
    // not be saved; they are then left as they were.
    virtual QCoro::Task<> enable(QString dataDir, quint16 httpPort, quint16 socksPort, bool bypassLan) = 0;
    // Puts the saved settings back and forgets them. Never fails; problems go to the diagnostics.
    virtual QCoro::Task<> restore(QString dataDir) = 0;
    // At start-up: restores settings that an earlier run left applied.
    virtual QCoro::Task<> restoreIfStale(QString dataDir) = 0;

    // The backend of the platform the client was built for.
    static std::shared_ptr<SystemProxy> forPlatform();
};
