// Building the reference tables: centre values, row forms, the Western changes and the
// reference range handed to the HRV result screen and report.
#include "Refver21.h"
#include "Refver21Centres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tessarin::engine::kRefCentres;
using tessarin::engine::RefMeasure;
using tessarin::engine::RefRow;
using tessarin::engine::Refver21;
using tessarin::engine::_REFRANGE;

// All nine measures, including VLF, which has no band or score getter.
constexpr RefMeasure kAllMeasures[] = {RefMeasure::MeanHRT, RefMeasure::SDNN, RefMeasure::PSI,
                                       RefMeasure::MSI,     RefMeasure::TP,   RefMeasure::VLF,
                                       RefMeasure::LF,      RefMeasure::HF,   RefMeasure::LFNorm};

const RefRow& rowOf(const Refver21& ref, RefMeasure measure, int age, int gender)
{
    return ref.table(measure, gender)[static_cast<std::size_t>(age - 5)];
}

// Sets the population before SetReference, since the tables are built for the population current
// at that call. Returns by value, so each test owns its object.
Refver21 builtFor(int refType)
{
    Refver21 ref;
    ref.setM_nRefType(refType);
    ref.SetReference();
    return ref;
}

// A dropped, doubled, shifted or mistyped cell of the centre table changes one of these.
TEST(Refver21Centres, ColumnSumsAndAgeWeightedSumsMatchTheTable)
{
    // Holds the expected sum and age-weighted sum of each centre column. The age weighting catches
    // two swapped rows, which the plain sum misses.
    const struct {
        const char* column;
        double sum;
        double ageWeighted; // Σ age · value, the 80+ row counted as age 80
    } expected[] = {
        {"HRT M", 5523.6, 226901.7},    {"HRT F", 5627.9, 228813.6},    {"SDNN M", 2786.3, 100364.8},
        {"SDNN F", 2645.6, 97518.3},    {"lnPSI M", 319.25, 14340.23},  {"lnPSI F", 321.22, 14399.23},
        {"lnMSI M", 65.047, 2831.973},  {"lnMSI F", 42.729, 1816.813},  {"TP M", 501.26, 20240.90},
        {"TP F", 494.41, 20032.17},     {"VLF M", 438.00, 17777.59},    {"VLF F", 428.08, 17494.40},
        {"LF M", 400.70, 15565.00},     {"LF F", 381.57, 14870.64},     {"HF M", 367.27, 14233.84},
        {"HF F", 374.12, 14653.34},     {"LFN M", 4622.8, 197915.5},    {"LFN F", 3938.7, 165904.7},
    };
    // 76 rows: ages 5 to 79, then the 80+ row. The columns are measure by measure, male then
    // female, in the order of expected.
    ASSERT_EQ(kRefCentres.size(), 76u);
    for (std::size_t column = 0; column < std::size(expected); ++column) {
        double sum = 0;
        double ageWeighted = 0;
        for (std::size_t row = 0; row < kRefCentres.size(); ++row) {
            sum += kRefCentres[row][column];
            // Row index plus 5 is the age.
            ageWeighted += static_cast<double>(row + 5) * kRefCentres[row][column];
        }
        EXPECT_NEAR(sum, expected[column].sum, 1e-6) << expected[column].column;
        EXPECT_NEAR(ageWeighted, expected[column].ageWeighted, 1e-6) << expected[column].column;
    }
}

