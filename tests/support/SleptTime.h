#pragma once
// How long the calling thread has slept or been blocked since this object was made: neither on
// a processor nor waiting for one, from the kernel's scheduler statistics of the thread
// (/proc/thread-self/schedstat: time on a processor, time runnable in the queue). A busy wait
// of SQLite sleeps in its busy handler; the work around it runs or waits to run. Wall-clock
// time of that work grows with whatever else the machine does (seconds beside a parallel
// build); its time asleep does not.
#include <chrono>
#include <fstream>

namespace tessarin::testing {

class SleptTime {
public:
    SleptTime() : m_from(now()) {}

    // False when the kernel keeps no scheduler statistics: every measure is then void.
    bool known() const { return m_from.known; }

    long long elapsedMs() const
    {
        const Reading to = now();
        const long long slept = (to.wallNs - m_from.wallNs) - (to.onCpuNs - m_from.onCpuNs)
                                - (to.runnableNs - m_from.runnableNs);
        return slept / 1000000;
    }

private:
    struct Reading {
        long long wallNs = 0;
        long long onCpuNs = 0;
        long long runnableNs = 0;
        bool known = false;
    };

    static Reading now()
    {
        Reading reading;
        reading.wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        std::ifstream statistics("/proc/thread-self/schedstat");
        reading.known = bool(statistics >> reading.onCpuNs >> reading.runnableNs);
        return reading;
    }

    Reading m_from;
};

} // namespace tessarin::testing
