#pragma once

#include <QAbstractAnimation>

#include <functional>

// Calls back once per animation frame for as long as it runs. It is driven by the same animation
// timer as the QML animations, so a window's render loop paces it with its frames.
class FrameTicker : public QAbstractAnimation
{
    Q_OBJECT

public:
    // The callback gets the milliseconds since the ticker was started.
    FrameTicker(std::function<void(int)> onFrame, QObject *parent);

    int duration() const override { return -1; }
    // Starts or stops it; restarting counts from zero again.
    void setRunning(bool running);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    std::function<void(int)> _onFrame;
};