// Decimal values worked out by hand from the row forms.
TEST(Refver21Tables, KnownRowsToFourDecimals)
{
    const struct {
        int refType, age, gender;
        RefMeasure measure;
        RefRow row;
    } cases[] = {
        {0, 45, 0, RefMeasure::MeanHRT, {48.5, 58.8, 69.1, 79.4, 89.7}},
        {0, 45, 0, RefMeasure::SDNN, {13.3552, 25.2568, 33.4, 41.5432, 53.4448}},
        {0, 45, 0, RefMeasure::TP, {5.3396, 6.0464, 6.53, 7.0136, 7.7204}},
        {0, 45, 0, RefMeasure::PSI, {35.8735, 48.4242, 72.2404, 107.7701, 145.4744}},
        {0, 45, 0, RefMeasure::LFNorm, {21.3, 38.9, 63.9, 73.9, 83.9}},
        {0, 5, 1, RefMeasure::MSI, {0.5189, 0.9455, 1.4106, 2.1043, 3.8344}},
        {0, 5, 1, RefMeasure::LFNorm, {47.0 / 3, 94.0 / 3, 47, 57, 67}},
        {0, 5, 1, RefMeasure::MeanHRT, {74.44, 84.72, 95, 105.28, 115.56}},
        {1, 45, 0, RefMeasure::SDNN, {15.35848, 29.04532, 38.41, 47.77468, 61.46152}},
        {1, 45, 0, RefMeasure::LFNorm, {46.095, 56.595, 67.095, 77.595, 88.095}},
        {1, 45, 0, RefMeasure::PSI, {12.2558, 15.1197, 20.0054, 26.4697, 32.6551}},
        {1, 45, 1, RefMeasure::PSI, {8.4149, 10.0744, 12.8071, 16.281, 19.4919}},
        {1, 45, 0, RefMeasure::MSI, {1.0811, 2.2211, 3.5895, 5.8008, 11.9174}},
        {1, 45, 0, RefMeasure::MeanHRT, {48.5, 58.8, 69.1, 79.4, 89.7}},
    };
    // A tolerance of 5e-5 matches values given to four decimals.
    for (const auto& c : cases) {
        const Refver21 ref = builtFor(c.refType);
        const RefRow& row = rowOf(ref, c.measure, c.age, c.gender);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(row[i], c.row[i], 5e-5) << "refType " << c.refType << " age " << c.age
                                                << " gender " << c.gender << " measure "
                                                << static_cast<int>(c.measure) << " t" << i;
    }
}

// The rows as the text of the row forms computes them, bit for bit, from centres typed
// here again (not read from the generated table). A folded factor (v·1.15 for v + 0.15v)
// or a reordered sum moves some of these cells by an ulp.
struct TypedCentres {
    // Each array holds male then female. lnPsi and lnMsi are logarithms; their rows are
    // exponentiated.
    int age;
    double hrt[2], sdnn[2], lnPsi[2], lnMsi[2], tp[2], vlf[2], lf[2], hf[2], lfn[2];
};

// The first, one adult and the last row of the table.
constexpr TypedCentres kTypedCentres[] = {
    {5, {93, 95}, {54, 48.8}, {3.58, 3.51}, {0, 0.344}, {7.39, 7.33}, {6.53, 6.13}, {6.32, 6.23},
     {6.25, 6.06}, {47, 47}},
    {45, {69.1, 70.3}, {33.4, 32.2}, {4.28, 4.25}, {1.065, 0.519}, {6.53, 6.45}, {5.7, 5.64},
     {5.22, 4.91}, {4.65, 4.85}, {63.9, 50}},
    {80, {69, 68.7}, {23.3, 23.7}, {4.86, 4.89}, {0.693, 0.542}, {5.66, 5.59}, {4.99, 4.89},
     {3.93, 3.81}, {3.71, 3.71}, {59.6, 51}},
};

// Places thresholds at ±0.52 and ±1.28 spreads. For example, SDNN for a man of 45 is 33.4 − 1.28 ×
// 15.66 = 13.3552.
RefRow spread(double c, double s)
{
    return {c - 1.28 * s, c - 0.52 * s, c, c + 0.52 * s, c + 1.28 * s};
}

// Kept as v + f·v rather than v·(1 + f), because the rows are compared bit for bit. For example,
// 33.4 + 0.15 × 33.4 = 38.41.
RefRow plusShare(RefRow row, double f)
{
    for (double& v : row)
        v = v + f * v;
    return row;
}

// Exponentiates each log threshold of the PSI and MSI rows.
RefRow exps(double a, double b, double c, double d, double e)
{
    return {std::exp(a), std::exp(b), std::exp(c), std::exp(d), std::exp(e)};
}

