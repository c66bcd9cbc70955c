// The APG analysis's signal helpers: the filter's start and end rules and its taps, the
// decimation, the moving average, the differences and the engine's one-pass "median".
#include "PtgDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tessarin::engine::CPtgDsp;

// Taps 0 to 15 of a symmetric 31-tap filter, with the centre tap 0.1997 last.
constexpr double taps[16] = {0,       0.0012,  0.0028, 0.0042, 0.0039, 0,      -0.0083, -0.0186,
                             -0.0254, -0.0212, 0,      0.0396, 0.0919, 0.1451, 0.1849,  0.1997};

// Mirrors taps 16 to 30 back onto 14 to 0.
double tap(int k) { return taps[k <= 15 ? k : 30 - k]; }

TEST(PtgFirfilter, ImpulseResponseIsTheSymmetricTaps)
{
    // out starts at -1 so any output the filter leaves unwritten would show.
    std::vector<double> in(300, 0.0), out(300, -1.0);
    in[150] = 1.0;
    CPtgDsp::Firfilter(in.data(), out.data(), 300);
    // The output 15 after the impulse holds tap 0, so output j weights input j - 15 + k by tap k.
    for (int k = 0; k <= 30; ++k)
        EXPECT_EQ(out[165 - k], tap(k)) << "tap " << k;
    EXPECT_EQ(out[134], 0.0);
    EXPECT_EQ(out[166], 0.0);
}

TEST(PtgFirfilter, ConstantPassesScaledByTheTapSumExceptAtTheEnds)
{
    // The taps sum to 0.9999: a constant does not pass exactly, and the last 15 samples are
    // copied unfiltered, which leaves a step there.
    const int n = 100;
    std::vector<double> in(n, 1000.0), out(n);
    CPtgDsp::Firfilter(in.data(), out.data(), n);
    // 1000 x 0.9999 = 999.9.
    for (int j = 0; j < n - 15; ++j)
        EXPECT_NEAR(out[j], 999.9, 1e-9) << j;
    for (int j = n - 15; j < n; ++j)
        EXPECT_EQ(out[j], 1000.0) << j;
}

TEST(PtgFirfilter, FirstThirtyOneOutputsTakeTheValueAtIndex31)
{
    const int n = 80;
    std::vector<double> in(n), out(n);
    for (int i = 0; i < n; ++i)
        in[i] = i * i;
    CPtgDsp::Firfilter(in.data(), out.data(), n);
    double expected31 = 0.0;
    for (int k = 0; k <= 30; ++k)
        expected31 += in[31 - 15 + k] * tap(k);
    EXPECT_EQ(out[31], expected31);
    // Outputs 0 to 30 all repeat out[31], and the last 15 repeat the input.
    for (int j = 0; j <= 30; ++j)
        EXPECT_EQ(out[j], out[31]) << j;
    EXPECT_NE(out[32], out[31]);
    EXPECT_EQ(out[n - 15], in[n - 15]);
    EXPECT_NE(out[n - 16], in[n - 16]);
}

