#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Desktop notifications: on Linux through the desktop's notification service on the session bus
// (org.freedesktop.Notifications); where there is no such service (Windows), through the
// fallback the tray gives (its balloon). A new notice replaces the client's previous one.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // busAddress: a bus of the tests' own; empty for the session bus.
    explicit DesktopNotifier(QString busAddress = {}, QObject *parent = nullptr);

    void setFallback(std::function<void(const QString &title, const QString &body)> fallback)
    {
        _fallback = std::move(fallback);
    }
    void notify(const QString &title, const QString &body);

Q_SIGNALS:
    // The service took the notice (its id), for tests and diagnostics.
    void delivered(uint id);

private:
    QString _busAddress;
    std::function<void(const QString &, const QString &)> _fallback;
    uint _lastId = 0;
};