// Recomputes every row of one typed age in the same order of operations as the row forms, for both
// genders. Then it compares with exact equality.
void expectRowsOf(const TypedCentres& t, bool west)
{
    const Refver21 ref = builtFor(west ? 1 : 0);
    for (int g = 0; g < 2; ++g) {
        const bool m = g == 0;
        // Heart rate uses one and two spreads, not 0.52 and 1.28: 69.1 ± 10.3 gives 58.8 and 79.4.
        const double hrtS = m ? 10.3 : 10.28;
        const double h = t.hrt[g];
        const double L = t.lnPsi[g];
        const double K = t.lnMsi[g];
        const double n = t.lfn[g];
        RefRow psi = exps(L - 0.7, L - 0.4, L, L + 0.4, L + 0.7);
        RefRow msi = exps(K - 1, K - 0.4, K, K + 0.4, K + 1);
        // The sum n/3 + n/3 is kept as written, for bit equality. For example, a man of 45 has
        // 63.9 / 3 = 21.3 and 42.6 − 3.7 = 38.9; a girl of 5 has 47/3 and 94/3.
        RefRow lfn = m ? RefRow{n / 3, (n / 3 + n / 3) - 3.7, n, n + 10, n + 20}
                       : RefRow{n / 3, n / 3 + n / 3, n, n + 10, n + 20};
        RefRow sdnn = spread(t.sdnn[g], m ? 15.66 : 15.02);
        RefRow tp = spread(t.tp[g], m ? 0.93 : 0.91);
        RefRow vlf = spread(t.vlf[g], m ? 1.04 : 1.01);
        RefRow lf = spread(t.lf[g], m ? 1.14 : 1.13);
        RefRow hf = spread(t.hf[g], m ? 1.16 : 1.2);
        // Western rows shrink PSI exponents by 30 % (men) or 40 % (women) and grow MSI exponents
        // by 20 % or 50 %. They rebuild LFNorm as n ± 10, n ± 20 raised by 5 % or 10 %. They raise
        // SDNN, TP, VLF and LF by their shares, and HF only for men. Heart rate stays unchanged.
        if (west) {
            const auto pw = [m](double x) { return m ? x - 0.3 * x : x - 0.4 * x; };
            const auto mw = [m](double x) { return m ? x + 0.2 * x : x + 0.5 * x; };
            psi = exps(pw(L - 0.7), pw(L - 0.4), pw(L), pw(L + 0.4), pw(L + 0.7));
            msi = exps(mw(K - 1), mw(K - 0.4), mw(K), mw(K + 0.4), mw(K + 1));
            // For example, a man of 45 has 63.9 − 20 = 43.9, and 43.9 + 0.05 × 43.9 = 46.095.
            lfn = plusShare({n - 20, n - 10, n, n + 10, n + 20}, m ? 0.05 : 0.1);
            sdnn = plusShare(sdnn, m ? 0.15 : 0.2);
            tp = plusShare(tp, m ? 0.05 : 0.1);
            vlf = plusShare(vlf, m ? 0.03 : 0.06);
            lf = plusShare(lf, m ? 0.1 : 0.2);
            if (m)
                hf = plusShare(hf, 0.05);
        }
        const RefRow hrt{h - 2 * hrtS, h - hrtS, h, h + hrtS, h + 2 * hrtS};
        const struct {
            RefMeasure measure;
            RefRow row;
        } expected[] = {
            {RefMeasure::MeanHRT, hrt}, {RefMeasure::SDNN, sdnn}, {RefMeasure::PSI, psi},
            {RefMeasure::MSI, msi},     {RefMeasure::TP, tp},     {RefMeasure::VLF, vlf},
            {RefMeasure::LF, lf},       {RefMeasure::HF, hf},     {RefMeasure::LFNorm, lfn},
        };
        for (const auto& e : expected) {
            const RefRow& row = rowOf(ref, e.measure, t.age, g);
            // Exact comparison: an ulp of difference fails the cell.
            for (std::size_t i = 0; i < 5; ++i)
                EXPECT_EQ(row[i], e.row[i]) << (west ? "Western" : "Asian") << " age " << t.age
                                            << " gender " << g << " measure "
                                            << static_cast<int>(e.measure) << " t" << i;
        }
    }
}

TEST(Refver21Tables, ChildAdultAndEightyPlusRowsBitForBit)
{
    for (const auto& t : kTypedCentres) {
        expectRowsOf(t, false);
        expectRowsOf(t, true);
    }
}

// Any refType but 0 builds the same tables as 1.
TEST(Refver21Tables, EveryRefTypeOtherThanZeroIsWestern)
{
    const Refver21 west = builtFor(1);
    for (int refType : {2, -1, 7}) {
        const Refver21 other = builtFor(refType);
        for (RefMeasure m : kAllMeasures)
            for (int g : {0, 1})
                EXPECT_EQ(other.table(m, g), west.table(m, g)) << refType;
    }
}

// Ages 81 to 124 reuse the 80+ row. Ages 79 and 80 must differ in at least five measure-gender
// rows, so the last row is not a copy of 79.
TEST(Refver21Tables, AgesFromEightyShareOneRowAndSeventyNineDiffers)
{
    const Refver21 ref = builtFor(0);
    int differing = 0;
    for (RefMeasure m : kAllMeasures) {
        for (int g : {0, 1}) {
            for (int age = 81; age <= 124; ++age)
                EXPECT_EQ(rowOf(ref, m, age, g), rowOf(ref, m, 80, g)) << age;
            differing += rowOf(ref, m, 79, g) != rowOf(ref, m, 80, g);
        }
    }
    EXPECT_GE(differing, 5);
}

