#include "Bsp.h"

#include <gtest/gtest.h>

#include <vector>

using tessarin::engine::CBsp;

namespace {

// Spreads intervals over a beat array with zeros between them, as on the sample grid.
std::vector<std::int64_t> spread(const std::vector<std::int64_t>& intervals)
{
    std::vector<std::int64_t> beats(intervals.size() * 3, 0);
    for (std::size_t i = 0; i < intervals.size(); ++i)
        beats[i * 3 + 1] = intervals[i];
    return beats;
}

std::vector<std::int64_t> compact(const std::vector<std::int64_t>& beats)
{
    std::vector<std::int64_t> out;
    for (const auto v : beats)
        if (v != 0)
            out.push_back(v);
    return out;
}

} // namespace

TEST(BspArtifact, JudgesEachIntervalAgainstTheCorrectedIntervalTwoBeatsBack)
{
    // Screen: mean 862.5, SD 111.1, so 1100 is screened out and the screened mean is 850.
    // 1100 is within 1.3 of the previous 1000 but not of 800 two beats back: it becomes
    // (800 + 1000) / 2.
    auto beats = spread({800, 800, 800, 800, 1000, 1100, 800, 800});
    CBsp bsp;
    EXPECT_EQ(bsp.RemoveArtifact(beats, static_cast<std::int64_t>(beats.size())), 1);
    EXPECT_DOUBLE_EQ(bsp.m_dIntMean, 850.0);
    EXPECT_EQ(compact(beats), (std::vector<std::int64_t>{800, 800, 800, 800, 1000, 900, 800, 800}));
    EXPECT_EQ(bsp.m_nResize, static_cast<std::int32_t>(beats.size()));
    for (std::size_t i = 0; i < beats.size(); ++i) {
        if (i % 3 != 1) {
            EXPECT_EQ(beats[i], 0) << "zero entry " << i << " must stay zero";
        }
    }
}

TEST(BspArtifact, KeepsAnIntervalOfExactlyThirteenTenthsAndReplacesOneAbove)
{
    // Mean 1060, SD 120: the 2-SD screen's upper edge is exactly 1300 and 1300 passes it.
    auto kept = spread({1000, 1000, 1000, 1000, 1300});
    CBsp bsp;
    EXPECT_EQ(bsp.RemoveArtifact(kept, static_cast<std::int64_t>(kept.size())), 0);
    EXPECT_DOUBLE_EQ(bsp.m_dIntMean, 1060.0);
    EXPECT_EQ(compact(kept).back(), 1300);

    auto replaced = spread({1000, 1000, 1000, 1000, 1310});
    CBsp other;
    EXPECT_EQ(other.RemoveArtifact(replaced, static_cast<std::int64_t>(replaced.size())), 1);
    EXPECT_EQ(compact(replaced).back(), 1000);
}

TEST(BspArtifact, JudgesTheFirstIntervalsAgainstTheScreenedMean)
{
    // 400 fails the 2-SD screen before any value passed, so the screen uses the truncated
    // plain mean 755 (6800 / 9) in its place: screened mean (755 + 8 · 800) / 9 = 795.
    // The correction then replaces 400 by (795 + 795) / 2.
    auto beats = spread({400, 800, 800, 800, 800, 800, 800, 800, 800});
    CBsp bsp;
    EXPECT_EQ(bsp.RemoveArtifact(beats, static_cast<std::int64_t>(beats.size())), 1);
    EXPECT_DOUBLE_EQ(bsp.m_dIntMean, 795.0);
    EXPECT_EQ(compact(beats).front(), 795);
}

TEST(BspArtifact, EmptyArrayChangesNothing)
{
    std::vector<std::int64_t> beats(100, 0);
    CBsp bsp;
    bsp.m_nResize = 7;
    EXPECT_EQ(bsp.RemoveArtifact(beats, 100), 0);
    EXPECT_EQ(bsp.m_nResize, 7);
    EXPECT_EQ(bsp.m_dIntMean, 0.0);
    EXPECT_EQ(bsp.RemoveArtifact({}, 0), 0);
}

TEST(BspArtifact, OldEntryWritesTheCorrectionIntoASecondArray)
{
    const auto values = spread({800, 800, 800, 800, 1000, 1100, 800, 800});
    std::vector<std::int64_t> corrected(values.size(), -5);
    CBsp bsp;
    EXPECT_EQ(bsp.RemoveArtifact_old(values, corrected, static_cast<std::int64_t>(values.size())), 1);
    EXPECT_EQ(compact(values), (std::vector<std::int64_t>{800, 800, 800, 800, 1000, 1100, 800, 800}));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 3 == 1)
            continue;
        EXPECT_EQ(corrected[i], -5) << "only beat positions are written";
        corrected[i] = 0;
    }
    EXPECT_EQ(compact(corrected), (std::vector<std::int64_t>{800, 800, 800, 800, 1000, 900, 800, 800}));
}

TEST(BspArtifact, CountsAndCompactsNonZeroEntriesNegativeOnesIncluded)
{
    const std::vector<std::int64_t> values{0, 700, 0, -3, 800, 0, 900};
    EXPECT_EQ(CBsp::CountBeat(values, 7), 4);
    EXPECT_EQ(CBsp::CountBeat(values, 4), 2);
    EXPECT_EQ(CBsp::CountBeat(values, 0), 0);
    EXPECT_EQ(CBsp::CountBeat(values, -1), 0);
    EXPECT_EQ(CBsp::CountBeat(values, 1000), 4) << "the count stays inside the array";

    std::vector<std::int64_t> destination(4, 0);
    CBsp::SaveRealBeat(values, destination, 7);
    EXPECT_EQ(destination, (std::vector<std::int64_t>{700, -3, 800, 900}));
}
