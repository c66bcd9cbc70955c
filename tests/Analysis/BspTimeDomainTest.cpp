/*
 * Checks CBsp's time-domain measures against worked numbers: the fields set by TimeAnalysis, the
 * stress index and histogram from Histogram2, ApEn, Srd and Tsrd, and FindOrder. Each test builds
 * a short interval series by hand and traces the expected value. ApEn is also compared with
 * referenceApEn, a plain O(n²·m) loop, on seeded random series. Empty, single-interval and
 * constant series are expected to give NaN, infinity, zero or false rather than fault.
 */
#include "Bsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using tessarin::engine::CBsp;

namespace {

using Intervals = std::vector<std::int64_t>;

double stressIndex(const Intervals& x)
{
    // The 99 fill makes any counter the call leaves unwritten visible; 1700 counters cover the
    // full range Histogram2 is given here.
    std::vector<std::int64_t> histogram(1700, 99);
    return CBsp::Histogram2(x, static_cast<std::int64_t>(x.size()), histogram, 1700);
}

// The pooled-count entropy written out plainly over every ordered pair.
double referenceApEn(const Intervals& x)
{
    // Mean and variance divide by n, so this is the population spread; r is 0.2 of its square
    // root.
    const auto n = static_cast<std::int64_t>(x.size());
    double mean = 0.0;
    for (const auto v : x)
        mean += static_cast<double>(v) / static_cast<double>(n);
    double variance = 0.0;
    for (const auto v : x)
        variance += (static_cast<double>(v) - mean) * (static_cast<double>(v) - mean) / static_cast<double>(n);
    const double r = 0.2 * std::sqrt(variance);
    // Counts ordered pairs (i, j), self-pairs included, whose m-sample templates agree within r at
    // every offset, then divides by (n − m + 1)² to give a pooled fraction rather than a
    // per-template average.
    auto matches = [&](std::int64_t m) {
        double count = 0.0;
        for (std::int64_t i = 0; i + m <= n; ++i)
            for (std::int64_t j = 0; j + m <= n; ++j) {
                bool all = true;
                for (std::int64_t k = 0; k < m; ++k)
                    all = all && std::fabs(static_cast<double>(x[j + k] - x[i + k])) <= r;
                count += all ? 1.0 : 0.0;
            }
        return count / static_cast<double>((n - m + 1) * (n - m + 1));
    };
    // Example {800, 900, 800, 900, 800}: mean 840, variance 2400, r ≈ 9.8; the two alternating
    // 2-templates form two groups of two (8 of 16), and the 3-templates form groups of two and one
    // (5 of 9).
    return std::log(matches(2) / matches(3));
}

} // namespace

TEST(BspTimeDomain, TimeValuesOfThreeIntervals)
{
    // Deviations are −100, 100, 0, so the squared sum is 20000; successive differences are 200 and
    // −100; heart rates are 60000 over an interval, giving 75 for 800 and 60 for 1000.
    const Intervals x{800, 1000, 900};
    CBsp bsp;
    ASSERT_TRUE(bsp.TimeAnalysis(x, 3));
    EXPECT_DOUBLE_EQ(bsp.MeanNN, 900.0);
    EXPECT_DOUBLE_EQ(bsp.Deviation, std::sqrt(20000.0 / 3.0)) << "divisor c, not c − 1";
    EXPECT_DOUBLE_EQ(bsp.RmsSd, std::sqrt((200.0 * 200.0 + 100.0 * 100.0) / 2.0));
    EXPECT_DOUBLE_EQ(bsp.MeanHRT, 60000.0 / 900.0);
    EXPECT_DOUBLE_EQ(bsp.MaxHRT, 75.0) << "from the smallest interval";
    EXPECT_DOUBLE_EQ(bsp.MinHRT, 60.0) << "from the largest interval";
}

