/*
 * Works out whether a window can be seen and whether the processor draws it. Window signals,
 * filtered window events and X11 visibility reports all end in _update, which emits changed when
 * the combined state differs from the last one. The renderer is learnt separately: _learnRenderer
 * hooks one beforeRendering call on the rendering thread and leaves the result in an atomic that
 * drawnByProcessor reads. On X11 one CoverageFilter maps native window ids to watches, and
 * _askForCoverage fills it.
 */
#include "window_watch.h"

#include "ui/rules/decoration_pace.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef ORVIK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// X11 reports a window's coverage in visibility events, which Qt neither asks for nor passes on
// as exposure: one filter for the process finds them for the windows that asked.
class CoverageFilter : public QAbstractNativeEventFilter
{
public:
    static CoverageFilter &instance()
    {
        static CoverageFilter filter;
        return filter;
    }

    void watch(quintptr window, WindowWatch *watch)
    {
        if (!_installed) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            _installed = true;
        }
        _watches.insert(window, watch);
    }
    void forget(WindowWatch *watch)
    {
        // Searched by value, because a watch whose native window was recreated is entered under
        // several ids. This runs while the watch is being destroyed, so the pointer is only
        // compared, never followed.
        for (auto i = _watches.begin(); i != _watches.end();)
            i = i.value() == watch ? _watches.erase(i) : std::next(i);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks events sent by a client through SendEvent; masking it off leaves
        // the type.
        if ((event->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto *visibility = static_cast<const xcb_visibility_notify_event_t *>(message);
        // Windows nobody asked about give null and are passed over. A partly covered window counts
        // as not obscured.
        if (WindowWatch *watch = _watches.value(visibility->window))
            watch->setObscured(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
        return false;
    }

private:
    QHash<quintptr, WindowWatch *> _watches;
    bool _installed = false;
};

} // namespace
#endif

WindowWatch *WindowWatch::of(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    // The watch is a direct child of its window, so it is found again here and deleted along with
    // the window.
    if (auto *watch = window->findChild<WindowWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new WindowWatch(window);
}

WindowWatch::WindowWatch(QQuickWindow *window) : QObject(window), _window(window)
{
    window->installEventFilter(this);
    connect(window, &QWindow::visibleChanged, this, &WindowWatch::_update);
    connect(window, &QWindow::windowStateChanged, this, &WindowWatch::_update);
    // A window already shown or already rendering no longer signals that, so both questions are
    // asked once here.
    _update();
    _learnRenderer();
    // A new scene graph (the window shown again after its graphics were released) may draw
    // elsewhere.
    connect(
        window, &QQuickWindow::sceneGraphInvalidated, this, [this] { _processorGl = -1; }, Qt::DirectConnection);
    // The reset above runs directly, so the old answer is gone before this queued call, which does
    // nothing unless the value is -1.
    connect(window, &QQuickWindow::sceneGraphInitialized, this, &WindowWatch::_learnRenderer, Qt::QueuedConnection);
}

bool WindowWatch::drawnByProcessor() const
{
    const QSGRendererInterface *renderer = _window ? _window->rendererInterface() : nullptr;
    if (!renderer)
        return false;
    if (renderer->graphicsApi() == QSGRendererInterface::Software)
        return true;
    // Not known yet (-1) counts as no.
    return _processorGl.load() == 1;
}

bool WindowWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // After the window has taken the event in: its exposure is set before the event comes.
        QMetaObject::invokeMethod(this, &WindowWatch::_update, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowWatch::setObscured(bool obscured)
{
    _obscured = obscured;
    _update();
}

// Asks X11 to report when other windows cover this one wholly, keeping what Qt asked for.
void WindowWatch::_askForCoverage()
{
#ifdef ORVIK_HAVE_XCB
    // handle() is tested before winId(), which would otherwise create the native window.
    if (!_window || !_window->handle() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const quintptr id = _window->winId();
    // Asked once per native window; a recreated one has a new id and is asked again. _askedWindow
    // is set only at the end, so a failed attempt is repeated at the next _update.
    if (id == _askedWindow)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto window = xcb_window_t(id);
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return;
    // Setting the event mask replaces this connection's whole mask for the window; without the
    // bits read back first, Qt would stop getting its own events.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    CoverageFilter::instance().watch(id, this);
    _askedWindow = id;
    // Nothing has been reported for this native window yet, and a report about an earlier one must
    // not keep it counted as covered.
    _obscured = false;
    connect(this, &QObject::destroyed, [watch = this] { CoverageFilter::instance().forget(watch); });
#endif
}

void WindowWatch::_update()
{
    // Comes first because it may clear _obscured, which the next statement reads.
    _askForCoverage();
    const bool seen = _window && _window->isVisible() && _window->isExposed() &&
                      !(_window->windowStates() & Qt::WindowMinimized) && !_obscured;
    if (seen == _seen)
        return;
    _seen = seen;
    Q_EMIT changed();
}

// OpenGL names its rasteriser only with a current context, on the thread that renders: asked once
// before the next frame.
void WindowWatch::_learnRenderer()
{
    if (!_window || _processorGl.load() != -1)
        return;
    const QSGRendererInterface *renderer = _window->rendererInterface();
    // Other graphics APIs leave the value at -1, which drawnByProcessor reports as no.
    if (renderer && renderer->graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // Shared so that the lambda can disconnect itself after one frame: connect() returns the
    // handle only after the lambda has captured the pointer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        _window, &QQuickWindow::beforeRendering, this,
        [this, connection] {
            QObject::disconnect(*connection);
            QOpenGLContext *context = QOpenGLContext::currentContext();
            if (!context)
                return;
            const auto *name = reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER));
            _processorGl = DecorationPace::processorRasteriser(QByteArrayView(name ? name : "")) ? 1 : 0;
            // Queued, because the lambda runs on the rendering thread while changed should be
            // emitted on the watch's own.
            QMetaObject::invokeMethod(this, &WindowWatch::changed, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
