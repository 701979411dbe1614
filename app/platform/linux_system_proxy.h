#pragma once

#include "desktop_proxy_settings.h"
#include "system_proxy.h"
#include "unmanaged_system_proxy.h"

#include <memory>

// The system proxy on a Linux desktop whose settings the client knows (GNOME and its relatives
// through GSettings, KDE Plasma through kioslaverc), chosen from XDG_CURRENT_DESKTOP. The user's
// own values are kept in proxy_backup.json in the data folder from the first change until they
// are restored, together with the kind of desktop they came from, so that a restore after a crash
// writes them back with the right tools even if the next session runs another desktop. Where
// there is nothing to manage it behaves as UnmanagedSystemProxy.
class LinuxSystemProxy : public SystemProxy
{
public:
    static const QString backupFileName;

    // `settings` null: a desktop without settings the client knows.
    explicit LinuxSystemProxy(std::shared_ptr<DesktopProxySettings> settings);

    // For the desktop named by XDG_CURRENT_DESKTOP (a colon-separated list such as "ubuntu:GNOME").
    static std::shared_ptr<DesktopProxySettings> settingsForDesktop(const QString &currentDesktop);
    // The settings a backup of `kind` came from, or null for a kind this client does not know.
    static std::shared_ptr<DesktopProxySettings> settingsOfKind(const QString &kind);

    QCoro::Task<> enable(QString dataDir, quint16 httpPort, quint16 socksPort, bool bypassLan) override;
    QCoro::Task<> restore(QString dataDir) override;
    QCoro::Task<> restoreIfStale(QString dataDir) override;

private:
    std::shared_ptr<DesktopProxySettings> _settings;
    UnmanagedSystemProxy _unmanaged;
};
