#include "window_watch.h"

#include "ui/rules/decoration_pace.h"

#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

WindowWatch *WindowWatch::of(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (auto *watch = window->findChild<WindowWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new WindowWatch(window);
}

WindowWatch::WindowWatch(QQuickWindow *window) : QObject(window), _window(window)
{
    window->installEventFilter(this);
    connect(window, &QWindow::visibleChanged, this, &WindowWatch::_update);
    connect(window, &QWindow::windowStateChanged, this, &WindowWatch::_update);
    _update();
    _learnRenderer();
    // A new scene graph (the window shown again after its graphics were released) may draw
    // elsewhere.
    connect(
        window, &QQuickWindow::sceneGraphInvalidated, this, [this] { _processorGl = -1; }, Qt::DirectConnection);
    connect(window, &QQuickWindow::sceneGraphInitialized, this, &WindowWatch::_learnRenderer, Qt::QueuedConnection);
}

bool WindowWatch::drawnByProcessor() const
{
    const QSGRendererInterface *renderer = _window ? _window->rendererInterface() : nullptr;
    if (!renderer)
        return false;
    if (renderer->graphicsApi() == QSGRendererInterface::Software)
        return true;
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

void WindowWatch::_update()
{
    const bool seen =
        _window && _window->isVisible() && _window->isExposed() && !(_window->windowStates() & Qt::WindowMinimized);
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
    if (renderer && renderer->graphicsApi() != QSGRendererInterface::OpenGL)
        return;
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
            QMetaObject::invokeMethod(this, &WindowWatch::changed, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