TEST(PtgFirfilter, TooShortInputIsCopied)
{
    for (int n : {0, 1, 31}) {
        // One spare entry past n, prefilled with -1, shows whether anything is written beyond n.
        std::vector<double> in(std::size_t(n) + 1, 7.0), out(std::size_t(n) + 1, -1.0);
        CPtgDsp::Firfilter(in.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(out[i], 7.0);
        EXPECT_EQ(out[n], -1.0) << "wrote past n = " << n;
    }
}

TEST(PtgDownsampling, KeepsEveryFifthSampleOnlyForTheMatchingCount)
{
    std::vector<double> in(23);
    for (int i = 0; i < 23; ++i)
        in[i] = i;
    std::vector<double> out(5, -1.0);
    // With 23 samples the count must be 4, for samples 0, 5, 10 and 15; any other count returns
    // false and writes nothing.
    EXPECT_TRUE(CPtgDsp::Downsampling(in.data(), out.data(), 23, 4));
    EXPECT_EQ(out, (std::vector<double>{0, 5, 10, 15, -1}));
    std::vector<double> untouched(5, -1.0);
    EXPECT_FALSE(CPtgDsp::Downsampling(in.data(), untouched.data(), 23, 5));
    EXPECT_FALSE(CPtgDsp::Downsampling(in.data(), untouched.data(), 23, 3));
    EXPECT_EQ(untouched, std::vector<double>(5, -1.0));
}

TEST(PtgSmoothing, CentredMeanWithTheEdgesKept)
{
    const int n = 20;
    std::vector<double> in(n), out(n);
    for (int i = 0; i < n; ++i)
        in[i] = i * i;
    // With window 11, outputs 6 to n - 6 are centred means of 11 inputs, while the first six and
    // last five are copied.
    CPtgDsp::Smoothing(in.data(), out.data(), n, 11);
    for (int j = 0; j <= 5; ++j)
        EXPECT_EQ(out[j], in[j]) << j;
    for (int j = n - 5; j < n; ++j)
        EXPECT_EQ(out[j], in[j]) << j;
    for (int j = 6; j <= n - 6; ++j) {
        double sum = 0;
        for (int k = j - 5; k <= j + 5; ++k)
            sum += in[k];
        EXPECT_EQ(out[j], sum / 11) << j;
    }
    std::vector<double> inPlace = in; // the preprocessing smooths in place
    CPtgDsp::Smoothing(inPlace.data(), inPlace.data(), n, 11);
    EXPECT_EQ(inPlace, out);
}

TEST(PtgDiff, FirstDifferenceWithTheFirstEntryRepeated)
{
    const std::vector<double> in = {1, 4, 9, 16};
    std::vector<double> out(4);
    CPtgDsp::Diff(in.data(), out.data(), 4);
    // out[0] repeats out[1], so the output keeps the input's length.
    EXPECT_EQ(out, (std::vector<double>{3, 3, 5, 7}));
    std::vector<double> cut(2);
    // CutOff copies 2 values starting at index 1.
    CPtgDsp::CutOff(in.data(), cut.data(), 1, 2);
    EXPECT_EQ(cut, (std::vector<double>{4, 9}));
}

TEST(PtgMedianRule, OneBubblePassThenTheMiddleEntry)
{
    const struct {
        std::vector<double> values;
        double expected;
    } cases[] = {
        {{3, 2, 1}, 1},    {{1, 2, 3}, 2},       {{5}, 5},    {{2, 4}, 3},
        {{4, 1, 3, 2}, 2}, {{9, 1, 8, 2, 7}, 2}, {{1, 1, 1}, 1},
    };
    // For example {9, 1, 8, 2, 7} becomes {1, 8, 2, 7, 9} after one pass, whose middle entry is 2,
    // not the sorted median 7.
    for (const auto& c : cases)
        EXPECT_EQ(CPtgDsp::Filter_Median1D_FreeIndex(c.values.data(), std::int32_t(c.values.size())), c.expected);
    // An empty input gives NaN.
    EXPECT_TRUE(std::isnan(CPtgDsp::Filter_Median1D_FreeIndex(nullptr, 0)));
}

TEST(PtgInitPwData, ClearsTheRecordsAndMarksThemUntyped)
{
    std::vector<tessarin::engine::_PWDATA> records(2);
    records[0].dPulse[3] = 5;
    records[0].dPulse[110] = 6;
    records[1].dAmp[2] = 1;
    records[1].nType = 4;
    // A count of 100 clears only entries below 100 of dPulse, so entry 110 survives; the other
    // fields shown are cleared and nType becomes -1.
    CPtgDsp::InitPwData(records.data(), 100, 2);
    EXPECT_EQ(records[0].dPulse[3], 0);
    EXPECT_EQ(records[0].dPulse[110], 6); // beyond count
    EXPECT_EQ(records[1].dAmp[2], 0);
    EXPECT_EQ(records[1].nType, -1);
}

} // namespace
