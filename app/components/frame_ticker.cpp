#include "frame_ticker.h"

#include <utility>

FrameTicker::FrameTicker(std::function<void(int)> onFrame, QObject *parent)
    : QAbstractAnimation(parent), _onFrame(std::move(onFrame))
{}

void FrameTicker::updateCurrentTime(int currentTime)
{
    _onFrame(currentTime);
}

void FrameTicker::setRunning(bool running)
{
    if (running && state() != Running)
        start();
    else if (!running && state() == Running)
        stop();
}
