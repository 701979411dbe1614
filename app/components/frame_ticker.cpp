/*
 * Turns a wish for frames and the window's state into callbacks from one of two drivers, the
 * animation timer or a single-shot timer set to the sky clock's steps. setRunning and the window
 * watch both end in _apply, which picks the driver and stops the other.
 */
#include "frame_ticker.h"

#include "core/sky_clock.h"
#include "ui/rules/decoration_pace.h"
#include "window_watch.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

FrameTicker::FrameTicker(std::function<void(int)> onFrame, QQuickItem *item)
    : QAbstractAnimation(item), _onFrame(std::move(onFrame)), _item(item), _stepTimer(new QTimer(this))
{
    _stepTimer->setSingleShot(true);
    _stepTimer->setTimerType(Qt::PreciseTimer);
    connect(_stepTimer, &QTimer::timeout, this, &FrameTicker::_onStep);
}

void FrameTicker::updateCurrentTime(int)
{
    _onFrame(int(_since.elapsed()));
}

void FrameTicker::setRunning(bool running)
{
    // No early return on an equal value: the item's move to another window is noticed here, so the
    // owner calls again after one.
    _wanted = running;
    _apply();
}

void FrameTicker::_apply()
{
    QQuickWindow *window = _item ? _item->window() : nullptr;
    if (window != _window) {
        disconnect(_watch);
        _window = window;
        if (WindowWatch *watch = WindowWatch::of(window))
            _watch = connect(watch, &WindowWatch::changed, this, &FrameTicker::_apply);
    }
    const WindowWatch *watch = WindowWatch::of(window);
    const bool ticking = _wanted && watch && watch->seen();
    const bool paced = ticking && watch->drawnByProcessor();
    // Time restarts whenever ticking resumes, also after the window was hidden.
    if (ticking && !_ticking)
        _since.start();
    if (paced) {
        stop();
        if (!_stepTimer->isActive())
            _scheduleStep();
    } else {
        _stepTimer->stop();
        if (ticking && state() != Running)
            start();
        else if (!ticking)
            stop();
    }
    if (ticking == _ticking)
        return;
    _ticking = ticking;
    Q_EMIT tickingChanged();
}

// Wakes at the start of the sky clock's next step, where every paced ticker of the process wakes.
void FrameTicker::_scheduleStep()
{
    const double now = SkyClock::seconds();
    const double next =
        double(SkyClock::step(now, DecorationPace::processorStepSeconds) + 1) * DecorationPace::processorStepSeconds;
    // Rounded up so as not to wake before the step: 12.3 ms left gives 13.
    _stepTimer->start(std::max(1, int(std::ceil((next - now) * 1000))));
}

void FrameTicker::_onStep()
{
    if (!_ticking)
        return;
    const long long step = SkyClock::step(SkyClock::seconds(), DecorationPace::processorStepSeconds);
    if (step != _lastStep) {
        _lastStep = step;
        _onFrame(int(_since.elapsed()));
    }
    // The callback may have stopped the ticker or changed its driver, so the state is read again.
    if (_ticking && !_stepTimer->isActive() && state() != Running)
        _scheduleStep();
}
