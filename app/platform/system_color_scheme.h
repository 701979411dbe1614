#pragma once

#include <QObject>
#include <QtGlobal>

// Where the operating system's light/dark choice comes from: Qt's own colour-scheme hint where Qt
// has one (6.5 and newer); on older Qt the AppsUseLightTheme value on Windows and the desktop
// portal's color-scheme setting elsewhere on Unix.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#define ORVIK_COLOR_SCHEME_FROM_QT 1
#elif defined(Q_OS_WIN)
#define ORVIK_COLOR_SCHEME_FROM_REGISTRY 1
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define ORVIK_COLOR_SCHEME_FROM_PORTAL 1
#endif

#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
#include <QDBusVariant>
#endif

// The operating system's light/dark setting, followed while the client runs. Unknown counts as
// light.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    static SystemColorScheme &instance();

    explicit SystemColorScheme(QObject *parent = nullptr);
#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
    // For tests: follows the portal on the D-Bus bus at `busAddress` instead of the session bus.
    explicit SystemColorScheme(const QString &busAddress, QObject *parent = nullptr);
#endif
    ~SystemColorScheme() override;

    bool isDark() const
    {
        return _dark;
    }

Q_SIGNALS:
    void changed();

private:
    void _set(bool dark);
#ifdef ORVIK_COLOR_SCHEME_FROM_PORTAL
    void _watchPortal(const QString &connectionName, bool sessionBus, const QString &busAddress);
    Q_SLOT void _onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
    QString _connectionName;
#endif
#ifdef ORVIK_COLOR_SCHEME_FROM_REGISTRY
    struct Registry;
    void _readRegistry();
    Registry *_registry = nullptr;
#endif
    bool _dark = false;
};
