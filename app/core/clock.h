#pragma once

#include <QDateTime>

#include <memory>

// Where the service reads the time. The client uses the system clock; tests move a manual one
// to reach the session limits, spacings and ages without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The local wall clock.
    static std::shared_ptr<Clock> system();
};
