#pragma once

#include "platform/session_start.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

class PreferenceStore;
class QJSEngine;
class QQmlEngine;

// The client's settings as a desktop program, kept in the store: whether closing the window
// keeps the client running in the tray, and whether it starts when the user signs in (the system's
// entry for that is added or removed first; the setting follows only when that worked).
class DesktopSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keepInTray READ keepInTray WRITE setKeepInTray NOTIFY changed)
    Q_PROPERTY(bool startWithSession READ startWithSession WRITE setStartWithSession NOTIFY changed)

public:
    static constexpr const char *keepInTrayKey = "keepInTray";
    static constexpr const char *startWithSessionKey = "startWithSession";

    static DesktopSettings &instance();
    static DesktopSettings *create(QQmlEngine *, QJSEngine *);

    // Tests give their own store.
    void setStore(PreferenceStore *store);

    bool keepInTray() const;
    void setKeepInTray(bool keep);

    // While an entry is being added or removed, the value asked for.
    bool startWithSession() const;
    // Adds or removes the entry, then stores the setting; `changed` follows either way, so a
    // switch that asked for what could not be done goes back to the setting as it is.
    void setStartWithSession(bool start);

Q_SIGNALS:
    void changed();
    // The entry was added or removed (ok), or that failed.
    void startWithSessionApplied(bool ok);

private:
    explicit DesktopSettings(QObject *parent = nullptr) : QObject(parent) {}
    PreferenceStore *_store() const;

    PreferenceStore *_given = nullptr;
    std::unique_ptr<SessionStart> _sessionStart;
    std::optional<bool> _startAsked;
};
