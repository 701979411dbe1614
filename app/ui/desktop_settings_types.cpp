/*
 * Reads two on/off settings from the preference store and writes them back through launched
 * coroutines. Getters go through _store(), which opens the store if it is not open yet, and a
 * value that was never saved reads as off. Turning the start at sign-in on or off applies the
 * system entry first and saves the value only if that worked.
 */
#include "ui/desktop_settings_types.h"

#include "core/tasks.h"
#include "store/preference_store.h"

#include <QQmlEngine>

DesktopSettings &DesktopSettings::instance()
{
    static auto *settings = new DesktopSettings; // lives until the process ends
    return *settings;
}

DesktopSettings *DesktopSettings::create(QQmlEngine *, QJSEngine *)
{
    // Without this the engine could take ownership of the returned object and delete the
    // process-wide instance.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void DesktopSettings::setStore(PreferenceStore *store)
{
    _given = store;
    Q_EMIT changed();
}

PreferenceStore *DesktopSettings::_store() const
{
    PreferenceStore *store = _given ? _given : &PreferenceStore::shared();
    // Reading the file is synchronous: the value is there once this returns.
    if (!store->isOpen())
        launch(store->open(), "Preference store open failed: ");
    return store;
}

bool DesktopSettings::keepInTray() const
{
    return _store()->getBool(QString::fromLatin1(keepInTrayKey)).value_or(false);
}

void DesktopSettings::setKeepInTray(bool keep)
{
    if (keep == keepInTray())
        return;
    launch(
        [](PreferenceStore *store, bool value) -> QCoro::Task<> {
            co_await store->setBool(QString::fromLatin1(keepInTrayKey), value);
        }(_store(), keep),
        "Tray setting save failed: ");
    Q_EMIT changed();
}

bool DesktopSettings::startWithSession() const
{
    if (_startAsked)
        return *_startAsked;
    return _store()->getBool(QString::fromLatin1(startWithSessionKey)).value_or(false);
}

void DesktopSettings::setStartWithSession(bool start)
{
    if (!_sessionStart)
        _sessionStart = std::make_unique<SessionStart>();
    // Set before the signal, so that a getter read in reply to changed() already returns the
    // requested value while the work is still running.
    _startAsked = start;
    Q_EMIT changed();
    // What the coroutine needs is passed as parameters, which are copied into its frame; captures
    // would be destroyed with the temporary lambda while the coroutine is still suspended.
    launch(
        [](DesktopSettings *self, PreferenceStore *store, const SessionStart *entry, bool value) -> QCoro::Task<> {
            const bool ok = co_await entry->apply(value);
            if (ok)
                co_await store->setBool(QString::fromLatin1(startWithSessionKey), value);
            self->_startAsked.reset();
            Q_EMIT self->changed();
            Q_EMIT self->startWithSessionApplied(ok);
        }(this, _store(), _sessionStart.get(), start),
        "Start at sign-in setting failed: ");
}
