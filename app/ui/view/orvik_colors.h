#pragma once

#include "orvik_palette.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QVariantList>

class OrvikTheme;

// The palette of the active theme. When the theme changes, every colour moves from the old
// theme's value to the new one's over 200 ms, so all screens restyle together.
class OrvikColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor subText READ subText NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QVariantList accentGradient READ accentGradient NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor sheet READ sheet NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor money READ money NOTIFY changed)
    Q_PROPERTY(QVariantList featured READ featured NOTIFY changed)
    Q_PROPERTY(QVariantList background READ background NOTIFY changed)

public:
    static constexpr int transitionMs = 200;

    // The palette of the shared theme.
    static OrvikColors &instance();
    explicit OrvikColors(OrvikTheme *theme, QObject *parent = nullptr);

    // What is on screen now (mid-transition: between the two themes).
    const OrvikPalette &current() const { return _current; }
    // The running theme change; tests drive its clock.
    QVariantAnimation &transition() { return _transition; }

    bool isDark() const { return _target.isDark; }
    QColor text() const { return _current.text; }
    QColor subText() const { return _current.subText; }
    QColor accent() const { return _current.accent; }
    QColor onAccent() const { return _current.onAccent; }
    QVariantList accentGradient() const { return toList(_current.accentGradient); }
    QColor surface() const { return _current.surface; }
    QColor sheet() const { return _current.sheet; }
    QColor border() const { return _current.border; }
    QColor divider() const { return _current.divider; }
    QColor money() const { return _current.money; }
    QVariantList featured() const { return toList(_current.featured); }
    QVariantList background() const { return toList(_current.background); }

Q_SIGNALS:
    void changed();

private:
    static QVariantList toList(const QList<QColor> &colors);
    void _themeChanged();
    void _step(double t);

    OrvikTheme *_theme;
    OrvikPalette _from;
    OrvikPalette _target;
    OrvikPalette _current;
    QVariantAnimation _transition;
};
