// Typing of one beat: the detailed-type rules as one table of hand-built amplitude sets, the
// class table, the largest-count rule and the age formulas.
#include "PtgDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tessarin::engine::CPtgDsp;

// NaN amplitudes make FindType return type 17, and a NaN index makes FindAge return 5.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(PtgFindType, EveryRuleOnItsOwnAmplitudes)
{
    // a, b, c, d, e; with b = -60: b/3 = -20, 2b/3 = -40.
    const struct {
        double amp[5];
        int expected;
        const char* rule;
    } cases[] = {
        {{10, -6, 1, 2, 4}, 1, "the text's example"},
        {{10, -6, 1, 2, 1.5}, 18, "e - d < 1 and e - c < 1"},
        {{-1, -60, 10, 10, 50}, 18, "a < 0"},
        {{100, 1, 10, 10, 50}, 18, "b > 0"},
        {{100, -60, -101, 10, 50}, 18, "|c| > a"},
        {{100, -60, 10, 10, -101}, 18, "|e| > a"},
        {{0, 0, 0, 0, 0}, 18, "all zero"},
        {{100, -60, 10, 10, 50}, 1, "c >= 0, d >= 0"},
        {{100, -60, 10, -10, 50}, 2, "c >= 0, b/3 < d < 0"},
        {{100, -60, 10, -30, 50}, 3, "c >= 0, 2b/3 < d <= b/3"},
        {{100, -60, -5, -10, 50}, 4, "G, b/3 < d < 0, c > b/3"},
        {{100, -60, -25, -35, 50}, 10, "G, both in (2b/3, b/3]"},
        {{100, -60, -10, -30, 50}, 6, "G, d in (2b/3, b/3], c > b/3"},
        {{100, -60, -15, -10, 50}, 5, "H, d > b/3, c > b/3"},
        {{100, -60, -30, -10, 50}, 7, "H, d > b/3, c in (2b/3, b/3]"},
        {{100, -60, -35, -25, 50}, 11, "H, both in (2b/3, b/3]"},
        {{100, -60, 10, -50, 50}, 20, "c >= 0, b < d <= 2b/3"},
        {{100, -60, 10, -80, 50}, 21, "c >= 0, d < b <= 2d/3"},
        {{100, -60, -10, -50, 50}, 22, "b/3 < c < 0, b <= d < 2b/3"},
        {{100, -60, -10, -80, 50}, 23, "c < 0, d < b <= 2d/3, c > d/3"},
        {{100, -60, -30, -50, 50}, 24, "c in (2b/3, b/3], b <= d < 2b/3"},
        {{100, -60, -40, -80, 50}, 25, "d < b <= 2d/3, c in (2d/3, d/3]"},
        {{100, -60, -50, -55, 50}, 26, "b < c < 2b/3, b <= d"},
        {{100, -60, -70, -90, 50}, 27, "d < c <= 2d/3, d < b <= 2d/3"},
        {{100, -60, 10, -150, 50}, 14, "c >= 0, d < b, b in (2d/3, d/3]"},
        {{100, -60, -30, -150, 50}, 14, "c < 0, d < b < 0, c > b, c and b > 2d/3"},
        {{100, -60, -70, -150, 50}, 15, "b and c in (2d/3, d/3]"},
        {{100, -40, -45, -150, 50}, 15, "b > d/3, d/3 < c < 0"},
        {{100, -40, -60, -150, 50}, 16, "b > d/3, c in (2d/3, d/3]"},
        {{200, -60, -120, -150, 50}, 16, "b in (2d/3, d/3], d < c <= 2d/3"},
        {{100, -60, -70, -30, 50}, 13, "otherwise with b <= d"},
        {{100, -10, -90, -20, 50}, 14, "otherwise with b > d"},
        {{nan, nan, nan, nan, nan}, 17, "not numbers"},
        {{100, nan, -10, -20, 50}, 17, "b not a number"},
    };
    // Each failure names its rule.
    for (const auto& c : cases)
        EXPECT_EQ(CPtgDsp::FindType(c.amp), c.expected) << c.rule;
}

