#pragma once

#include "core/clock.h"

#include <chrono>

// A clock that stands still until it is moved (tests and benchmarks).
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0))) : _now(std::move(start)) {}

    QDateTime now() const override { return _now; }
    void set(QDateTime now) { _now = std::move(now); }
    void advance(std::chrono::milliseconds by) { _now = _now.addMSecs(by.count()); }

private:
    QDateTime _now;
};
