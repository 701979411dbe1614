// Desktop notices on Linux: the client calls the desktop's notification service on the session
// bus. The test starts a bus of its own and serves a small notification service on it.

#include "platform/desktop_notifier.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusContext>
#include <QVariantMap>

// The part of org.freedesktop.Notifications the client uses.
class FakeNotifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One accepted notice, holding just the arguments the tests compare; icon, actions and hints
    // are dropped in Notify.
    struct Call
    {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        int timeout;
    };
    QList<Call> calls;
    // Makes Notify answer with an error and record nothing. The one service object serves both
    // tests, so each sets this before it sends.
    bool fail = false;

public Q_SLOTS:
    // QtDBus picks the slot by its argument types, so the unnamed parameters have to stay for a
    // standard Notify call to match.
    uint Notify(const QString &app, uint replaces, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int timeout)
    {
        if (fail) {
            // Once an error reply is sent, the slot's return value is not sent as well; the 0
            // below just satisfies the compiler.
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("no"));
            return 0;
        }
        calls.append({app, replaces, summary, body, timeout});
        // Counted after the append, so the first notice gets 41 and the second 42. An id is never
        // 0, which in a request means "replaces nothing".
        return 40 + uint(calls.size());
    }
};
#endif

class TestDesktopNotifier : public QObject
{
    Q_OBJECT

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QProcess _daemon;
    QString _address;
    FakeNotifications _service;
#endif

private Q_SLOTS:
    void initTestCase()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("Notices go through the tray's balloon here");
#else
        // `--nofork` keeps the daemon as this process's child, so that killing it in
        // cleanupTestCase() really ends the bus.
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY2(_daemon.waitForStarted(), "dbus-daemon is missing (package dbus)");
        // A started process has not necessarily printed its address yet; waiting for a whole line
        // keeps readLine() from returning part of it.
        QTRY_VERIFY(_daemon.canReadLine());
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
        QDBusConnection bus = QDBusConnection::connectToBus(_address, QStringLiteral("fake-notifications"));
        QVERIFY(bus.isConnected());
        // The object goes up before the name is claimed, so whoever finds the service by name also
        // finds its object.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &_service,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
#endif
    }

    void cleanupTestCase()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        _daemon.kill();
        _daemon.waitForFinished();
#endif
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The notice reaches the service with the client's name; a second one replaces the first.
    void notifiesAndReplaces()
    {
        _service.fail = false;
        _service.calls.clear();
        DesktopNotifier notifier(_address);
        // The spy has to exist before notify(), or an early signal would be missed.
        QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
        notifier.notify(QStringLiteral("ORVIK VPN disconnected"),
                        QStringLiteral("The connection stopped unexpectedly."));
        // The wait runs the event loop, which the fake service in this same thread needs to answer
        // the call.
        QVERIFY(delivered.wait());
        QCOMPARE(_service.calls.size(), 1);
        QCOMPARE(_service.calls[0].app, QStringLiteral("ORVIK VPN"));
        QCOMPARE(_service.calls[0].summary, QStringLiteral("ORVIK VPN disconnected"));
        QCOMPARE(_service.calls[0].body, QStringLiteral("The connection stopped unexpectedly."));
        QCOMPARE(_service.calls[0].replaces, 0u);
        QCOMPARE(_service.calls[0].timeout, -1);
        notifier.notify(QStringLiteral("ORVIK VPN disconnected"), QStringLiteral("Again"));
        QVERIFY(delivered.wait());
        // 41 is the id returned for the first notice: 40 plus one recorded call.
        QCOMPARE(_service.calls[1].replaces, 41u);
    }

    // No service, or one that refuses: the fallback shows the notice instead.
    void fallsBackWhenTheServiceFails()
    {
        _service.fail = true;
        DesktopNotifier notifier(_address);
        QStringList shown;
        notifier.setFallback([&](const QString &title, const QString &body) { shown << title << body; });
        notifier.notify(QStringLiteral("T"), QStringLiteral("B"));
        // The refusal arrives through the event loop, so the list is polled. Comparing the whole
        // list also catches a fallback that ran twice by then.
        QTRY_COMPARE(shown, (QStringList{QStringLiteral("T"), QStringLiteral("B")}));
        _service.fail = false;
    }
#endif
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
