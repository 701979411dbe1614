/*
 * Keeps the colours on screen and blends them when the theme turns dark or light. The theme's
 * signal reaches _themeChanged, which sets both ends of the blend and restarts the animation; the
 * values it gives go to _step, which updates _current and emits changed so that the properties are
 * read again.
 */
#include "orvik_colors.h"

#include "orvik_theme.h"

OrvikColors &OrvikColors::instance()
{
    static auto *colors = new OrvikColors(&OrvikTheme::instance());
    return *colors;
}

OrvikColors::OrvikColors(OrvikTheme *theme, QObject *parent)
    : QObject(parent), _theme(theme), _target(OrvikPalette::of(theme->isDark())), _current(_target)
{
    _from = _current;
    _transition.setStartValue(0.0);
    _transition.setEndValue(1.0);
    _transition.setDuration(transitionMs);
    connect(&_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _step(value.toDouble()); });
    connect(theme, &OrvikTheme::isDarkChanged, this, &OrvikColors::_themeChanged);
}

void OrvikColors::_themeChanged()
{
    // A change during a change starts from what is on screen, not from the old theme.
    _transition.stop();
    _from = _current;
    _target = OrvikPalette::of(_theme->isDark());
    _transition.setCurrentTime(0);
    _transition.start();
    // isDark reads _target, so it has already flipped here while the colours still have to follow.
    Q_EMIT changed();
}

void OrvikColors::_step(double t)
{
    _current = OrvikPalette::lerp(_from, _target, t);
    Q_EMIT changed();
}

QVariantList OrvikColors::toList(const QList<QColor> &colors)
{
    QVariantList list;
    list.reserve(colors.size());
    for (const QColor &c : colors)
        list.append(c);
    return list;
}
