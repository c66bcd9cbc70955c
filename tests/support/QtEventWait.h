#pragma once
// Waiting on the Qt event loop, for the Qt suites only (the support library itself stays
// standard library only and never includes this header).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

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

} // namespace tessarin::testing