// Rebuilding after a population switch replaces every table, with no Western share left over.
TEST(Refver21Tables, SetReferenceRebuildsForTheCurrentPopulation)
{
    Refver21 ref = builtFor(1);
    ref.setM_nRefType(0);
    ref.SetReference();
    const Refver21 asian = builtFor(0);
    for (RefMeasure m : kAllMeasures)
        for (int g : {0, 1})
            EXPECT_EQ(ref.table(m, g), asian.table(m, g));
}

// Compares addresses: gender 2 and −1 return the very object of gender 1, not an equal copy.
TEST(Refver21Tables, GenderOtherThanZeroReadsTheFemaleTables)
{
    const Refver21 ref = builtFor(0);
    for (RefMeasure m : kAllMeasures) {
        EXPECT_EQ(&ref.table(m, 2), &ref.table(m, 1));
        EXPECT_EQ(&ref.table(m, -1), &ref.table(m, 1));
        EXPECT_NE(&ref.table(m, 0), &ref.table(m, 1));
    }
}

// --- Reference range, as the HRV result screen and report use it ---

void expectRange(const _REFRANGE& r, const double (&expected)[10], double tolerance)
{
    // Upper then lower for each measure, in the order of expected.
    const double actual[10] = {r.TpUpper, r.TpLower, r.VlfUpper,   r.VlfLower,   r.LfUpper,
                               r.LfLower, r.HfUpper, r.HfLower, r.LFNormUpper, r.LFNormLower};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "field " << i;
}

// Upper is t3 and lower is t1 of the female row at 30. For TP, 6.92 ± 0.52 × 0.91 gives 7.3932 and
// 6.4468. For LFNorm, t3 = n + 10 = 64.2, so t1 = 2n/3 = 108.4/3.
TEST(Refver21RefRange, UpperIsT3AndLowerIsT1InFieldOrder)
{
    const Refver21 ref = builtFor(0);
    const _REFRANGE r = ref.GetRefRange(30, 1);
    EXPECT_EQ(r.TpUpper, 6.92 + 0.52 * 0.91);
    EXPECT_EQ(r.TpLower, 6.92 - 0.52 * 0.91);
    expectRange(r, {7.3932, 6.4468, 6.4852, 5.4348, 6.1376, 4.9624, 6.034, 4.786, 64.2, 108.4 / 3},
                1e-9);
}

TEST(Refver21RefRange, WesternRangeOfAManOfFortyFive)
{
    const Refver21 ref = builtFor(1);
    // TP 6.53 ± 0.4836, VLF 5.7 ± 0.5408, LF 5.22 ± 0.5928, HF 4.65 ± 0.6032, each raised by
    // its share; LFNorm 73.9 and 53.9 raised by 5 %.
    expectRange(ref.GetRefRange(45, 0),
                {7.0136 * 1.05, 6.0464 * 1.05, 6.2408 * 1.03, 5.1592 * 1.03, 5.8128 * 1.1,
                 4.6272 * 1.1, 5.2532 * 1.05, 4.0468 * 1.05, 73.9 * 1.05, 53.9 * 1.05},
                1e-9);
}

