#include "qml_view_types.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QThreadPool>

#include <algorithm>

namespace {

template <typename T> T *shared(T &instance)
{
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

// The toolkit's own controls (switches, progress) use the Material style, coloured from the
// theme. Set when the module loads, before any screen imports the controls; a style chosen in
// the environment wins. Through the environment, which the controls read when they first load,
// so the module need not link them and they stay out of memory until a screen uses one.
void chooseControlsStyle()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
}

// Qt's raster painting splits a large fill across the shared thread pool, one thread per core,
// each kept for half a minute after. The client paints a few large areas when a screen first
// shows and small ones after: two threads do that as well, and an idle client keeps none.
void limitPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), 2));
    pool->setExpiryTimeout(2000);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(chooseControlsStyle)
Q_COREAPP_STARTUP_FUNCTION(limitPaintingThreads)

OrvikTheme *OrvikThemeForeign::create(QQmlEngine *, QJSEngine *)
{
    return shared(OrvikTheme::instance());
}

OrvikColors *OrvikColorsForeign::create(QQmlEngine *, QJSEngine *)
{
    return shared(OrvikColors::instance());
}

Navigator *NavigatorForeign::create(QQmlEngine *, QJSEngine *)
{
    return shared(Navigator::instance());
}

void MinSizeRule::setAvailableWidth(double width)
{
    if (width == _width)
        return;
    _width = width;
    _layout = MinSizeLayout::fit(_width, _height);
    Q_EMIT changed();
}

void MinSizeRule::setAvailableHeight(double height)
{
    if (height == _height)
        return;
    _height = height;
    _layout = MinSizeLayout::fit(_width, _height);
    Q_EMIT changed();
}