// Class 7 collects detailed types 0, 8, 9, 12, 13 and 17 to 19 as well as anything outside 0 to
// 27.
TEST(PtgFindType, ClassOfEveryDetailedType)
{
    // Indexed by detailed type; types outside 0 to 27 fall in class 7, as the two checks after the
    // loop show.
    const int classes[28] = {7, 0, 0, 0, 1, 1, 2, 2, 7, 7, 3, 3, 7, 7, 5, 6, 6, 7, 7, 7, 3, 4, 3, 4, 3, 4, 3, 4};
    for (int type = 0; type <= 27; ++type)
        EXPECT_EQ(CPtgDsp::iFindType_Detail(type), classes[type]) << type;
    EXPECT_EQ(CPtgDsp::iFindType_Detail(28), 7);
    EXPECT_EQ(CPtgDsp::iFindType_Detail(-1), 7);
}

TEST(PtgFindType, AgingIndexIsZeroWithoutAnAWave)
{
    const double amp[5] = {10, -6, 1, 2, 4};
    EXPECT_DOUBLE_EQ(CPtgDsp::FindIndex(amp), (-6 - (1 + 2 + 4)) / 10.0);
    const double noA[5] = {0, -6, 1, 2, 4};
    // With a = 0 the index is 0 rather than a division by zero.
    EXPECT_EQ(CPtgDsp::FindIndex(noA), 0.0);
}

TEST(PtgLargestCount, LastIndexWinsTiesAndAllZeroGivesTheLast)
{
    std::int32_t counts[27] = {};
    // With all counts zero the class rule returns 6 and the detailed rule 24, the last index each
    // can choose.
    EXPECT_EQ(CPtgDsp::GetAPGTypeMax(counts), 6);
    EXPECT_EQ(CPtgDsp::GetAPGDetailedTypeMax(counts), 24);
    counts[1] = 3;
    counts[2] = 3;
    counts[7] = 9; // class 7 is never chosen
    // Classes 1 and 2 tie at 3 and the later one wins; the 9 of class 7 is passed over.
    EXPECT_EQ(CPtgDsp::GetAPGTypeMax(counts), 2);
    counts[25] = 50; // neither are detailed types 26 and 27
    counts[24] = 2;
    // The 50 at index 25 is passed over, so the 9 at index 7 beats the 2 at index 24.
    EXPECT_EQ(CPtgDsp::GetAPGDetailedTypeMax(counts), 7);
}

// Age from the aging index alone, by a formula that differs by gender.
TEST(PtgFindAge, SingleBeatRegressionByGender)
{
    CPtgDsp male, female;
    female.m_nGender = 1;
    const struct {
        double index;
        int maleAge, femaleAge;
    } cases[] = {{0, 63, 60}, {-0.5, 39, 37}, {0.4, 82, 79}, {10, 95, 95}, {-10, 5, 5}, {nan, 5, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(male.FindAge(c.index), c.maleAge) << c.index;
        EXPECT_EQ(female.FindAge(c.index), c.femaleAge) << c.index;
    }
    // Only a gender of 0 selects the male formula.
    female.m_nGender = 7; // any value but 0 is female
    EXPECT_EQ(female.FindAge(0.0), 60);
}

// Each class has its own formula per gender; at index 0 they range from 31 for class 0 to 74 or 75
// for class 4.
TEST(PtgFindAge, ClassRowsMapTheRegression)
{
    CPtgDsp male, female;
    female.m_nGender = 1;
    // Class, aging index, then the male and female ages (classes 6 and 9 use the last row).
    const struct {
        int typeClass;
        double index;
        int maleAge, femaleAge;
    } cases[] = {
        {0, 0, 31, 31},    {1, 0, 46, 47},    {2, 0, 58, 57},    {3, 0, 65, 65},    {4, 0, 74, 75},
        {5, 0, 68, 70},    {6, 0, 68, 70},    {9, 0, 68, 70},    {0, -0.5, 29, 28}, {1, -0.5, 41, 41},
        {2, -0.5, 50, 49}, {3, -0.5, 59, 60}, {4, -0.5, 60, 65}, {5, -0.5, 56, 62}, {0, 0.4, 34, 33},
        {1, 0.4, 50, 52},  {2, 0.4, 64, 63},  {3, 0.4, 70, 69},  {4, 0.4, 85, 84},  {5, 0.4, 77, 77},
        {4, 100, 95, 95},  {0, nan, 5, 5},
    };
    // Indexes far outside the usual range clamp to 95 and NaN gives 5, as in the single-beat
    // formula.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.typeClass << " index " << c.index);
        EXPECT_EQ(male.FindAge(c.typeClass, c.index), c.maleAge);
        EXPECT_EQ(female.FindAge(c.typeClass, c.index), c.femaleAge);
    }
}

} // namespace
