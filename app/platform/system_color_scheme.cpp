/*
 * Keeps one dark flag in step with the operating system and signals when it flips. One of four
 * implementations is compiled, picked by the header's macros: Qt's hint, the desktop portal over
 * D-Bus, the Windows registry, or a fallback that stays light. The first three take a starting
 * value and subscribe to changes, which then pass through _set(). The portal's starting value
 * arrives asynchronously, so isDark() reads light until the reply comes, and changed() may follow
 * shortly after construction.
 */
#include "system_color_scheme.h"

#if defined(ORVIK_COLOR_SCHEME_FROM_QT)
#include <QGuiApplication>
#include <QStyleHints>
#elif defined(ORVIK_COLOR_SCHEME_FROM_PORTAL)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#elif defined(ORVIK_COLOR_SCHEME_FROM_REGISTRY)
#include <QWinEventNotifier>
#include <windows.h>
#endif

// The constructor looks for the application object just once, so in the Qt build an instance first
// asked for before the QGuiApplication exists would stay light.
SystemColorScheme &SystemColorScheme::instance()
{
    static auto *scheme = new SystemColorScheme(); // never disposed: followed until the process ends
    return *scheme;
}

// Stores before it signals, so a slot that calls isDark() sees the new value. Repeated reports of
// the same choice emit nothing.
void SystemColorScheme::_set(bool dark)
{
    if (dark == _dark)
        return;
    _dark = dark;
    Q_EMIT changed();
}

#if defined(ORVIK_COLOR_SCHEME_FROM_QT)

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent)
{
    // Without a GUI application (tests of the domain) there is no hint: light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QStyleHints *hints = QGuiApplication::styleHints();
    _dark = hints->colorScheme() == Qt::ColorScheme::Dark;
    connect(hints, &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme scheme) { _set(scheme == Qt::ColorScheme::Dark); });
}

SystemColorScheme::~SystemColorScheme() = default;

#elif defined(ORVIK_COLOR_SCHEME_FROM_PORTAL)

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// color-scheme: 0 no preference, 1 prefers dark, 2 prefers light. Older portals wrap the value
// of Read in one variant more.
bool prefersDark(QVariant value)
{
    // A doubly wrapped 1 is reduced to the bare number here; 0, 2 or a value that does not convert
    // to a number then give false.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok && scheme == 1;
}

} // namespace

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent)
{
    _watchPortal(QString(), true, QString());
}

SystemColorScheme::SystemColorScheme(const QString &busAddress, QObject *parent) : QObject(parent)
{
    // The object's address makes the name unique among live instances, so each has a connection of
    // its own that the destructor can close.
    _connectionName = QStringLiteral("orvik-color-scheme-%1").arg(quintptr(this), 0, 16);
    _watchPortal(_connectionName, false, busAddress);
}

SystemColorScheme::~SystemColorScheme()
{
    // The name is empty on the session bus, a connection shared by the whole process, which
    // therefore stays open.
    if (!_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(_connectionName);
}

void SystemColorScheme::_watchPortal(const QString &connectionName, bool sessionBus, const QString &busAddress)
{
    QDBusConnection bus =
        sessionBus ? QDBusConnection::sessionBus() : QDBusConnection::connectToBus(busAddress, connectionName);
    if (!bus.isConnected())
        return; // no desktop session: light
    // Subscribed before the value is read, so a change in between is not lost. SLOT() names the
    // method as text: a renamed slot would still compile but no longer be called.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(_onSettingChanged(QString, QString, QDBusVariant)));

    // Asked without waiting: the first frame must not wait for a portal that is slow to start.
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearance << colorScheme;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QVariant> reply = *call;
        if (!reply.isError())
            _set(prefersDark(reply.value()));
    });
}

void SystemColorScheme::_onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearance && key == colorScheme)
        _set(prefersDark(value.variant()));
}

#elif defined(ORVIK_COLOR_SCHEME_FROM_REGISTRY)

struct SystemColorScheme::Registry
{
    HKEY key = nullptr;
    HANDLE event = nullptr;
    QWinEventNotifier *notifier = nullptr;

    // Registry notifications fire once; each one is asked for again.
    void arm() { RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, event, TRUE); }
};

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent), _registry(new Registry)
{
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                      KEY_QUERY_VALUE | KEY_NOTIFY, &_registry->key) != ERROR_SUCCESS)
        return; // no setting: light
    _registry->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Without an event the value is still read once below, but not followed.
    if (_registry->event) {
        _registry->notifier = new QWinEventNotifier(_registry->event, this);
        connect(_registry->notifier, &QWinEventNotifier::activated, this, [this] {
            // Armed before reading: a change that lands during the read signals again, whereas in
            // the reverse order one between the two calls would go unnoticed.
            _registry->arm();
            _readRegistry();
        });
        _registry->arm();
    }
    _readRegistry();
}

SystemColorScheme::~SystemColorScheme()
{
    // The notifier goes first, since it waits on the event handle closed next.
    delete _registry->notifier;
    if (_registry->event)
        CloseHandle(_registry->event);
    if (_registry->key)
        RegCloseKey(_registry->key);
    delete _registry;
}

void SystemColorScheme::_readRegistry()
{
    DWORD value = 1;
    DWORD size = sizeof value;
    DWORD type = 0;
    // A missing value, another type, or data larger than a DWORD makes `read` false and so counts
    // as light; only a stored 0 means dark.
    const bool read = RegQueryValueExW(_registry->key, L"AppsUseLightTheme", nullptr, &type,
                                       reinterpret_cast<BYTE *>(&value), &size) == ERROR_SUCCESS &&
                      type == REG_DWORD;
    _set(read && value == 0);
}

#else

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent) {}

SystemColorScheme::~SystemColorScheme() = default;

#endif
