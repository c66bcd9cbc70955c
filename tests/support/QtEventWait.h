#pragma once
// Waiting on the Qt event loop, for the Qt suites only (the support library itself stays
// standard library only and never includes this header).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace tessarin::testing {

// Runs the event loop until `condition` holds; false when `timeout` passed first.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `time`: what it delivers meanwhile is what comes of its own.
inline void runEventLoopFor(std::chrono::milliseconds time)
{
    waitUntil([] { return false; }, time);
}

// The longest stretch the main thread went without running its event loop while the watch
// lives: a timer asks to run every millisecond, and a call that blocks the thread shows as a
// gap between two of its ticks at least as long as the call.
class EventLoopWatch {
public:
    EventLoopWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        timer_.start();
    }

    std::chrono::milliseconds longestGap()
    {
        tick(); // the stretch since the last tick counts too
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(longestNs_));
    }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - lastNs_);
        lastNs_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

} // namespace tessarin::testing
