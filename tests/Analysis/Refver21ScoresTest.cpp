// Scores, their rounding, the balance score, the stress score and the total score. The
// expected values are worked out by hand from the score rules; thresholds that enter them
// are either written out (Asian man of 45: SDNN 13.3552, 25.2568, 33.4, 41.5432, 53.4448)
// or read from the object's own rows.
#include "RefRounding.h"
#include "Refver21.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tessarin::engine::RefMeasure;
using tessarin::engine::RefRow;
using tessarin::engine::Refver21;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kInt32MinOver10 = -2147483648.0 / 10;
constexpr double kInt32MinOver100 = -2147483648.0 / 100;

const RefRow& rowOf(const Refver21& ref, RefMeasure measure, int age, int gender)
{
    return ref.table(measure, gender)[static_cast<std::size_t>(age - 5)];
}

TEST(Refver21Rounding, WholeOneAndTwoDecimals)
{
    using namespace tessarin::engine;
    const struct {
        double (*round)(double);
        const char* name;
        double value, expected;
    } cases[] = {
        {roundToWhole, "whole", 35.5, 36},
        {roundToWhole, "whole", 35.49, 35},
        {roundToWhole, "whole", -2.5, -2},
        {roundToWhole, "whole", -2.51, -3},
        {roundToWhole, "whole", 3e9, 3e9}, // no int32 conversion on this path
        {roundToWhole, "whole", -kInf, -kInf},
        {roundToOneDecimal, "1 decimal", 6.9078, 6.9},
        {roundToOneDecimal, "1 decimal", 0.05, 0.1},
        {roundToOneDecimal, "1 decimal", 0.04, 0},
        {roundToOneDecimal, "1 decimal", 2.15, 2.2},
        {roundToOneDecimal, "1 decimal", -0.06, 0},     // truncation toward zero
        {roundToOneDecimal, "1 decimal", -0.16, -0.1},
        {roundToOneDecimal, "1 decimal", -1000, -999.9}, // −9999.5 truncates to −9999
        {roundToOneDecimal, "1 decimal", 3e8, kInt32MinOver10},
        {roundToOneDecimal, "1 decimal", kInf, kInt32MinOver10},
        {roundToOneDecimal, "1 decimal", kNaN, kInt32MinOver10},
        {roundToTwoDecimals, "2 decimals", 35.555, 35.56},
        {roundToTwoDecimals, "2 decimals", 1.005, 1}, // 1.005 × 100 is 100.4999… in binary
        {roundToTwoDecimals, "2 decimals", 74.126, 74.13},
        {roundToTwoDecimals, "2 decimals", 3e7, kInt32MinOver100},
        {roundToTwoDecimals, "2 decimals", kNaN, kInt32MinOver100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.round(c.value), c.expected) << c.name << " of " << c.value;
    EXPECT_TRUE(std::isnan(roundToWhole(kNaN)));
}

TEST(Refver21Scores, SdnnSegmentsOfAnAdultMan)
{
    // Age 45, male, Asian: L = 0 (w covers t0), U = 53.4448 + 16.2864 = 69.7312; whole numbers.
    const struct {
        double value, score;
    } cases[] = {
        {-3, 0},
        {0, 0},
        {6.7, 20 * 7 / 13.3552},
        {13.4, 19.468072},
        {14, 21.083552},
        {25.5, 40.912663},
        {41.5, 60.767628},
        {53.5, 80.681796},
        {69.4, 80 + 20 * 15.5552 / 16.2864}, // rounds to 69, just below U
        {69.6, 100}, // rounds to 70, past U
        {1e12, 100},
        {-kInf, 0},
    };
    Refver21 ref;
    for (const auto& c : cases)
        EXPECT_NEAR(ref.GetScoreSDNN(c.value, 45, 0), c.score, 1e-6) << c.value;
}

TEST(Refver21Scores, SdnnWidthCoversT0SoItsLowerEndIsZero)
{
    // Age 5, male: t0 = 33.9552 is wider than every gap (largest 16.2864), so w = 33.9552,
    // L = 0 and U = 108; two-decimal rounding below 21.
    Refver21 ref;
    EXPECT_NEAR(ref.GetScoreSDNN(17, 5, 0), 20 * 17 / 33.9552, 1e-9);
    EXPECT_NEAR(ref.GetScoreSDNN(100, 5, 0), 80 + 20 * (100 - 74.0448) / 33.9552, 1e-9);
    // Heart rate does not count t0: age 45, male, w = 20.6, L = 48.5 − 20.6 = 27.9.
    EXPECT_EQ(ref.GetScoreMeanHRT(27, 45, 0), 0);
    EXPECT_NEAR(ref.GetScoreMeanHRT(38, 45, 0), 20 * (38 - 27.9) / 20.6, 1e-9);
}

TEST(Refver21Scores, RoundingFollowsTheLimitedAgeAndTheChildFlag)
{
    Refver21 ref;
    ref.SetReference();
    const RefRow psi25 = rowOf(ref, RefMeasure::PSI, 25, 0);
    const RefRow psi15 = rowOf(ref, RefMeasure::PSI, 15, 0);
    EXPECT_NEAR(ref.GetScorePsi(35.5, 25, 0), 40 + 20 * (36 - psi25[1]) / (psi25[3] - psi25[1]), 1e-12);
    EXPECT_NEAR(ref.GetScorePsi(35.5, 15, 0), 40 + 20 * (35.5 - psi15[1]) / (psi15[3] - psi15[1]), 1e-12);

    // Heart rate, male: age 20 keeps two decimals (74.13 against 74.1 ± 10.3), age 21
    // rounds to 74 (against 73.6 ± 10.3); age 3 is judged as 5, so it rounds finely too.
    EXPECT_NEAR(ref.GetScoreMeanHRT(74.126, 20, 0), 50.029126, 1e-6);
    EXPECT_NEAR(ref.GetScoreMeanHRT(74.126, 21, 0), 50.388350, 1e-6);

    // TP of ln 1000 = 6.9078 at 40 scores as 6.9: 40 + 20 × (6.9 − 6.2464) / 0.9672.
    EXPECT_NEAR(ref.GetScoreTP(std::log(1000.0), 40, 0), 53.515302, 1e-6);

    ref.setM_nChild(1);
    EXPECT_NEAR(ref.GetScorePsi(35.5, 15, 0), 40 + 20 * (36 - psi15[1]) / (psi15[3] - psi15[1]), 1e-12);
    EXPECT_NEAR(ref.GetScoreMeanHRT(74.126, 20, 0), 49.902913, 1e-6);
}

using ScoreOperation = double (Refver21::*)(double, std::int32_t, std::int32_t);

TEST(Refver21Scores, EveryScoreRisesThroughItsSegmentBases)
{
    const struct {
        const char* name;
        ScoreOperation operation;
        RefMeasure measure;
    } ops[] = {
        {"GetScoreMeanHRT", &Refver21::GetScoreMeanHRT, RefMeasure::MeanHRT},
        {"GetScoreSDNN", &Refver21::GetScoreSDNN, RefMeasure::SDNN},
        {"GetScorePsi", &Refver21::GetScorePsi, RefMeasure::PSI},
        {"GetScoreRatio", &Refver21::GetScoreRatio, RefMeasure::MSI},
        {"GetScoreTP", &Refver21::GetScoreTP, RefMeasure::TP},
        {"GetScoreLF", &Refver21::GetScoreLF, RefMeasure::LF},
        {"GetScoreHF", &Refver21::GetScoreHF, RefMeasure::HF},
    };
    for (const auto& op : ops) {
        for (int refType : {0, 1}) {
            for (int gender : {0, 1}) {
                for (int age : {10, 45}) {
                    Refver21 ref;
                    ref.setM_nRefType(refType);
                    ref.SetReference();
                    const RefRow t = rowOf(ref, op.measure, age, gender);
                    // Midpoints of the normal band and of the high band, far below and above.
                    const double mid = (t[1] + t[3]) / 2;
                    const double score = (ref.*op.operation)(mid, age, gender);
                    EXPECT_GT(score, 40) << op.name << " " << refType << " " << gender << " " << age;
                    EXPECT_LT(score, 60) << op.name << " " << refType << " " << gender << " " << age;
                    EXPECT_EQ((ref.*op.operation)(-1e6, age, gender), 0) << op.name;
                    EXPECT_EQ((ref.*op.operation)(1e6, age, gender), 100) << op.name;
                    double previous = -1;
                    for (double x = t[0] - 1; x <= t[4] + 1; x += (t[4] - t[0]) / 50) {
                        const double s = (ref.*op.operation)(x, age, gender);
                        EXPECT_GE(s, previous) << op.name << " at " << x;
                        previous = s;
                    }
                }
            }
        }
    }
}

TEST(Refver21Scores, ValuesThatAreNotNumbersOrDoNotFit)
{
    Refver21 ref;
    // Whole-number rounding (age over 20: heart rate, SDNN, PSI) keeps NaN.
    EXPECT_TRUE(std::isnan(ref.GetScoreSDNN(kNaN, 45, 0)));
    EXPECT_TRUE(std::isnan(ref.GetScorePsi(kNaN, 45, 1)));
    EXPECT_TRUE(std::isnan(ref.GetScoreMeanHRT(kNaN, 45, 1)));
    // Decimal rounding turns NaN into −2147483648 / 10 or / 100: far below, score 0.
    EXPECT_EQ(ref.GetScoreSDNN(kNaN, 15, 0), 0);
    EXPECT_EQ(ref.GetScoreRatio(kNaN, 45, 0), 0);
    EXPECT_EQ(ref.GetScoreTP(kNaN, 45, 0), 0);
    // No LF or HF power: a ratio of −1000 and ln 0.
    EXPECT_EQ(ref.GetScoreRatio(-1000, 45, 0), 0);
    EXPECT_EQ(ref.GetScoreLF(std::log(0.0), 45, 0), 0);
    EXPECT_EQ(ref.GetScoreHF(std::log(0.0), 15, 1), 0);
    // A ratio whose tenfold value leaves the int32 range scores 0 although its band is 4.
    EXPECT_EQ(ref.GetScoreRatio(3e8, 45, 0), 0);
    EXPECT_EQ(ref.GetRatioState(3e8, 45, 0), 4);
}

// --- Balance score of the normalised LF ---

TEST(Refver21Balance, BothSidesOfTheCentreOfAnAdultMan)
{
    // Age 45, male, Asian: t0 21.3, t1 38.9, c 63.9, t3 73.9, t4 83.9; one decimal.
    const struct {
        double value, score;
    } cases[] = {
        {63.9, 0},     {63.86, 0},             // at the centre, or rounded up to it
        {63.94, 200},                          // above: high side, rounded down to the centre
        {51.4, 25},    {38.9, 50},  {30.1, 75}, {21.3, 100},
        {10.65, 124.882629},                   // rounds to 10.7
        {0, 150},      {-5, 150},   {kNaN, 150},
        {68.9, 225},   {73.9, 250}, {78.9, 275}, {83.9, 300},
        {91.95, 325.155280},                   // rounds to 92.0
        {100, 350},    {100.04, 350}, {100.06, 350}, {120, 350},
    };
    Refver21 ref;
    for (const auto& c : cases)
        EXPECT_NEAR(ref.GetScoreLFNorm(c.value, 45, 0), c.score, 1e-6) << c.value;
}

TEST(Refver21Balance, SideIsChosenOnTheUnroundedValue)
{
    // Western man of 24: c = 64.1 + 0.05 × 64.1 = 67.305, t1 = 54.1 + 0.05 × 54.1 = 56.805.
    Refver21 ref;
    ref.setM_nRefType(1);
    EXPECT_EQ(ref.GetScoreLFNorm(67.31, 24, 0), 200);        // above, rounds below the centre
    EXPECT_NEAR(ref.GetScoreLFNorm(67.30, 24, 0), 50 * 0.005 / 10.5, 1e-9); // below
    // Two decimals below 21: a value just above the centre scores a little above 200.
    ref.setM_nRefType(0);
    EXPECT_NEAR(ref.GetScoreLFNorm(63.21, 15, 0), 200 + 50 * 0.01 / 10, 1e-9);
    EXPECT_EQ(ref.GetScoreLFNorm(63.2, 15, 0), 0);
    // An infinite value is above the centre, but its rounded form is far below: 200.
    EXPECT_EQ(ref.GetScoreLFNorm(kInf, 45, 0), 200);
}

// --- Stress score and total score ---

TEST(Refver21Stress, ReferenceValuesZeroAsThePipelineSendsThem)
{
    Refver21 ref;
    const struct {
        double sdnn, psi, ratio;
        int gender;
        double score;
    } cases[] = {
        // q = −2.6667 + 2.5 + 1.25 = 1.0833; ((q + 0.63) × 10 / 2.66 + 50) / 0.9.
        {40, 150, 1.5, 0, 62.712336},
        // q = −2.6667 + 2.5 + 1.6667 = 1.5; (q × 10 / 2.73 + 50) / 0.9.
        {40, 150, 1.5, 1, 61.660562},
        {40, 150, 1.5, 2, 61.660562},
        {1000, 0, 0, 0, 20},
        {0, 1e4, 0, 1, 95},
    };
    for (const auto& c : cases)
        for (int age : {5, 45, 80})
            EXPECT_NEAR(ref.GetStressScore(c.sdnn, c.psi, c.ratio, age, c.gender), c.score, 1e-6)
                << c.sdnn << " " << c.psi << " " << c.ratio << " gender " << c.gender;
    EXPECT_EQ(ref.GetStressScore(1000, 0, 0, 45, 1), 20);
    EXPECT_EQ(ref.GetStressScore(0, 1e4, 0, 45, 0), 95);
    EXPECT_TRUE(std::isnan(ref.GetStressScore(kNaN, 150, 1.5, 45, 0)));
}

TEST(Refver21Stress, ReferenceValuesOfTheGender)
{
    Refver21 ref;
    ref.setM_dRefRange_SDNN_M(33.4);
    ref.setM_dRefRange_PSI_M(72.24);
    ref.setM_dRefRange_MSI_M(2.9);
    // q = 0: male (0.63 × 10 / 2.66 + 50) / 0.9, female (reference values still 0) differs.
    EXPECT_NEAR(ref.GetStressScore(33.4, 72.24, 2.9, 45, 0), 58.187135, 1e-6);
    ref.setM_dRefRange_SDNN_F(33.4);
    ref.setM_dRefRange_PSI_F(72.24);
    ref.setM_dRefRange_MSI_F(2.9);
    EXPECT_NEAR(ref.GetStressScore(33.4, 72.24, 2.9, 45, 1), 50 / 0.9, 1e-9);
}

TEST(Refver21Total, ComponentsAndFloor)
{
    Refver21 ref;
    const struct {
        double a, b, c, total;
    } cases[] = {
        {50, 40, 60, 748.0 / 15},  // 270 + 6 × 63 + 100
        {50, 40, 30, 723.0 / 15},  // c < 40 counts as 100 − c = 70
        {1.2, 100, 40, 162.0 / 15}, // ⌊1.5 + 0.5⌋ = 2
        {1.19, 100, 40, 156.0 / 15}, // ⌊1.4875 + 0.5⌋ = 1
        {0, 200, 100, 10},          // −30 is raised to 10
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ref.GetTotalScore(c.a, c.b, c.c), c.total, 1e-9) << c.a << " " << c.b << " " << c.c;
}

} // namespace
