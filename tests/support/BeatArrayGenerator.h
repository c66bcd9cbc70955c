#pragma once
// Beat arrays for the HRV analysis: intervals in ms placed on the 500 Hz sample grid the
// way the APG analysis writes them (the interval of a beat sits at the beat's own sample,
// intervals are multiples of 10 ms).
#include <cstdint>
#include <span>
#include <vector>

namespace tessarin::testing {

// Intervals of a beat train whose interval is meanMs + amplitudeMs · sin(2π · frequencyHz · t)
// at each beat time t, rounded to 10 ms, until durationMs is filled.
std::vector<std::int64_t> modulatedIntervals(double meanMs, double amplitudeMs, double frequencyHz,
                                             double durationMs);

// A beat array of sampleCount entries: the first beat starts at firstSample, each next one
// interval/2 samples later; beats that would start past the end are dropped.
std::vector<std::int64_t> beatArrayFromIntervals(std::span<const std::int64_t> intervalsMs,
                                                 std::int64_t sampleCount, std::int64_t firstSample = 0);

// A beat array from beat times in ms: times are put on the 10 ms grid, each interval is
// stored at the sample of the beat that starts it, and only 214..3000 ms is kept (the
// pipeline's filter).
std::vector<std::int64_t> beatArrayFromBeatTimes(std::span<const double> beatTimesMs,
                                                 std::int64_t sampleCount);

} // namespace tessarin::testing
