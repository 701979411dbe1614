#include "qml_view_types.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickStyle>

namespace {

template <typename T> T *shared(T &instance)
{
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

// The toolkit's own controls (switches, progress) use the Material style, coloured from the
// theme. Set when the module loads, before any screen imports the controls; a style chosen in
// the environment wins.
void chooseControlsStyle()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(chooseControlsStyle)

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
