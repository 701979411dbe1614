#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class PreferenceStore;
class QJSEngine;
class QQmlEngine;

// The client's settings as a desktop program, kept in the store: whether closing the window
// keeps the client running in the tray.
class DesktopSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keepInTray READ keepInTray WRITE setKeepInTray NOTIFY changed)

public:
    static constexpr const char *keepInTrayKey = "keepInTray";

    static DesktopSettings &instance();
    static DesktopSettings *create(QQmlEngine *, QJSEngine *);

    // Tests give their own store.
    void setStore(PreferenceStore *store);

    bool keepInTray() const;
    void setKeepInTray(bool keep);

Q_SIGNALS:
    void changed();

private:
    explicit DesktopSettings(QObject *parent = nullptr) : QObject(parent) {}
    PreferenceStore *_store() const;

    PreferenceStore *_given = nullptr;
};
