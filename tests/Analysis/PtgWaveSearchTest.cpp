// The a..e wave search on small hand-built segments, one per branch of the rule table.
#include "PtgWaveSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using tessarin::engine::FindWaves;
using tessarin::engine::PtgWaves;

constexpr int width = 22; // segment length 24; 1.5 w = 33 pulse samples

// The segment plus the three work entries after it. A tiny irrational offset keeps the
// second difference away from exact zeros, so only flat points 1 and 2 exist.
std::vector<double> segment(std::initializer_list<double> values, bool exact = false)
{
    std::vector<double> work(values);
    work.resize(width + 2 + 3, 0.0);
    if (!exact)
        for (std::size_t j = 0; j < width + 2; ++j)
            work[j] += 1e-3 * std::sqrt(double(j) + 2.0);
    return work;
}

// A systolic hump peaking at index 8 on a DC offset.
std::vector<double> pulse(double offset, double humpWidth = 4)
{
    std::vector<double> p(33);
    for (int j = 0; j < 33; ++j)
        p[j] = offset + 1000 * std::exp(-std::pow((j - 8) / humpWidth, 2));
    return p;
}

void expectWaves(const PtgWaves& w, int B, int c, int d, int e)
{
    EXPECT_EQ(w.B, B);
    EXPECT_EQ(w.c, c);
    EXPECT_EQ(w.d, d);
    EXPECT_EQ(w.e, e);
}

TEST(PtgWaveSearch, EarlyTroughWithPeakAndTroughBetweenBAndE)
{
    const auto work = segment({100, 60, 10, -40, -80, -50, -20, 0, 10, 0, -15, -25, -10, 5, 20, 30,
                               20, 10, 5, 2, 1, 0.5, 0.2, 0.1});
    const PtgWaves w = FindWaves(work, width + 2, pulse(30000), width);
    expectWaves(w, 4, 8, 11, 15);
    EXPECT_EQ(w.troughNearBeat, 2);
}

TEST(PtgWaveSearch, EndOfSystoleComparesThePlainPulseValue)
{
    // With a sensor's DC offset no pulse value falls below 0.3 (peak - min): k0 = 1.5 w and
    // cu = ceil(0.9 w). Without an offset the end of the hump is found.
    const auto work = segment({100, 60, 10, -40, -80, -50, -20, 0, 10, 0, -15, -25, -10, 5, 20, 30,
                               20, 10, 5, 2, 1, 0.5, 0.2, 0.1});
    const PtgWaves withOffset = FindWaves(work, width + 2, pulse(30000, 6), width);
    EXPECT_EQ(withOffset.endOfSystole, 33);
    EXPECT_EQ(withOffset.validatedEnd, 20);
    const PtgWaves noOffset = FindWaves(work, width + 2, pulse(0, 6), width);
    EXPECT_EQ(noOffset.endOfSystole, 15);
    EXPECT_EQ(noOffset.validatedEnd, 15);
    expectWaves(noOffset, 4, 8, 11, 15);
}

TEST(PtgWaveSearch, LateTroughIsTakenAsD)
{
    const auto work = segment({100, 50, 0, -20, -10, -30, -60, -90, -60, -30, -5, 5, -1, -2, -3, -4,
                               -5, -6, -7, -8, -9, -10, -11, -12});
    const PtgWaves w = FindWaves(work, width + 2, pulse(30000), width);
    // b = 7 (lowest trough before e = 11), 2b >= e: d = 7; no peak in (5, 7); the trough 3
    // gives B, no flat point in (3, 7): c = B.
    expectWaves(w, 3, 3, 7, 11);
    EXPECT_EQ(w.troughNearBeat, 7);
}

TEST(PtgWaveSearch, LoneTroughBeforeBMovesTheWaves)
{
    const auto work = segment({100, 50, 0, -10, -30, -10, 10, -20, -60, -80, -40, 0, 20, 0, -20, -40,
                               -20, 0, 10, 15, 5, 2, 1, 0.5});
    const PtgWaves w = FindWaves(work, width + 2, pulse(30000), width);
    // First pass: b = 9, B = 9, c = 12, d = 15, e = 19. The lone trough 4 before B becomes
    // B; the peak 6 in [4, 9] becomes c, e takes the old c (its APG is positive), d = 9.
    expectWaves(w, 4, 6, 9, 12);
}