TEST(BspTimeDomain, HeartRatesAreFloatingAndShortSeriesAreDefined)
{
    CBsp bsp;
    // With one interval there are no successive differences, so RmsSd comes from zero over zero,
    // while the spread about the mean is exactly 0.
    ASSERT_TRUE(bsp.TimeAnalysis(Intervals{1190}, 1));
    EXPECT_NEAR(bsp.MinHRT, 50.42, 0.005) << "60000 / 1190 in floating point, not 50";
    EXPECT_TRUE(std::isnan(bsp.RmsSd)) << "one interval has no successive difference";
    EXPECT_EQ(bsp.Deviation, 0.0);

    // A count of 0 with a non-empty array still succeeds but leaves the mean as 0/0; only an empty
    // array makes the call fail.
    ASSERT_TRUE(bsp.TimeAnalysis(Intervals{800}, 0));
    EXPECT_TRUE(std::isnan(bsp.MeanNN));
    EXPECT_FALSE(bsp.TimeAnalysis({}, 3)) << "no array given";
}

TEST(BspTimeDomain, StressIndexTakesMoFromTheModeBinItself)
{
    // Mode bin 800..809 ms holds two of five: (2 / 5 · 100) / (2 · 0.8 · 0.2) = 125.
    EXPECT_DOUBLE_EQ(stressIndex({700, 800, 800, 810, 900}), 125.0);
    // Equal highest bins: the lower one is the mode, so Mo is 0.8, not 0.9.
    EXPECT_DOUBLE_EQ(stressIndex({800, 800, 900, 900}), (2.0 / 4.0 * 100.0) / (2.0 * 0.8 * 0.1));
    // A steady rhythm has no spread: infinite, not 0/0.
    EXPECT_EQ(stressIndex({800, 800, 800}), std::numeric_limits<double>::infinity());
    // Nothing within 301..1999 ms has no mode interval at all.
    EXPECT_TRUE(std::isnan(stressIndex({2500, 2600})));
}

TEST(BspTimeDomain, HistogramRangeIsExclusiveOfThreeHundredAndTwoThousand)
{
    // Counters are indexed by interval − 300, so 301 lands at 1, 1000 at 700 and 1999 at 1699,
    // while 300 and 2000 are dropped; histogram[1000] is the empty 1300 ms bin.
    const Intervals x{300, 301, 1000, 1000, 1999, 2000};
    std::vector<std::int64_t> histogram(1700, 99);
    const double psi = CBsp::Histogram2(x, 6, histogram, 1700);
    EXPECT_EQ(histogram[0], 0);
    EXPECT_EQ(histogram[1], 1);
    EXPECT_EQ(histogram[700], 2);
    EXPECT_EQ(histogram[1699], 1);
    EXPECT_EQ(histogram[1000], 0);
    // c counts all six intervals; the spread runs from 301 to 1999.
    EXPECT_DOUBLE_EQ(psi, (2.0 / 6.0 * 100.0) / (2.0 * 1.0 * (1698.0 / 1000.0)));
}

TEST(BspTimeDomain, HistogramRespectsItsLength)
{
    const Intervals x{1990, 1999, 1999};
    std::vector<std::int64_t> histogram(1700, 99);
    // Length 10 covers only 300..309 ms, so all three intervals fall outside the written counters,
    // yet the index must equal the full-length result.
    const double psi = CBsp::Histogram2(x, 3, histogram, 10);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(histogram[i], 0);
    EXPECT_EQ(histogram[1699], 99) << "counters beyond the given length are not written";
    EXPECT_DOUBLE_EQ(psi, stressIndex(x));

    std::vector<std::int64_t> tiny(5, 0);
    // Asking for 1700 counters of a five-element array must keep to the array and still give the
    // same index.
    EXPECT_DOUBLE_EQ(CBsp::Histogram2(x, 3, tiny, 1700), psi) << "the length never exceeds the array";
}

