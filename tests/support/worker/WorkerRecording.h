#pragma once
// The recording the store worker's "recording" mode holds (StoreWorker.cpp), so that a test
// knows every byte its two files must have: an APG recording made at 09:10:30 on 2026-03-05
// (local time), with a pulse wave and beat intervals that differ from sample to sample.
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <vector>

namespace tessarin::testing {

inline constexpr std::int64_t kWorkerRecordingCount = 22500;

inline QDateTime workerRecordingTime()
{
    return QDateTime(QDate(2026, 3, 5), QTime(9, 10, 30));
}

inline std::vector<std::int32_t> workerPulse()
{
    std::vector<std::int32_t> pulse(static_cast<std::size_t>(kWorkerRecordingCount));
    for (std::size_t i = 0; i < pulse.size(); ++i)
        pulse[i] = std::int32_t(i * 7919 % 65536) - 32768;
    return pulse;
}

inline std::vector<std::int32_t> workerIntervals()
{
    std::vector<std::int32_t> intervals(static_cast<std::size_t>(kWorkerRecordingCount));
    for (std::size_t i = 0; i < intervals.size(); ++i)
        intervals[i] = std::int32_t(700 + i % 301);
    return intervals;
}

} // namespace tessarin::testing
