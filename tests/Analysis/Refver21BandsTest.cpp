// Bands 0..4 against the thresholds of the object's own rows, and the heart-rate getters.
#include "CommaLocale.h"
#include "Console.h"
#include "Refver21.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tessarin::engine::RefMeasure;
using tessarin::engine::RefRow;
using tessarin::engine::Refver21;

using BandOperation = std::int32_t (Refver21::*)(double, std::int32_t, std::int32_t);

// Pairs a band getter with the measure whose rows hold its thresholds, so one loop can check every
// getter against the table it should read.
struct BandCase {
    const char* name;
    BandOperation operation;
    RefMeasure measure;
};

// Eight getters, each with its measure; GetRatioState is judged against the MSI rows.
constexpr BandCase kBandOperations[] = {
    {"GetHrtState", &Refver21::GetHrtState, RefMeasure::MeanHRT},
    {"GetSdnnState", &Refver21::GetSdnnState, RefMeasure::SDNN},
    {"GetPsiState", &Refver21::GetPsiState, RefMeasure::PSI},
    {"GetRatioState", &Refver21::GetRatioState, RefMeasure::MSI},
    {"GetTPState", &Refver21::GetTPState, RefMeasure::TP},
    {"GetLFState", &Refver21::GetLFState, RefMeasure::LF},
    {"GetHFState", &Refver21::GetHFState, RefMeasure::HF},
    {"GetLFNormState", &Refver21::GetLFNormState, RefMeasure::LFNorm},
};

// The first row of a table belongs to age 5, so age 45 reads index 40. Callers pass only ages from
// 5 up. The result refers into the object's own table and lives as long as the object.
const RefRow& rowOf(const Refver21& ref, RefMeasure measure, int age, int gender)
{
    return ref.table(measure, gender)[static_cast<std::size_t>(age - 5)];
}

// The neighbouring double one ulp away, so a threshold is tested at the last value of one band and
// the first of the next.
double below(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }
double above(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }

// The cases fix which side each edge falls on: t0 and t1 open the next band (a value equal to t0
// is band 1), while t3 and t4 stay in the lower band (t3 is still band 2 and t4 is band 3). NaN
// counts as band 4, like +∞.
TEST(Refver21Bands, EdgesOfEveryBandOperation)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int refType : {0, 1}) {
        for (const BandCase& op : kBandOperations) {
            for (int gender : {0, 1}) {
                for (int age : {5, 20, 45, 80}) {
                    // A fresh object for each combination, so no table built for another
                    // population can leak into the next check.
                    Refver21 ref;
                    ref.setM_nRefType(refType);
                    ref.SetReference();
                    const RefRow t = rowOf(ref, op.measure, age, gender);
                    const struct {
                        double value;
                        std::int32_t band;
                    } cases[] = {
                        {-inf, 0},         {below(t[0]), 0}, {t[0], 1}, {below(t[1]), 1},
                        {t[1], 2},         {t[2], 2},        {t[3], 2}, {above(t[3]), 3},
                        {t[4], 3},         {above(t[4]), 4}, {inf, 4},  {nan, 4},
                    };
                    // The getter is called through its member pointer with the age and gender
                    // whose row gave the thresholds.
                    for (const auto& c : cases)
                        EXPECT_EQ((ref.*op.operation)(c.value, age, gender), c.band)
                            << op.name << " refType " << refType << " age " << age << " gender "
                            << gender << " value " << c.value;
                }
            }
        }
    }
}

// Ages are limited to 5..80, and any gender other than 0 reads the female rows. For example, 2019
// is judged as 80 and −1 as female.
TEST(Refver21Bands, AgesAreJudgedWithinFiveToEightyAndOtherGendersAsFemale)
{
    Refver21 ref;
    ref.SetReference();
    const struct {
        int age, gender, rowAge, rowGender;
    } cases[] = {
        {3, 0, 5, 0},   {-40, 1, 5, 1}, {95, 0, 80, 0}, {2019, 1, 80, 1},
        {45, 2, 45, 1}, {45, -1, 45, 1},
    };
    for (const BandCase& op : kBandOperations) {
        for (const auto& c : cases) {
            // The thresholds come from the row the age and gender should be judged as; a getter
            // that used the raw age would miss these edges.
            const RefRow t = rowOf(ref, op.measure, c.rowAge, c.rowGender);
            EXPECT_EQ((ref.*op.operation)(below(t[0]), c.age, c.gender), 0) << op.name << c.age;
            EXPECT_EQ((ref.*op.operation)(t[0], c.age, c.gender), 1) << op.name << c.age;
            EXPECT_EQ((ref.*op.operation)(above(t[4]), c.age, c.gender), 4) << op.name << c.age;
        }
    }
}

// Tables are not built first: the getters build them themselves. −1000 is the ratio sent when
// there is no power, and ln 0 is −∞; both are band 0.
TEST(Refver21Bands, NoLfOrHfPowerIsVeryLow)
{
    Refver21 ref;
    EXPECT_EQ(ref.GetRatioState(-1000, 45, 0), 0);
    EXPECT_EQ(ref.GetLFState(std::log(0.0), 45, 1), 0);
}

