// The flat-signal stop on its own: block deviations at and around the limit.
#include "FlatSignalTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace tessarin {
namespace {

// Feeds `count` samples of `sample(i)`; the index of the sample that asked to stop, or -1.
std::int64_t feed(FlatSignalTest& test, std::int64_t count, const std::function<double(std::int64_t)>& sample)
{
    for (std::int64_t i = 0; i < count; ++i)
        if (test.add(sample(i)))
            return i;
    return -1;
}

double constant(std::int64_t) { return 2000; }

TEST(MeasureFlatSignal, FifteenFlatBlocksStopAtTheLastSampleOfTheFifteenth)
{
    FlatSignalTest test;
    EXPECT_EQ(feed(test, 3000, constant), 1499);
    EXPECT_EQ(test.MeasureFailCount(), 1500);
}

TEST(MeasureFlatSignal, BlockDeviationsAroundTheLimit)
{
    struct Case {
        const char* name;
        double halfSwing; // samples alternate mean +- halfSwing: the block's deviation
        bool flat;
    };
    for (const Case& c : {Case{"below", 4.99, true}, Case{"exactly 5", 5.0, false}, Case{"above", 5.01, false}}) {
        FlatSignalTest test;
        feed(test, 100, [&](std::int64_t i) { return 2000 + (i % 2 ? c.halfSwing : -c.halfSwing); });
        EXPECT_EQ(test.MeasureFailCount(), c.flat ? 100 : 0) << c.name;
        EXPECT_EQ(test.blockFill(), 0u) << c.name;
        EXPECT_EQ(test.dWaveSum(), 0.0) << c.name;
    }
}

TEST(MeasureFlatSignal, OneLivelyBlockStartsTheCountAgain)
{
    FlatSignalTest test;
    EXPECT_EQ(feed(test, 1400, constant), -1);
    EXPECT_EQ(test.MeasureFailCount(), 1400);
    feed(test, 100, [](std::int64_t i) { return 2000 + (i % 2 ? 5.0 : -5.0); });
    EXPECT_EQ(test.MeasureFailCount(), 0);
    EXPECT_EQ(feed(test, 1499, constant), -1); // 14 blocks and 99 samples
    EXPECT_TRUE(test.add(2000));
}

TEST(MeasureFlatSignal, ResetDropsTheCountAndThePartBlock)
{
    FlatSignalTest test;
    feed(test, 1450, constant);
    test.reset();
    EXPECT_EQ(test.MeasureFailCount(), 0);
    EXPECT_EQ(test.blockFill(), 0u);
    EXPECT_EQ(feed(test, 1499, constant), -1);
    EXPECT_TRUE(test.add(2000));
}

} // namespace
} // namespace tessarin
