#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Turns the event loop until done() holds, for at most ms milliseconds; false when it never did.
inline bool benchWaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
