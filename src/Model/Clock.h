#pragma once
// The one source of the current date and time. Everything that stamps, names or ages
// something asks here, so that tests can fix "now" and get reproducible names and ages.
#include <QDateTime>

#include <optional>

namespace tessarin {

class Clock {
public:
    // Local time; the fixed time when a test has set one.
    static QDateTime now();

    static void setFixedNow(const QDateTime& now);
    static void useSystemTime();
};

// Fixes the clock while it lives (tests).
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now) { Clock::setFixedNow(now); }
    ~FixedClock() { Clock::useSystemTime(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace tessarin
