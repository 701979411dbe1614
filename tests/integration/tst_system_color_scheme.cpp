// The system's light/dark setting on a Unix desktop with Qt before 6.5: read from the desktop
// portal at start and followed on change. The test starts a D-Bus bus of its own and serves a
// small portal on it.

#include "platform/system_color_scheme.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>

// The part of the portal's Settings interface the client uses.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant colorScheme;  // invalid: the portal does not know the setting
    bool wrapTwice = true; // older portals wrap Read's answer in a second variant
    int reads = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        ++reads;
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme") ||
            !colorScheme.isValid()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("not found"));
            return {};
        }
        const QVariant value = QVariant::fromValue(colorScheme.toUInt());
        return QDBusVariant(wrapTwice ? QVariant::fromValue(QDBusVariant(value)) : value);
    }

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};
#endif

class TestSystemColorScheme : public QObject
{
    Q_OBJECT

#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
    QProcess _daemon;
    QString _address;
    FakePortal _portal;

    QDBusConnection portalBus() const
    {
        return QDBusConnection(QStringLiteral("fake-portal"));
    }

    void setScheme(const QString &group, uint value)
    {
        _portal.colorScheme = value;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << QStringLiteral("color-scheme") << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(portalBus().send(signal));
    }
#endif

private Q_SLOTS:
    void initTestCase()
    {
#ifndef ORVIK_COLOR_SCHEME_FROM_PORTAL
        QSKIP("The colour scheme comes from Qt or the registry in this build");
#else
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY2(_daemon.waitForStarted(), "dbus-daemon is missing (package dbus)");
        QTRY_VERIFY(_daemon.canReadLine());
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
        QVERIFY(!_address.isEmpty());

        QDBusConnection bus = QDBusConnection::connectToBus(_address, QStringLiteral("fake-portal"));
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &_portal,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
#endif
    }

#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
    void readsTheSettingAtStart_data()
    {
        QTest::addColumn<QVariant>("portalValue");
        QTest::addColumn<bool>("wrapTwice");
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefers dark") << QVariant(1u) << true << true;
        QTest::newRow("prefers dark, one variant") << QVariant(1u) << false << true;
        QTest::newRow("prefers light") << QVariant(2u) << true << false;
        QTest::newRow("no preference") << QVariant(0u) << true << false;
        QTest::newRow("setting unknown") << QVariant() << true << false;
    }

    void readsTheSettingAtStart()
    {
        QFETCH(QVariant, portalValue);
        QFETCH(bool, wrapTwice);
        QFETCH(bool, dark);
        _portal.colorScheme = portalValue;
        _portal.wrapTwice = wrapTwice;
        const int readsBefore = _portal.reads;
        SystemColorScheme scheme(_address);
        QSignalSpy changed(&scheme, &SystemColorScheme::changed);
        // The answer arrives without blocking.
        if (dark) {
            QVERIFY(changed.wait());
            QVERIFY(scheme.isDark());
            return;
        }
        // A light answer changes nothing. The bus keeps the portal's messages in order, so once a
        // later change to dark has arrived, the answer was handled before it.
        QTRY_COMPARE(_portal.reads, readsBefore + 1);
        setScheme(QStringLiteral("org.freedesktop.appearance"), 1);
        QVERIFY(changed.wait());
        QCOMPARE(changed.size(), 1);
        QVERIFY(scheme.isDark());
    }

    void followsAChange()
    {
        _portal.colorScheme = 2u;
        SystemColorScheme scheme(_address);
        QSignalSpy changed(&scheme, &SystemColorScheme::changed);

        setScheme(QStringLiteral("org.freedesktop.appearance"), 1);
        QVERIFY(changed.wait());
        QVERIFY(scheme.isDark());

        // Another group's setting of the same name is not the colour scheme.
        setScheme(QStringLiteral("org.example.other"), 2);
        setScheme(QStringLiteral("org.freedesktop.appearance"), 1); // unchanged: no signal
        setScheme(QStringLiteral("org.freedesktop.appearance"), 0);
        QVERIFY(changed.wait());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!scheme.isDark());
    }

    void withoutABusItIsLight()
    {
        SystemColorScheme scheme(QStringLiteral("unix:path=/nonexistent/orvik-test-bus"));
        QVERIFY(!scheme.isDark());
    }
#endif

    void cleanupTestCase()
    {
#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        _daemon.terminate();
        _daemon.waitForFinished();
#endif
    }
};

QTEST_GUILESS_MAIN(TestSystemColorScheme)
#include "tst_system_color_scheme.moc"
