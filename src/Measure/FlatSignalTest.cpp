/*
 * Collects raw samples into fixed blocks, scores each full block as flat or not, and keeps a
 * running count of consecutive flat blocks.
 */
#include "FlatSignalTest.h"

#include <cmath>

namespace tessarin {

void FlatSignalTest::reset()
{
    m_filled = 0;
    m_sum = 0.0;
    m_failCount = 0;
}

bool FlatSignalTest::add(double sample)
{
    m_block[m_filled++] = sample;
    m_sum += sample;
    if (m_filled == kBlockLength) {
        const double mean = m_sum / double(kBlockLength);
        double deviation = 0.0;
        for (double value : m_block)
            deviation += std::fabs(mean - value);
        deviation /= double(kBlockLength);
        // Each flat block adds 100, so 15 in a row reach the stop count of 1500; any non-flat
        // block sets the count back to 0.
        m_failCount = deviation < kFlatDeviation ? m_failCount + kFlatBlockWeight : 0;
        m_sum = 0.0;
        m_filled = 0;
    }
    // Stays true for later samples until reset() or a non-flat block.
    return m_failCount >= kStopCount;
}

} // namespace tessarin
