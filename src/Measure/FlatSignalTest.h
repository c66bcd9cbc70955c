#pragma once
// The measurement screen's test for a sensor that sees no pulse (no finger, a loose clip):
// the raw samples are taken in blocks of 100, and a block whose mean absolute deviation
// from its own mean is below 5.0 counts as flat. Fifteen flat blocks in a row (3 s at 500
// samples per second) stop the run; any other block starts the count again.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tessarin {

class FlatSignalTest {
public:
    static constexpr std::size_t kBlockLength = 100;
    static constexpr double kFlatDeviation = 5.0; // a block below this is flat
    static constexpr std::int64_t kFlatBlockWeight = 100;
    static constexpr std::int64_t kStopCount = 1500; // 15 flat blocks

    void reset();
    // Takes the next raw sample; true once the signal has been flat long enough to stop.
    bool add(double sample);

    std::size_t blockFill() const { return m_filled; }
    double dWaveSum() const { return m_sum; }
    std::int64_t MeasureFailCount() const { return m_failCount; }

private:
    std::array<double, kBlockLength> m_block{}; // dWaveBuff: never grows, never allocates
    std::size_t m_filled = 0;
    double m_sum = 0.0;
    std::int64_t m_failCount = 0;
};

} // namespace tessarin