// GetRefRange does not build tables; unbuilt tables read as zero.
TEST(Refver21RefRange, BeforeSetReferenceEveryBoundIsZero)
{
    const Refver21 ref;
    expectRange(ref.GetRefRange(45, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
}

// Ages below 5 read the first row and ages above 124 the last; gender 2 reads the female rows.
TEST(Refver21RefRange, AgesOutsideTheTableTakeTheNearestRow)
{
    const Refver21 ref = builtFor(0);
    const _REFRANGE first = ref.GetRefRange(5, 1);
    const _REFRANGE last = ref.GetRefRange(124, 1);
    // The references point at first and last, which outlive the loop.
    const struct {
        int age;
        const _REFRANGE& expected;
    } cases[] = {
        {4, first},   {0, first},    {-1, first},   {std::numeric_limits<int>::min(), first},
        {125, last},  {2019, last},  {std::numeric_limits<int>::max(), last},
    };
    for (const auto& c : cases) {
        const _REFRANGE r = ref.GetRefRange(c.age, 2);
        EXPECT_EQ(r.TpUpper, c.expected.TpUpper) << c.age;
        EXPECT_EQ(r.HfLower, c.expected.HfLower) << c.age;
        EXPECT_EQ(r.LFNormLower, c.expected.LFNormLower) << c.age;
    }
    // Ages 80..124 share a row, so limiting to 124 answers as age 80 does.
    EXPECT_EQ(last.TpUpper, ref.GetRefRange(80, 1).TpUpper);
}

// --- Operations the system does not send ---

TEST(Refver21Unsent, AverageValueCopiesTheCentresOfTheGender)
{
    // Without SetReference, this copies the centres of one gender into that gender's reference
    // fields, as PSI and MSI centres exponentiated. The other gender's fields keep their values.
    Refver21 ref;
    ref.GetAverageValue(45, 0);
    EXPECT_EQ(ref.getM_dRefRange_SDNN_M(), 33.4);
    EXPECT_EQ(ref.getM_dRefRange_PSI_M(), std::exp(4.28));
    EXPECT_EQ(ref.getM_dRefRange_MSI_M(), std::exp(1.065));
    EXPECT_EQ(ref.getM_dRefRange_LFNORM_M(), 63.9);
    EXPECT_EQ(ref.getM_dRefRange_SDNN_F(), 0);

    // Age 95 is judged as 80: female SDNN 23.7, LFNorm 51.
    ref.GetAverageValue(95, 1); // judged as 80+
    EXPECT_EQ(ref.getM_dRefRange_SDNN_F(), 23.7);
    EXPECT_EQ(ref.getM_dRefRange_LFNORM_F(), 51);

    // Gender 2 overwrites neither pair here: the female value at 5 would be 48.8.
    ref.GetAverageValue(5, 2);
    EXPECT_EQ(ref.getM_dRefRange_SDNN_F(), 23.7);
    EXPECT_EQ(ref.getM_dRefRange_SDNN_M(), 33.4);
}

// Selectors 0 to 5 give a low end, t0, t1, t3, t4 and a high end; 6 gives 0. Adults keep the fixed
// ends 50 and 110.
TEST(Refver21Unsent, RangeValueMeanHrtBySelector)
{
    Refver21 ref;
    // Age 45, male: 69.1 ± 10.3 and ± 20.6; adults keep the ends 50 and 110.
    const double adult[] = {50, 69.1 - 20.6, 69.1 - 10.3, 69.1 + 10.3, 69.1 + 20.6, 110, 0};
    for (int selector = 0; selector <= 6; ++selector)
        EXPECT_NEAR(ref.GetRangeValueMeanHRT(45, 0, selector), adult[selector], 1e-9) << selector;
    // Age 10, female: 91 ± 10.28 and ± 20.56; w = t3 − t1 = 20.56, ends 49.88 and 132.12.
    const double child[] = {49.88, 70.44, 80.72, 101.28, 111.56, 132.12};
    // For a child, the ends lie one w = t3 − t1 beyond t0 and t4: 70.44 − 20.56 = 49.88 and 111.56
    // + 20.56 = 132.12.
    for (int selector = 0; selector <= 5; ++selector)
        EXPECT_NEAR(ref.GetRangeValueMeanHRT(10, 1, selector), child[selector], 1e-9) << selector;
    // The child flag keeps the adult ends.
    ref.setM_nChild(1);
    // With the child flag set, even age 10 gets the adult end 50.
    EXPECT_EQ(ref.GetRangeValueMeanHRT(10, 1, 0), 50);
    EXPECT_EQ(ref.GetRangeValueMeanHRT(10, 1, 5), 110);
    // Another gender: (50, 0, –, 0, 105), 115 below age 9.
    EXPECT_EQ(ref.GetRangeValueMeanHRT(45, 2, 1), 50);
    EXPECT_EQ(ref.GetRangeValueMeanHRT(45, 2, 2), 0);
    EXPECT_EQ(ref.GetRangeValueMeanHRT(45, 2, 4), 105);
    EXPECT_EQ(ref.GetRangeValueMeanHRT(8, 2, 4), 115);
}

// GetStatus both stores the flag and builds the tables, so a row is readable without SetReference.
TEST(Refver21Unsent, GetStatusSetsTheChildFlagAndBuildsTheTables)
{
    Refver21 ref;
    ref.GetStatus(1);
    EXPECT_EQ(ref.getM_nChild(), 1);
    EXPECT_NEAR(rowOf(ref, RefMeasure::SDNN, 45, 0)[0], 13.3552, 1e-9);
}

} // namespace
