/*
 * Turns clock time into a loop position. A tick of the FrameTicker reaches _onFrame, which hands
 * the time since _origin to DecorationPace and signals a changed position. The running flag, the
 * window and visibility meet in _updateTicker, which starts or stops the ticker but leaves _origin
 * alone, so pauses count as elapsed time.
 */
#include "paced_loop.h"

#include "core/sky_clock.h"
#include "frame_ticker.h"
#include "ui/rules/decoration_pace.h"

PacedLoop::PacedLoop(QQuickItem *parent) : QQuickItem(parent)
{
    _ticker = new FrameTicker([this](int) { _onFrame(); }, this);
    connect(_ticker, &FrameTicker::tickingChanged, this, [this] {
        // The position is refreshed before movingChanged goes out, so listeners do not read the
        // one left from before the pause.
        if (_ticker->ticking())
            _onFrame();
        Q_EMIT movingChanged();
    });
}

void PacedLoop::setRunning(bool running)
{
    if (_running == running)
        return;
    _running = running;
    _updateTicker();
    Q_EMIT runningChanged();
}

void PacedLoop::setDuration(int ms)
{
    if (_duration == ms)
        return;
    _duration = ms;
    Q_EMIT durationChanged();
}

void PacedLoop::setAlternate(bool alternate)
{
    if (_alternate == alternate)
        return;
    _alternate = alternate;
    Q_EMIT alternateChanged();
}

bool PacedLoop::moving() const
{
    return _ticker->ticking();
}

void PacedLoop::restart()
{
    _origin = SkyClock::seconds();
    _onFrame();
}

void PacedLoop::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        _updateTicker();
}

void PacedLoop::_updateTicker()
{
    _ticker->setRunning(_running && window() && isVisible());
}

void PacedLoop::_onFrame()
{
    const double now = SkyClock::seconds();
    if (_origin < 0)
        _origin = now;
    const qreal position = DecorationPace::loopPosition(now - _origin, _duration, _alternate);
    // The tolerance of qFuzzyCompare is relative and vanishes near 0, hence the shift by 1.
    if (qFuzzyCompare(position + 1, _position + 1))
        return;
    _position = position;
    Q_EMIT positionChanged();
}
