#pragma once

#include <QAbstractAnimation>
#include <QPointer>

#include <functional>

class QQuickItem;

// Calls back once per animation frame for as long as it runs. It is driven by the same animation
// timer as the QML animations, so a window's render loop paces it with its frames.
//
// Under Qt Quick's software renderer every change repaints on the processor whatever lies under
// and over the changed area, so there the decorations move at a lower, shared rate: the callback
// comes at most once per step of the sky clock, and every ticker of the process lands on the same
// steps, so the star field and the wordmark change in the same frames instead of in frames of
// their own.
class FrameTicker : public QAbstractAnimation
{
    Q_OBJECT

public:
    static constexpr double softwareStepSeconds = 1.0 / 15;

    // The callback gets the milliseconds since the ticker was started. `item` is the decoration
    // whose window decides the pace.
    FrameTicker(std::function<void(int)> onFrame, QQuickItem *item);

    int duration() const override { return -1; }
    // Starts or stops it; restarting counts from zero again.
    void setRunning(bool running);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    std::function<void(int)> _onFrame;
    QPointer<QQuickItem> _item;
    long long _lastStep = -1;
};
