// APG pulse-wave scores against the mean and spread of each age band and gender.
#include "ApgScores.h"
#include "Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace tessarin::engine;

// Quiet NaN passed as the measured value, or as the mean for GetPtgScore, to check that NaN comes
// back rather than a score.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One expected row per age band, indexed by the same gender value g (0 or 1) that the score
// functions take. age is passed unchanged to the function, so the function's own band choice must
// pick this row.
struct BandTable {
    std::int64_t age; // one age inside the band
    double mean[2], sd[2]; // male, female
};

// The tables typed again from their definition, one row per age band.
constexpr BandTable kSP[] = {
    {30, {-0.79, -0.8}, {0.08, 0.11}},
    {31, {-0.81, -0.72}, {0.11, 0.11}},
    {50, {-0.72, -0.6}, {0.11, 0.11}},
    {51, {-0.57, -0.54}, {0.13, 0.11}},
};
// Ages 0 and 200 probe the lowest and highest bands. 40 and 41 straddle the boundary between the
// second and third bands, as the index test shows.
constexpr BandTable kRBV[] = {
    {0, {-0.1, -0.1}, {0.13, 0.16}},
    {40, {-0.17, -0.24}, {0.15, 0.09}},
    {41, {-0.29, -0.3}, {0.11, 0.08}},
    {200, {-0.38, -0.36}, {0.14, 0.12}},
};
// Age −7 lies below zero, which the index test maps to the first band like −1.
constexpr BandTable kBVT[] = {
    {-7, {0.01, 0.07}, {0.13, 0.1}},
    {35, {0.01, -0.01}, {0.12, 0.12}},
    {45, {-0.08, -0.1}, {0.13, 0.07}},
    {80, {-0.18, -0.2}, {0.11, 0.08}},
};

// Each case gives the expected row: 0 to 3 are the male bands (up to 30, 31 to 40, 41 to 50, 51
// and above) and 4 to 7 the same bands for female. Ages below zero and the int64 extremes still
// land in the end bands.
TEST(ApgScores, AgeBandsAndGenderIndex)
{
    const struct {
        std::int64_t age;
        std::int32_t gender, index;
    } cases[] = {
        {-1, 0, 0},  {0, 0, 0},  {30, 0, 0},  {31, 0, 1}, {40, 0, 1},
        {41, 0, 2},  {50, 0, 2}, {51, 0, 3},  {124, 0, 3},
        {std::numeric_limits<std::int64_t>::max(), 0, 3},
        {std::numeric_limits<std::int64_t>::min(), 1, 4},
        {30, 1, 4},  {31, 1, 5}, {50, 1, 6},  {51, 1, 7},
        {45, 2, 6},  {45, -1, 6}, {60, 99, 7}, // any gender but 0 reads the female tables
    };
    for (const auto& c : cases)
        EXPECT_EQ(apgScoreIndex(c.age, c.gender), c.index) << c.age << " " << c.gender;
}

// SP falls as the value rises: 70 one SD below the mean, 30 one SD above, 50 at the mean, 85 and
// 15 at two SD. At four SD it is 98 and 2. The ±1 and ±4 SD points are compared exactly, the
// others within 1e-9.
TEST(ApgScores, SpScoreFallsThroughTheBreakpointsOfEveryBand)
{
    for (const BandTable& band : kSP) {
        for (std::int32_t g : {0, 1}) {
            const double m = band.mean[g];
            const double s = band.sd[g];
            // band.age goes to CalSPScore as the age, so the row is chosen by the function and not
            // by the table.
            const auto score = [&](double x) { return CalSPScore(x, band.age, g); };
            EXPECT_EQ(score(m - s), 70) << band.age << " " << g;
            EXPECT_EQ(score(m + s), 30) << band.age << " " << g;
            EXPECT_NEAR(score(m), 50, 1e-9) << band.age << " " << g;
            EXPECT_NEAR(score(m - 2 * s), 85, 1e-9) << band.age << " " << g;
            EXPECT_NEAR(score(m + 2 * s), 15, 1e-9) << band.age << " " << g;
            EXPECT_EQ(score(m - 4 * s), 98) << band.age << " " << g;
            EXPECT_EQ(score(m + 4 * s), 2) << band.age << " " << g;
        }
    }
}

