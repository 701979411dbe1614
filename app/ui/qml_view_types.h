/*
 * Foreign gadgets register view classes with QML from outside, and their create functions return
 * the shared C++ object in place of one the engine would construct. MinSizeRule takes the two
 * offered sides as properties and gives back the layout fitted to them, announced by one signal.
 * PageCurve holds no state and forwards to PageTransition.
 */
#pragma once

// The view's shared state and rules as QML types: the theme, the palette, the navigator, the
// minimum-size rule and the page transition curve.

#include "ui/view/min_size.h"
#include "ui/view/navigator.h"
#include "ui/view/orvik_colors.h"
#include "ui/view/orvik_theme.h"
#include "ui/view/page_transition.h"

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

struct OrvikThemeForeign
{
    Q_GADGET
    QML_FOREIGN(OrvikTheme)
    QML_NAMED_ELEMENT(OrvikTheme)
    QML_SINGLETON

public:
    // Called by the engine when it first needs the singleton; a second engine would get the same
    // object.
    static OrvikTheme *create(QQmlEngine *, QJSEngine *);
};

struct OrvikColorsForeign
{
    Q_GADGET
    QML_FOREIGN(OrvikColors)
    QML_NAMED_ELEMENT(OrvikColors)
    QML_SINGLETON

public:
    static OrvikColors *create(QQmlEngine *, QJSEngine *);
};

struct NavigatorForeign
{
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator *create(QQmlEngine *, QJSEngine *);
};

// The minimum-size guard's rule for the space the window offers.
class MinSizeRule : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY changed)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY changed)
    Q_PROPERTY(bool scrollsHorizontally READ scrollsHorizontally NOTIFY changed)
    Q_PROPERTY(bool scrollsVertically READ scrollsVertically NOTIFY changed)

public:
    using QObject::QObject;

    double availableWidth() const { return _width; }
    void setAvailableWidth(double width);
    double availableHeight() const { return _height; }
    void setAvailableHeight(double height);
    // This and the three getters below read the stored layout and compute nothing, so they are
    // only as fresh as the last setter call.
    double contentWidth() const { return _layout.width; }
    double contentHeight() const { return _layout.height; }
    bool scrollsHorizontally() const { return _layout.scrollsHorizontally; }
    bool scrollsVertically() const { return _layout.scrollsVertically; }

Q_SIGNALS:
    // One signal serves all six properties, because a change of either side replaces the whole
    // layout.
    void changed();

private:
    double _width = 0;
    double _height = 0;
    // Fitted from the same zero sides as above, so the getters agree with each other before a size
    // is set.
    MinSizeLayout _layout = MinSizeLayout::fit(0, 0);
};

// The page transition's curve, for the root view's page frames.
class PageCurve : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int duration READ duration CONSTANT)

public:
    using QObject::QObject;

    int duration() const { return PageTransition::durationMs; }
    // The argument goes on as given, with no clamping here or in shift.
    Q_INVOKABLE double opacity(double a, bool opening) const { return PageTransition::opacity(a, opening); }
    Q_INVOKABLE double shift(double a, bool opening) const { return PageTransition::shift(a, opening); }
};
