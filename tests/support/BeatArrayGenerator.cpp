/*
 * Builds synthetic beat arrays for the HRV tests: modulatedIntervals makes a list of intervals,
 * and beatArrayFromIntervals or beatArrayFromBeatTimes lays intervals onto a 2 ms sample grid,
 * each stored at its beat's sample with zero everywhere else.
 */
#include "BeatArrayGenerator.h"

#include <cmath>
#include <numbers>

namespace tessarin::testing {

namespace {
constexpr std::int64_t msPerSample = 2; // 500 samples per second
}

std::vector<std::int64_t> modulatedIntervals(double meanMs, double amplitudeMs, double frequencyHz,
                                             double durationMs)
{
    std::vector<std::int64_t> intervals;
    for (double t = 0.0; t < durationMs;) {
        const double exact = meanMs + amplitudeMs * std::sin(2.0 * std::numbers::pi * frequencyHz * t / 1000.0);
        // Rounds to the nearest 10 ms, for example 847.3 gives 84.73, then 85, then 850.
        const auto interval = static_cast<std::int64_t>(std::lround(exact / 10.0)) * 10;
        intervals.push_back(interval);
        // Time advances by the rounded interval, so the sine is sampled at the beat times that the
        // returned list itself produces.
        t += static_cast<double>(interval);
    }
    return intervals;
}

std::vector<std::int64_t> beatArrayFromIntervals(std::span<const std::int64_t> intervalsMs,
                                                 std::int64_t sampleCount, std::int64_t firstSample)
{
    std::vector<std::int64_t> beats(static_cast<std::size_t>(sampleCount), 0);
    std::int64_t sample = firstSample;
    for (const auto interval : intervalsMs) {
        // Stops at the first beat outside the array, so every later interval is dropped; a
        // negative firstSample leaves the array all zero.
        if (sample < 0 || sample >= sampleCount)
            break;
        beats[static_cast<std::size_t>(sample)] = interval;
        // An interval of 800 ms moves the next beat 400 samples on.
        sample += interval / msPerSample;
    }
    return beats;
}

std::vector<std::int64_t> beatArrayFromBeatTimes(std::span<const double> beatTimesMs,
                                                 std::int64_t sampleCount)
{
    std::vector<std::int64_t> beats(static_cast<std::size_t>(sampleCount), 0);
    for (std::size_t k = 1; k < beatTimesMs.size(); ++k) {
        // Beat times go onto the 10 ms grid: 1234.4 ms becomes 123 units.
        const std::int64_t start = std::lround(beatTimesMs[k - 1] / 10.0);
        const std::int64_t end = std::lround(beatTimesMs[k] / 10.0);
        const std::int64_t interval = 10 * (end - start);
        // Five 2 ms samples per 10 ms unit, so unit 123 is sample 615.
        const std::int64_t sample = 5 * start;
        // Intervals outside 214..3000 ms, and beats outside the array, leave their sample at zero.
        if (sample >= 0 && sample < sampleCount && interval >= 214 && interval <= 3000)
            beats[static_cast<std::size_t>(sample)] = interval;
    }
    return beats;
}

} // namespace tessarin::testing
