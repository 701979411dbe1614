/*
 * Hands QML the shared theme, palette and navigator objects, and fits the minimum-size layout
 * again when an offered side changes.
 */
#include "qml_view_types.h"

#include <QJSEngine>

namespace {

template <typename T> T *shared(T &instance)
{
    // Without this the engine could take ownership of the returned object and delete it.
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

} // namespace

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
    // The layout is renewed before the signal, so bindings that react to it read matching values.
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
