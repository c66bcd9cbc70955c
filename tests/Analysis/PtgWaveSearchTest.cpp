// The a..e wave search on small hand-built segments, one per branch of the rule table.
#include "PtgWaveSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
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

TEST(PtgWaveSearch, FurtherBranchesOfTheRuleTable)
{
    // With pulse(30000): the systolic peak is 8 and cu = ceil(0.9 w) = 20, so e comes from the
    // peaks in (8, 20), else from those in (4.4, 22), else it is 20.
    const struct {
        const char* branch;
        std::initializer_list<double> values;
        int B, c, d, e;
    } cases[] = {
        // b = 10 is the only trough and 2b >= e = 14: d = b; no peak in (5, 10), no trough in
        // (2, 10) and no flat point there: c = B = b / 2.
        {"late trough alone", {100, 80, 60, 40, 20, 0, -20, -40, -60, -80, -100, -50, 0, 20, 30, 20, 10, 5, 2, 1,
                               0, -1, -2, -3}, 5, 5, 10, 14},
        // b = 4, the largest peak in (4, 15) is c = 10 and d the trough 12; the two peaks 6 and
        // 8 between B and c move c to the last of them.
        {"peaks between B and c", {100, 60, 20, -30, -80, -60, -50, -55, -45, -50, -20, -30, -40, -10, 20, 40, 30,
                                   20, 10, 5, 2, 1, 0.5, 0.2}, 4, 8, 12, 15},
        // As above with a peak at 13 between d and e whose APG is not above 0: e stays.
        {"peak after d not above 0", {100, 60, 20, -30, -80, -60, -50, -55, -45, -50, -20, -30, -40, -25, -30, 40,
                                      30, 20, 10, 5, 2, 1, 0.5, 0.2}, 4, 8, 12, 15},
        // No peak in (8, 20): of the peaks 6 and 21 in (4.4, 22) the larger is e. b = 15 is late:
        // d = 15, c the peak 6 in (5, 15), B the one trough 4 before it.
        {"e from the wider window", {100, 50, 0, -40, -60, -30, -10, -20, -30, -40, -50, -60, -70, -80, -90, -100,
                                     -80, -60, -40, -20, 0, 20, 10, 0}, 4, 6, 15, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.branch);
        expectWaves(FindWaves(segment(c.values), width + 2, pulse(30000), width), c.B, c.c, c.d, c.e);
    }
}

TEST(PtgWaveSearch, SystolicPeakOutsideItsBandMovesToFortyPercentOfTheWidth)
{
    // The largest pulse value lies at 2 < 0.2 w, so the peak is taken at ceil(0.4 w) = 9; its
    // pulse value 0 is not above 0.3 (0 - (-100)) = 30, so the systole ends there, and 9 < 0.6 w
    // gives cu = ceil(0.9 w) = 20.
    std::vector<double> pb(33, 0.0);
    pb[1] = 500;
    pb[2] = 1000;
    pb[3] = 500;
    pb[25] = -100;
    const auto work = segment({100, 60, 20, -30, -80, -60, -50, -55, -45, -50, -20, -30, -40, -10, 20, 40, 30,
                               20, 10, 5, 2, 1, 0.5, 0.2});
    const PtgWaves w = FindWaves(work, width + 2, pb, width);
    EXPECT_EQ(w.endOfSystole, 9);
    EXPECT_EQ(w.validatedEnd, 20);
    expectWaves(w, 4, 8, 12, 15); // e from the peaks in (9, 20)
}

TEST(PtgWaveSearch, LateTroughWithAPeakBeforeItAndOneOrTwoFlatPointsTakesBAtC)
{
    // e = 15 (the peak after the systolic peak), b = 12 and 2b >= e: d = 12; the peak 7 in
    // (5, 12) is c and no trough lies in (2, 7). Equal steps 100, 60, 20 make 3 a flat point,
    // equal steps 25, 40, 55 make 6 one; with one or two of them B = c, as with none.
    const struct {
        const char* flats;
        std::initializer_list<double> values;
    } cases[] = {
        {"3", {100, 60, 20, 25, 40, 50, 55, 58, 50, 30, 0, -20, -30, -10, 10, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05}},
        {"3 and 6", {100, 60, 20, 25, 40, 55, 57, 58, 50, 30, 0, -20, -30, -10, 10, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flats);
        expectWaves(FindWaves(segment(c.values, true), width + 2, pulse(30000), width), 7, 7, 12, 15);
    }
}

TEST(PtgWaveSearch, WidthOrLengthOutsideTheDetectorsRangeGivesTheEmptyResult)
{
    // A 64-entry work array of a real beat's shape and pulse enough for any width.
    std::vector<double> work;
    for (int j = 0; j < 67; ++j)
        work.push_back(100 * std::cos(0.35 * j) * std::exp(-0.03 * j));
    std::vector<double> longPulse(200);
    for (int j = 0; j < 200; ++j)
        longPulse[j] = 30000 + 1000 * std::exp(-std::pow((j - 20) / 8.0, 2));
    const struct {
        int width, length;
        bool empty;
    } cases[] = {
        {21, 23, true}, {22, 24, false}, {60, 62, false}, {61, 63, true}, {100, 64, true},
        {100, 102, true}, {40, 41, true}, {40, 43, true}, {62, 64, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " length " << c.length);
        const PtgWaves w = FindWaves(std::span<const double>(work).first(std::min<std::size_t>(67, c.length + 3)),
                                     c.length, longPulse, c.width);
        for (int position : {w.B, w.c, w.d, w.e}) {
            EXPECT_GE(position, 0);
            EXPECT_LT(position, c.length);
        }
        if (c.empty) {
            expectWaves(w, 0, 0, 0, 0);
        }
    }
    // A work array shorter than the segment.
    expectWaves(FindWaves(std::span<const double>(work).first(30), 42, longPulse, 40), 0, 0, 0, 0);
}