// Only the population changes between the calls, with no SetReference. The answer still moves from
// band 4 to band 2, because each call rebuilds for the current population. The Asian t1 lies above
// the Western t4, but exactly on the Asian t1.
TEST(Refver21Bands, EachOperationRebuildsForTheCurrentPopulation)
{
    Refver21 ref;
    ref.SetReference();
    // A Western PSI row lies far below the Asian one (exponents shrink by 30 %).
    const double asianLow = rowOf(ref, RefMeasure::PSI, 45, 0)[1];
    ref.setM_nRefType(1);
    EXPECT_EQ(ref.GetPsiState(asianLow, 45, 0), 4);
    ref.setM_nRefType(0);
    EXPECT_EQ(ref.GetPsiState(asianLow, 45, 0), 2);
}

// The code is 10 × (LF band + 1) + HF band + 1. For example, lf[1] is band 2 and hf[4] is band 3,
// which gives 34. With gender 2, centre values give 11.
TEST(Refver21Bands, SympatheticParasympatheticCode)
{
    Refver21 ref;
    ref.SetReference();
    const RefRow lf = rowOf(ref, RefMeasure::LF, 45, 0);
    const RefRow hf = rowOf(ref, RefMeasure::HF, 45, 0);
    EXPECT_EQ(ref.GetSNSPNSState(below(lf[0]), below(hf[0]), 45, 0), 11);
    EXPECT_EQ(ref.GetSNSPNSState(lf[2], hf[3], 45, 0), 33);
    EXPECT_EQ(ref.GetSNSPNSState(lf[1], hf[4], 45, 0), 34);
    EXPECT_EQ(ref.GetSNSPNSState(above(lf[4]), above(hf[4]), 45, 0), 55);
    EXPECT_EQ(ref.GetSNSPNSState(lf[2], hf[2], 45, 2), 11);
}

// Before SetReference these getters return 0. They truncate toward zero: 48.5 gives 48. Age 95
// reads the 80 row (centre 69.0), and age 2 reads the 5 row. Gender 2 gets fixed values, with 115
// as the very high value below age 9.
TEST(Refver21Bands, HeartRateThresholdGettersTruncateAndTraceTheHighOnes)
{
    Refver21 ref;
    EXPECT_EQ(ref.GetHrtVeryLow(45, 0), 0) << "the getters do not build the tables";
    ref.SetReference();
    // Age 45, male: 69.1 ± 10.3 and ± 20.6 → 48.5, 58.8, 79.4, 89.7.
    // Age 5, female: 95 ± 10.28 and ± 20.56 → 74.44, 84.72, 105.28, 115.56.
    const struct {
        int age, gender;
        std::int32_t veryLow, low, high, veryHigh;
        const char* trace;
    } cases[] = {
        {45, 0, 48, 58, 79, 89, "state = 48.500000, 58.800000 , 79.400000 , 89.700000\n"},
        {95, 0, 48, 58, 79, 89, "state = 48.400000, 58.700000 , 79.300000 , 89.600000\n"},
        {5, 1, 74, 84, 105, 115, "state = 74.440000, 84.720000 , 105.280000 , 115.560000\n"},
        {2, 1, 74, 84, 105, 115, "state = 74.440000, 84.720000 , 105.280000 , 115.560000\n"},
        {45, 2, 50, 0, 0, 105, "state = 50.000000, 0.000000 , 0.000000 , 105.000000\n"},
        {8, 2, 50, 0, 0, 115, "state = 50.000000, 0.000000 , 0.000000 , 115.000000\n"},
    };
    for (const auto& c : cases) {
        // Captures only this case's output, since it is constructed anew in each pass.
        tessarin::ConsoleCapture console;
        EXPECT_EQ(ref.GetHrtVeryLow(c.age, c.gender), c.veryLow) << c.age;
        EXPECT_EQ(ref.GetHrtLow(c.age, c.gender), c.low) << c.age;
        // The two low getters print nothing.
        EXPECT_EQ(console.text(), "");
        EXPECT_EQ(ref.GetHrtHigh(c.age, c.gender), c.high) << c.age;
        EXPECT_EQ(ref.GetHrtVeryHigh(c.age, c.gender), c.veryHigh) << c.age;
        // Each high getter prints the same line of the four thresholds, so the line appears twice.
        EXPECT_EQ(console.text(), std::string(c.trace) + c.trace);
    }
}

TEST(Refver21Bands, TheHeartRateTraceKeepsItsPointWhenTheProcessNumbersAreGerman)
{
    // Switches the process numbers to a decimal comma; the trace must still print points.
    tessarin::testing::CommaLocale comma;
    // Stops here if no such locale is installed, with the message telling what is missing.
    ASSERT_TRUE(comma.active()) << tessarin::testing::CommaLocale::kMissing;
    Refver21 ref;
    ref.SetReference();
    tessarin::ConsoleCapture console;
    EXPECT_EQ(ref.GetHrtHigh(5, 1), 105);
    EXPECT_EQ(console.text(), "state = 74.440000, 84.720000 , 105.280000 , 115.560000\n");
}

} // namespace
