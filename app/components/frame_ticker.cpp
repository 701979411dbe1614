#include "frame_ticker.h"

#include "core/sky_clock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <utility>

FrameTicker::FrameTicker(std::function<void(int)> onFrame, QQuickItem *item)
    : QAbstractAnimation(item), _onFrame(std::move(onFrame)), _item(item)
{}

void FrameTicker::updateCurrentTime(int currentTime)
{
    QQuickWindow *window = _item ? _item->window() : nullptr;
    const QSGRendererInterface *renderer = window ? window->rendererInterface() : nullptr;
    if (renderer && renderer->graphicsApi() == QSGRendererInterface::Software) {
        const long long step = SkyClock::step(SkyClock::seconds(), softwareStepSeconds);
        if (step == _lastStep)
            return;
        _lastStep = step;
    }
    _onFrame(currentTime);
}

void FrameTicker::setRunning(bool running)
{
    if (running && state() != Running)
        start();
    else if (!running && state() == Running)
        stop();
}