TEST(PtgWaveSearch, ThreeFlatPointsWithoutPeakOrTroughGiveTheThirdForCAndD)
{
    // A straight rise after b leaves exact zeros in the smoothed second difference.
    std::vector<double> values = {100, 50, 0, -50, -100};
    for (int j = 5; j < width + 2; ++j)
        values.push_back(-100 + 10 * (j - 4));
    std::vector<double> work = values;
    work.resize(width + 2 + 3, 0.0);
    const PtgWaves w = FindWaves(work, width + 2, pulse(30000), width);
    // No peak: e = cu = 20; b = 4; u = trunc(0.8 x 16) = 12; no trough in (4, 16); flat
    // points in (4, 20) are 5 and 12..19, the third of them is 13.
    expectWaves(w, 4, 13, 13, 20);
    EXPECT_EQ(w.validatedEnd, 12);
}

TEST(PtgWaveSearch, NoPeakAndNoFlatPointsHalveBetweenBAndE)
{
    std::vector<double> values = {100, 50, 0, -50, -100};
    for (int j = 5; j < width + 2; ++j)
        values.push_back(-100 + 10 * (j - 4) + 0.5 * (j - 4) * (j - 4)); // curved: no flats
    const auto work = segment({}, true);
    std::vector<double> curved = values;
    curved.resize(work.size(), 0.0);
    for (std::size_t j = 0; j < width + 2; ++j)
        curved[j] += 1e-3 * std::sqrt(double(j) + 2.0);
    const PtgWaves w = FindWaves(curved, width + 2, pulse(30000), width);
    expectWaves(w, 4, 12, 12, 20); // (e + b) / 2
}


TEST(PtgWaveSearch, EntriesLeftByAnEarlierBeatReachTheFlatPointTest)
{
    // The work array is cleared once per analysis, so the entry after this beat's segment
    // still holds an earlier beat's APG. The smoothed second difference at j - 1 equals
    // (slope at j + 4 - slope at j - 7) / 11, so flat point 20 exists exactly when the slope
    // into that stale entry equals the slope at 13.
    std::vector<double> work = {100, 50, 0, -50, -100};
    for (int j = 5; j <= 21; ++j)
        work.push_back(work.back() + j); // distinct slopes: no flat points between 5 and 20
    work.push_back(work.back() - 30);    // the peak at 21 is e
    work.push_back(work.back() - 30);
    work.resize(width + 2 + 3, 0.0);
    const auto noOffset = pulse(0, 12);  // ends the systole at 22, so e may lie at 21

    const PtgWaves cleared = FindWaves(work, width + 2, noOffset, width);
    expectWaves(cleared, 4, 4, 4, 21); // one flat point (5) in (b, e): (b + 5) / 2

    work[width + 2] = work[width + 1] + 13; // an earlier beat left this value
    const PtgWaves stale = FindWaves(work, width + 2, noOffset, width);
    expectWaves(stale, 4, 12, 12, 21);   // flat points 5 and 20: (b + 20) / 2
}


TEST(PtgWaveSearch, LateTroughWithAPeakBeforeItTakesCFromThePeak)
{
    const auto work = segment({100, 60, 20, 0, -30, -20, -10, -5, -40, -70, -90, -60, -30, -10, 0, -5,
                               -10, -15, -20, -25, -30, -35, -40, -45});
    // e = 14; b = 10 and 2b >= e: d = 10; peak 7 in (5, 10) is c; the one trough 4 before c is B.
    expectWaves(FindWaves(work, width + 2, pulse(30000), width), 4, 7, 10, 14);
}

TEST(PtgWaveSearch, PositivePeakBetweenDAndEBecomesE)
{
    const auto work = segment({100, 60, 10, -40, -80, -50, -20, 0, 30, 0, -20, -30, 0, 10, 5, 20, 25,
                               20, 15, 10, 5, 2, 1, 0.5});
    // First pass e = 16 (largest peak after the systolic peak); the peak 13 after d = 11 has
    // a positive APG, so e moves to it.
    expectWaves(FindWaves(work, width + 2, pulse(30000), width), 4, 8, 11, 13);
}

} // namespace
