/*
 * Sends a notice as an asynchronous D-Bus call on Unix other than macOS, and through the fallback
 * elsewhere or when the bus is not connected. The reply arrives after notify has returned: success
 * stores the id that the next call passes on for replacement, an error runs the fallback.
 */
#include "platform/desktop_notifier.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>
#define ORVIK_NOTIFY_OVER_DBUS 1
#endif

DesktopNotifier::DesktopNotifier(QString busAddress, QObject *parent)
    : QObject(parent), _busAddress(std::move(busAddress))
{}

void DesktopNotifier::notify(const QString &title, const QString &body)
{
#ifdef ORVIK_NOTIFY_OVER_DBUS
    QDBusConnection bus = _busAddress.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(_busAddress, QStringLiteral("orvik-notifications"));
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        // The order is fixed by the Notify method. An id of 0 replaces nothing, the urgency hint
        // must be a byte, and -1 leaves the timeout to the service.
        call << QStringLiteral("ORVIK VPN") << _lastId << QStringLiteral("network-vpn") << title << body
             << QStringList() << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}} << int(-1);
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        // title and body are copied into the handler because the caller's strings may be gone when
        // the reply comes.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, title, body](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                qWarning().noquote() << "Desktop notification failed:" << reply.error().message();
                if (_fallback)
                    _fallback(title, body);
                return;
            }
            _lastId = reply.value();
            Q_EMIT delivered(_lastId);
        });
        return;
    }
#endif
    if (_fallback)
        _fallback(title, body);
}