TEST(BspTimeDomain, ApproximateEntropyOfSmallSeries)
{
    // A constant series has r = 0 and every template matches, so both fractions are 1 and the log
    // is 0.
    EXPECT_DOUBLE_EQ(CBsp::ApEn(Intervals{800, 800, 800, 800}, 4), 0.0);
    // Templates of 2 match 8 of 16 pairs, templates of 3 match 5 of 9.
    EXPECT_NEAR(CBsp::ApEn(Intervals{800, 900, 800, 900, 800}, 5), std::log((8.0 / 16.0) / (5.0 / 9.0)), 1e-12);
    // Fewer than three intervals leave no 3-sample template, so the result must not be finite.
    for (const auto n : {0, 1, 2})
        EXPECT_FALSE(std::isfinite(CBsp::ApEn(Intervals(static_cast<std::size_t>(n), 800), n))) << n;
}

TEST(BspTimeDomain, ApproximateEntropyMatchesThePlainDoubleLoop)
{
    // Seed 7 fixes the series; rounding to 10 ms creates exact ties, so differences equal to r are
    // exercised, and n = 3 is the smallest length with a 3-template.
    std::mt19937 random(7);
    std::normal_distribution<double> spread(850.0, 40.0);
    for (const int n : {3, 10, 57, 300}) {
        Intervals x;
        for (int i = 0; i < n; ++i)
            x.push_back(std::lround(spread(random) / 10.0) * 10);
        EXPECT_NEAR(CBsp::ApEn(x, n), referenceApEn(x), 1e-12) << "n = " << n;
    }
}

TEST(BspTimeDomain, SuccessiveDifferenceRatios)
{
    // d[1] = √(500 · 500) = 500 and d[13] = √(250 · 250) = 250, all others 0 within the
    // windows; the smoothed series is 50, 50, 0, 0, 25 and then 25 repeated.
    Intervals x(15, 500);
    x[0] = 1000;
    x[13] = 250;
    std::vector<double> work(15, -1.0);
    // The smoothed values at positions 3..14 sum to 275 over 12 places and those at 0..2 sum to
    // 100 over 3, giving the expected ratio.
    EXPECT_NEAR(CBsp::Srd(x, work, 15), (275.0 / 12.0) / (100.0 / 3.0), 1e-12);
    EXPECT_DOUBLE_EQ(CBsp::Tsrd(x, 15), 25.0);
    EXPECT_DOUBLE_EQ(work[0], 50.0 / 3.0) << "the work array holds d' over its part's length";
    EXPECT_DOUBLE_EQ(work[14], 25.0 / 12.0);

    // With eleven intervals there is one window; every position repeats it.
    Intervals one(11, 500);
    one[0] = 1000;
    std::vector<double> oneWork(11);
    // All eleven positions take the one window's value 50, so both parts have the same mean and
    // Srd is 1.
    EXPECT_DOUBLE_EQ(CBsp::Tsrd(one, 11), 50.0);
    EXPECT_DOUBLE_EQ(CBsp::Srd(one, oneWork, 11), 1.0);
}

TEST(BspTimeDomain, SuccessiveDifferenceRatiosOfShortSeriesAreDefined)
{
    // Every length here is below eleven, so no full window exists: Srd is expected to be NaN and
    // Tsrd 0, except for an empty series.
    for (const int n : {0, 1, 4, 10}) {
        Intervals x(static_cast<std::size_t>(n), 800);
        if (n > 0)
            x[0] = 1000;
        std::vector<double> work(static_cast<std::size_t>(n));
        EXPECT_TRUE(std::isnan(CBsp::Srd(x, work, n))) << "n = " << n;
        const double tsrd = CBsp::Tsrd(x, n);
        EXPECT_TRUE(n == 0 ? std::isnan(tsrd) : tsrd == 0.0) << "n = " << n;
    }
}

TEST(BspTimeDomain, FindOrderIsTheLargestPowerOfTwoNotAbove)
{
    const struct {
        std::int64_t n;
        std::int32_t order;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8},
                 {90, 64}, {360, 256}, {600, 512}, {1024, 1024}, {150000, 131072},
                 {std::int64_t{1} << 40, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(CBsp::FindOrder(c.n), c.order) << "n = " << c.n;
}