// RBV and BVT rise with the value, which mirrors SP: 30 one SD below the mean and 70 one SD above.
TEST(ApgScores, RisingScoresOfEveryBand)
{
    const struct {
        const char* name;
        double (*score)(double, std::int64_t, std::int32_t);
        // A reference to an array of exactly four rows lets both tables share one member type.
        const BandTable (&tables)[4];
    } kinds[] = {{"RBV", CalRBVScore, kRBV}, {"BVT", CalBVTScore, kBVT}};
    // Captures the "mean : …, sdnn : …" lines these two functions print, keeping them out of the
    // output.
    tessarin::ConsoleCapture console;
    for (const auto& kind : kinds) {
        for (const BandTable& band : kind.tables) {
            for (std::int32_t g : {0, 1}) {
                const double m = band.mean[g];
                const double s = band.sd[g];
                const auto score = [&](double x) { return kind.score(x, band.age, g); };
                EXPECT_EQ(score(m - s), 30) << kind.name << band.age << " " << g;
                EXPECT_EQ(score(m + s), 70) << kind.name << band.age << " " << g;
                EXPECT_NEAR(score(m), 50, 1e-9) << kind.name << band.age << " " << g;
                EXPECT_NEAR(score(m - 2 * s), 15, 1e-9) << kind.name << band.age << " " << g;
                EXPECT_NEAR(score(m + 2 * s), 85, 1e-9) << kind.name << band.age << " " << g;
                EXPECT_EQ(score(m - 4 * s), 2) << kind.name << band.age << " " << g;
                EXPECT_EQ(score(m + 4 * s), 98) << kind.name << band.age << " " << g;
            }
        }
    }
}

// Traced: −0.71 is m + s (30), −0.95 is m − 2s (85), −1.03 is m − 3s (98), and −0.55 is m + 3s
// (2).
TEST(ApgScores, KnownAnswers)
{
    tessarin::ConsoleCapture console;
    // Male, 30, SP: m = −0.79, s = 0.08.
    const struct {
        double value, score;
    } sp[] = {{-0.79, 50}, {-0.71, 30}, {-0.95, 85}, {-1.03, 98}, {-0.55, 2}};
    for (const auto& c : sp)
        EXPECT_NEAR(CalSPScore(c.value, 30, 0), c.score, 1e-9) << c.value;
    // Female, 45, RBV: m = −0.3, s = 0.08.
    EXPECT_NEAR(CalRBVScore(-0.3, 45, 1), 50, 1e-9);
    // −0.22 is m + s for female 45 RBV, so the score is 70.
    EXPECT_NEAR(CalRBVScore(-0.22, 45, 1), 70, 1e-9);
    // Gender 2 reads the female table, so it gives the same 70 as gender 1.
    EXPECT_NEAR(CalRBVScore(-0.22, 45, 2), 70, 1e-9);
}

TEST(ApgScores, NotANumberPassesThrough)
{
    tessarin::ConsoleCapture console;
    EXPECT_TRUE(std::isnan(CalSPScore(kNaN, 45, 0)));
    EXPECT_TRUE(std::isnan(CalRBVScore(kNaN, 45, 1)));
    EXPECT_TRUE(std::isnan(CalBVTScore(kNaN, 20, 0)));
    // The NaN is GetPtgScore's second argument, which the trace test shows is printed as the mean.
    EXPECT_TRUE(std::isnan(GetPtgScore(0.1, kNaN, 0.1)));
}

TEST(ApgScores, RisingScoreTracesMeanAndSpreadInShortestForm)
{
    tessarin::ConsoleCapture console;
    CalSPScore(-0.7, 45, 0);
    // Checked before the other calls, so any output from SP alone would show here.
    EXPECT_EQ(console.text(), "");
    CalRBVScore(-0.3, 45, 1);
    CalBVTScore(0.0, 25, 0);
    // The second and third arguments are what appear as mean and sdnn in the last line.
    GetPtgScore(1, 0.25, 1e-7);
    EXPECT_EQ(console.text(), "mean : -0.3, sdnn : 0.08\n"
                              "mean : 0.01, sdnn : 0.13\n"
                              "mean : 0.25, sdnn : 1e-07\n");
}

} // namespace
