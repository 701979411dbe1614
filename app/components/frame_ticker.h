#pragma once

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

#include <functional>

class QQuickItem;
class QQuickWindow;
class QTimer;

// Calls back once per animation frame while it is wanted and its window can be seen. It is driven
// by the same animation timer as the QML animations, so a window's render loop paces it with its
// frames; while the window is hidden, minimised or covered it stops, and nothing is drawn for it.
//
// Where the processor draws every frame (Qt Quick's software renderer, or OpenGL on a rasteriser
// without a graphics card), every change repaints on the processor, so there the decorations move
// at a lower, shared rate: the callback comes at most once per step of the sky clock, and every
// ticker of the process lands on the same steps, so the star field, the wordmark and the power
// button change in the same frames instead of in frames of their own. There a timer wakes it at
// each step instead of the animation timer, which would keep a threaded render loop drawing every
// frame of the display in between.
class FrameTicker : public QAbstractAnimation
{
    Q_OBJECT

public:
    // The callback gets the milliseconds since the ticker was started. `item` is the decoration
    // whose window decides the pace and whether it can be seen.
    FrameTicker(std::function<void(int)> onFrame, QQuickItem *item);

    int duration() const override { return -1; }
    // Whether its owner wants frames (it is shown, in a window); it runs only while the window can
    // also be seen. Restarting counts from zero again.
    void setRunning(bool running);
    // Whether it is wanted and its window can be seen: the callback comes.
    bool ticking() const { return _ticking; }

Q_SIGNALS:
    // It started or stopped ticking.
    void tickingChanged();

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void _apply();
    void _scheduleStep();
    void _onStep();

    std::function<void(int)> _onFrame;
    QPointer<QQuickItem> _item;
    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _watch;
    QTimer *_stepTimer = nullptr;
    QElapsedTimer _since;
    bool _wanted = false;
    bool _ticking = false;
    long long _lastStep = -1;
};
