#pragma once
// Reading the beat-interval output of the APG analysis: an array of the recording's length
// that holds, at the full-rate index of a beat, the interval to the next beat in ms, and 0
// everywhere else.
#include <cstdint>
#include <span>
#include <vector>

namespace tessarin::testing {

struct WrittenInterval {
    std::int64_t index = 0;       // full-rate sample index of the earlier beat
    std::int32_t intervalMs = 0;
    double beatTimeMs() const { return 2.0 * double(index); } // 500 samples per second
};

std::vector<WrittenInterval> writtenIntervals(std::span<const std::int32_t> output);

} // namespace tessarin::testing
