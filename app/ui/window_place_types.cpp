/*
 * Restores a window's saved geometry and writes it back when it changes. Placement waits until
 * both the QML component is complete and a window is set; place() then reads the store, picks a
 * screen and applies the geometry. From then on _track() follows moves and resizes into _normal,
 * and save() writes that rectangle with the maximised flag and screen name. The event filter saves
 * on close and may place the window once more when its real frame appears.
 */
#include "ui/window_place_types.h"

#include "core/tasks.h"
#include "store/preference_store.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

WindowPlace::WindowPlace(QObject *parent) : QObject(parent)
{
    // The destructor's save comes too late if the window has gone first, because _window is then
    // null.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlace::save);
}

WindowPlace::~WindowPlace()
{
    save();
}

PreferenceStore *WindowPlace::_storeOrShared() const
{
    return _store ? _store : &PreferenceStore::shared();
}

void WindowPlace::setWindow(QWindow *window)
{
    if (_window == window)
        return;
    if (_window) {
        _window->removeEventFilter(this);
        // Drops every connection from the old window to this object, including the lambda below,
        // which has this object as its context.
        disconnect(_window, nullptr, this, nullptr);
    }
    _window = window;
    if (_window) {
        _window->installEventFilter(this);
        for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            connect(_window, signal, this, &WindowPlace::_track);
        connect(_window, &QWindow::windowStateChanged, this, &WindowPlace::_track);
        connect(_window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                save();
        });
    }
    Q_EMIT windowChanged();
    // Whichever comes last, the window or componentComplete(), triggers the first placement;
    // place() returns at once while there is no window.
    if (_complete)
        place();
}

void WindowPlace::componentComplete()
{
    _complete = true;
    place();
}

QMargins WindowPlace::_frame() const
{
    // The window manager frames a window only once it is shown; until then assume a title bar.
    const QMargins real = _window && _window->handle() ? _window->frameMargins() : QMargins();
    // Margins that are all zero count as unknown, so a window without any frame also gets the
    // assumed one.
    return real.isNull() ? WindowPlacement::assumedFrame : real;
}

void WindowPlace::place()
{
    if (!_window)
        return;
    QList<WindowPlacement::Screen> screens;
    for (QScreen *s : QGuiApplication::screens())
        screens.append({s->name(), s->availableGeometry()});
    const QMargins frame = _frame();

    PreferenceStore *store = _storeOrShared();
    launch(store->open(), "Preference store open failed: ");
    std::optional<WindowPlacement::Place> place;
    if (const auto text = store->getString(QString::fromLatin1(storeKey)))
        if (const auto saved = WindowPlacement::fromText(*text))
            place = WindowPlacement::restored(*saved, screens, frame);

    QScreen *screen = nullptr;
    if (place) {
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == place->screen)
                screen = s;
    }
    // Reached when nothing usable was saved or no connected screen bears the saved name.
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all _placed stays as it was, so on a first attempt save() has nothing to
    // write.
    if (!screen)
        return;
    if (!place)
        place = WindowPlacement::Place{WindowPlacement::firstPlace(screen->availableGeometry(), frame), false,
                                       screen->name()};

    _placedFrame = frame;
    _window->setScreen(screen);
    _window->setMinimumSize(WindowPlacement::minimumFor(screen->availableGeometry(), frame));
    _window->setGeometry(place->geometry);
    // Set by hand because _track() ignores the changes made above until _placed is true, and skips
    // a hidden window.
    _normal = place->geometry;
    if (place->maximised)
        _window->setWindowStates(Qt::WindowMaximized);
    _placed = true;
}

void WindowPlace::_track()
{
    if (!_window || !_placed)
        return;
    // A window of 1000 x 700 maximised to 1920 x 1040 keeps 1000 x 700 in _normal, so that size is
    // what gets saved.
    if (_window->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    if (_window->isVisible())
        _normal = _window->geometry();
}

void WindowPlace::save()
{
    if (!_window || !_placed || !_normal.isValid())
        return;
    const WindowPlacement::Place place{_normal, bool(_window->windowStates() & Qt::WindowMaximized),
                                       _window->screen() ? _window->screen()->name() : QString()};
    const QString text = WindowPlacement::toText(place);
    PreferenceStore *store = _storeOrShared();
    // Close, hide, quit and destruction can each call this in turn; an unchanged place costs no
    // further write.
    if (store->getString(QString::fromLatin1(storeKey)) == text)
        return;
    launch(
        [](PreferenceStore *s, QString value) -> QCoro::Task<> {
            co_await s->setString(QString::fromLatin1(storeKey), value);
        }(store, text),
        "Window place save failed: ");
    store->flushPending();
}

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::Close)
        save();
    // The window manager's frame is known once the window is on the screen. A place worked out
    // with another frame may leave the frame's edges off the screen: it is worked out again with
    // the real one, before the user has moved anything. A maximised window fills the screen
    // whatever its frame, and placing it again would take it out of that state.
    if (watched == _window && event->type() == QEvent::Expose && !_frameSeen && _window->isExposed()) {
        // Set before place() and whatever the outcome, so later expose events never move a window
        // the user has since arranged.
        _frameSeen = true;
        const QMargins real = _window->frameMargins();
        if (_placed && !real.isNull() && real != _placedFrame &&
            !(_window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            place();
    }
    return QObject::eventFilter(watched, event);
}
