// The engine's faster forms against plain references written from the definitions, bit for
// bit, on seeded random input with the awkward values (NaN, infinities, -0, the 32-bit
// limits, repeated values): the blocked filter, the filter of recorded samples, the median
// rule without a copy, the counted entropy, the integer-sample entry, the HRV analysis told
// where its beats are, the sampled tachogram and the reference tables built once.
#include "Bsp.h"
#include "Console.h"
#include "PtgDsp.h"
#include "PulseWaveGenerator.h"
#include "Refver21.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace tessarin::engine;
namespace support = tessarin::testing;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Comparing the raw 64 bits tells -0.0 from +0.0 and one NaN payload from another, which == on
// doubles cannot.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Which of two NaN operands a sum passes on depends on the order the compiler gives the
// operands of one addition, so where NaNs meet only "a NaN" is compared.
enum class NaNs { SameBits, AnyNaN };

void expectSameBits(const std::vector<double>& actual, const std::vector<double>& expected, NaNs nans = NaNs::SameBits)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Only with AnyNaN, and only when both sides are NaN, is the payload ignored; a NaN on one
        // side alone still fails.
        if (nans == NaNs::AnyNaN && std::isnan(actual[i]) && std::isnan(expected[i]))
            continue;
        ASSERT_EQ(bits(actual[i]), bits(expected[i])) << "entry " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

// The filter as its definition reads: every output from 0.0, all 31 terms in tap order.
std::vector<double> referenceFilter(const std::vector<double>& in)
{
    // Only the first 16 taps are stored because the filter is symmetric. tap(k) mirrors k above 15
    // onto 30 - k, e.g. tap(20) = h[10] = 0 and tap(30) = h[0].
    static constexpr double h[16] = {0,       0.0012,  0.0028, 0.0042, 0.0039, 0,      -0.0083, -0.0186,
                                     -0.0254, -0.0212, 0,      0.0396, 0.0919, 0.1451, 0.1849,  0.1997};
    const auto tap = [](int k) { return h[k <= 15 ? k : 30 - k]; };
    const int n = int(in.size());
    std::vector<double> out(n, 0.0);
    // Below 32 samples the input comes back unchanged, which also keeps the read of out[31] below
    // inside the vector.
    if (n < 32)
        return in;
    // Only centres with 15 samples on each side get a sum; for n = 46, j runs from 15 to 30.
    for (int j = 15; j <= n - 16; ++j) {
        double sum = 0.0;
        for (int k = 0; k <= 30; ++k)
            sum += in[j - 15 + k] * tap(k);
        out[j] = sum;
    }
    // The head 0..30 takes out[31] before the tail copy runs. For n from 32 to 46 no sum reaches
    // index 31, so the head gets the initial +0.0, and the tail copy then takes back its last
    // entries, e.g. 17..31 for n = 32.
    const double at31 = out[31];
    for (int j = 0; j <= 30; ++j)
        out[j] = at31;
    // The last 15 samples pass through unfiltered.
    for (int j = n - 15; j < n; ++j)
        out[j] = in[j];
    return out;
}

// With awkward set, each value is independently replaced: NaN, +inf and -inf at 1 in 100 each,
// -0.0 at 5 in 100 and +0.0 at 6 in 100.
std::vector<double> randomSignal(std::mt19937_64& random, int n, bool awkward)
{
    std::uniform_real_distribution<double> value(-40000, 40000);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<double> v(n);
    for (double& x : v) {
        x = value(random);
        if (awkward) {
            const int p = pick(random);
            if (p == 0)
                x = nan;
            else if (p == 1)
                x = inf;
            else if (p == 2)
                x = -inf;
            else if (p < 8)
                x = -0.0;
            else if (p < 14)
                x = 0.0;
        }
    }
    return v;
}

TEST(FastPathReference, BlockedFilterGivesEveryOutputOfTheDefinition)
{
    // A fixed seed makes a failing case reproduce on every run.
    std::mt19937_64 random(3);
    // The sizes straddle the reference's thresholds: below 32 the input is returned, from 32 to 46
    // the head stays zero, and from 47 out[31] is a real sum.
    for (int n : {0, 5, 31, 32, 33, 46, 47, 48, 55, 100, 513, 1800, 4501}) {
        for (bool awkward : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << n << (awkward ? " with NaN, infinities and zeros" : ""));
            const auto in = randomSignal(random, n, awkward);
            // out starts at 7.0 so that an entry the filter leaves unwritten differs from the
            // reference.
            std::vector<double> out(n, 7.0);
            CPtgDsp::Firfilter(in.data(), out.data(), n);
            // NaN inputs, and inf times a tap added to -inf times a tap, give NaNs whose payload
            // depends on operand order.
            expectSameBits(out, referenceFilter(in), NaNs::AnyNaN);
        }
    }
    // All zeros of either sign: the sums stay +0 as in the definition.
    const std::vector<double> zeros = {-0.0, 0.0, -0.0, -0.0, 0.0, -0.0, -0.0, -0.0, 0.0, -0.0, -0.0, -0.0, -0.0,
                                       -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, 0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0,
                                       -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0,
                                       -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0};
    // Every product here is ±0. Because +0.0 + -0.0 is +0.0, sums started from 0.0 end at +0. A
    // sum started from its first product could end at -0 and would differ in bits.
    std::vector<double> out(zeros.size());
    CPtgDsp::Firfilter(zeros.data(), out.data(), std::int32_t(zeros.size()));
    expectSameBits(out, referenceFilter(zeros));
}

TEST(FastPathReference, FilterOfRecordedSamplesIsTheFilterOfTheDecimatedDoubles)
{
    std::mt19937_64 random(5);
    // The full int32 range converts to double exactly, so both paths start from identical values.
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    for (int count : {1, 31, 32, 47, 600, 1023, 4500}) {
        SCOPED_TRACE(count);
        // Five recorded samples are taken per decimated output.
        std::vector<std::int32_t> samples(5 * std::size_t(count));
        for (auto& s : samples)
            s = any(random);
        std::vector<double> decimated(count), expected(count), actual(count);
        // The expected path converts every integer to double first, then decimates and filters.
        // FilterDecimated must reach the same bits straight from the integers.
        CPtgDsp::Downsampling(std::vector<double>(samples.begin(), samples.end()).data(), decimated.data(),
                              std::int32_t(samples.size()), count);
        CPtgDsp::Firfilter(decimated.data(), expected.data(), count);
        CPtgDsp::FilterDecimated(samples.data(), count, actual.data());
        expectSameBits(actual, expected);
    }
}

TEST(FastPathReference, MedianRuleWithoutACopyIsTheOneBubblePass)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> small(-3, 3);
    for (int round = 0; round < 2000; ++round) {
        // Lengths cycle through 1..40. In every fifth round, the drawn value 3 becomes NaN.
        const int len = 1 + round % 40;
        std::vector<double> values(len);
        for (double& v : values) {
            const int s = small(random);
            v = s == 3 && round % 5 == 0 ? nan : double(s);
        }
        std::vector<double> copy = values;
        // A single bubble pass only carries the largest value to the end, so copy[len/2] is not a
        // true median. {3,1,2} gives 1,2,3 and picks 2, but {2,1,0} gives 1,0,2 and picks 0.
        // Comparisons with NaN are false, so a NaN never swaps.
        for (int i = 1; i < len; ++i)
            if (copy[i - 1] > copy[i])
                std::swap(copy[i - 1], copy[i]);
        // Length 1 gives the value itself, length 2 the mean of both; longer inputs take the
        // middle entry after the pass.
        const double expected = len == 1 ? values[0] : len == 2 ? (values[0] + values[1]) / 2 : copy[len / 2];
        ASSERT_EQ(bits(CPtgDsp::Filter_Median1D_FreeIndex(values.data(), len)), bits(expected)) << "round " << round;
    }
}

// The entropy as its definition reads: every ordered pair, self-matches included.
double referenceApEn(const std::vector<std::int64_t>& x)
{
    const auto n = std::int64_t(x.size());
    double sum = 0;
    for (auto v : x)
        sum += double(v);
    const double mean = sum / double(n);
    double squares = 0;
    for (auto v : x)
        squares += (double(v) - mean) * (double(v) - mean);
    // r is 0.2 times the population standard deviation, with n in the divisor.
    const double r = 0.2 * std::sqrt(squares / double(n));
    const auto within = [r](std::int64_t a, std::int64_t b) { return double(std::llabs(a - b)) <= r; };
    std::int64_t c2 = 0, c3 = 0;
    // Every ordered pair counts, including i == j, so each i that has a next value matches itself.
    // c3 is counted only among pairs already matching on their first two values.
    for (std::int64_t i = 0; i <= n - 2; ++i)
        for (std::int64_t j = 0; j <= n - 2; ++j) {
            if (!within(x[i], x[j]) || !within(x[i + 1], x[j + 1]))
                continue;
            ++c2;
            if (i <= n - 3 && j <= n - 3 && within(x[i + 2], x[j + 2]))
                ++c3;
        }
    const double n1 = double(n - 1), n2 = double(n - 2);
    // The result is the log of (c2 / (n-1)^2) divided by (c3 / (n-2)^2).
    return std::log((double(c2) / (n1 * n1)) / (double(c3) / (n2 * n2)));
}

TEST(FastPathReference, CountedEntropyIsTheEntropyOfEveryPair)
{
    std::mt19937_64 random(11);
    struct Kind {
        const char* name;
        std::int64_t low, high, step;
    };
    // The last kind reaches ±2^45, far outside the others' ranges; differences up to 2^46 are
    // still exact in double.
    const Kind kinds[] = {
        {"10 ms grid", 700, 900, 10}, {"1 ms grid", 600, 1100, 1}, {"few values", 800, 820, 10},
        {"negative and positive", -3000, 3000, 1}, {"beyond the grid's values", -(std::int64_t(1) << 45), std::int64_t(1) << 45, 1},
    };
    for (const Kind& kind : kinds)
        for (int n : {0, 1, 2, 3, 4, 10, 57, 300}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", n " << n);
            // Values are drawn as multiples of step, e.g. 70..90 times 10 gives 700, 710, … 900.
            std::uniform_int_distribution<std::int64_t> value(kind.low / kind.step, kind.high / kind.step);
            std::vector<std::int64_t> x(n);
            for (auto& v : x)
                v = value(random) * kind.step;
            ASSERT_EQ(bits(CBsp::ApEn(x, n)), bits(referenceApEn(x)));
        }
    // With r = 0, all 49 x 49 two-value pairs and all 48 x 48 three-value pairs match. Both
    // fractions are 1, and the log is 0.
    const std::vector<std::int64_t> constant(50, 800); // r = 0: only equal values match
    EXPECT_EQ(bits(CBsp::ApEn(constant, 50)), bits(referenceApEn(constant)));
    // A seven-value cycle repeated six times gives 42 values full of exact repeats.
    std::vector<std::int64_t> repeated;
    for (int k = 0; k < 6; ++k)
        for (std::int64_t v : {800, 810, 790, 850, 800, 760, 820})
            repeated.push_back(v);
    EXPECT_EQ(bits(CBsp::ApEn(repeated, std::int64_t(repeated.size()))), bits(referenceApEn(repeated)));
}

void expectSameRecord(const _PTGRESULT& a, const _PTGRESULT& b)
{
    // Each array of the record is walked by index, and every double is compared by bits. ASSERT
    // stops at the first dPw or dAccpw mismatch.
    for (std::size_t i = 0; i < a.dPw.size(); ++i) {
        ASSERT_EQ(bits(a.dPw[i]), bits(b.dPw[i])) << i;
        ASSERT_EQ(bits(a.dAccpw[i]), bits(b.dAccpw[i])) << i;
    }
    EXPECT_EQ(a.nAgeHist, b.nAgeHist);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.DetailedType, b.DetailedType);
    EXPECT_EQ(a.Age, b.Age);
    EXPECT_EQ(a.atoe, b.atoe);
    EXPECT_EQ(a.npParaX, b.npParaX);
    for (auto [x, y] : {std::pair{a.PtgInde, b.PtgInde}, {a.bpa, b.bpa}, {a.cpa, b.cpa}, {a.dpa, b.dpa},
                        {a.epa, b.epa}, {a.dMeanHrt, b.dMeanHrt}})
        EXPECT_EQ(bits(x), bits(y));
    for (std::size_t i = 0; i < a.dtype.size(); ++i)
        EXPECT_EQ(bits(a.dtype[i]), bits(b.dtype[i]));
    for (std::size_t i = 0; i < a.dDetailedType.size(); ++i)
        EXPECT_EQ(bits(a.dDetailedType[i]), bits(b.dDetailedType[i]));
    for (std::size_t i = 0; i < a.dbpParaY.size(); ++i)
        EXPECT_EQ(bits(a.dbpParaY[i]), bits(b.dbpParaY[i]));
}

TEST(FastPathReference, EntryOfRecordedSamplesGivesTheRecordOfTheDoubleEntry)
{
    // The capture only keeps the engine's trace text off the test output.
    tessarin::ConsoleCapture quiet;
    std::mt19937_64 random(13);
    std::uniform_int_distribution<std::int32_t> noise(-3000, 3000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Lengths cycle through 22500, 90000 and 9001, and the rate rises from 55 to 130 beats a
        // minute.
        const std::size_t n = round % 3 == 0 ? 22500 : round % 3 == 1 ? 90000 : 9001;
        const auto wave = support::generatePulseWaveAtRate(55.0 + 15 * round, n).samples;
        std::vector<std::int32_t> samples;
        for (double v : wave)
            samples.push_back(std::int32_t(v) + (round >= 3 ? noise(random) : 0));
        const std::vector<double> asDoubles(samples.begin(), samples.end());
        std::vector<std::int32_t> fromIntegers(n), fromDoubles(n);
        CPtgDsp dsp; // one object for both: each analysis starts from its own reset
        const int attempt = 1 + round % 2;
        const _PTGRESULT a = dsp.APGAnalysis(samples.data(), std::int32_t(n), fromIntegers.data(), 2, attempt, round % 2, 2);
        // The positions are copied after the first call because the second call on the same object
        // writes them again.
        const auto writtenByIntegers = dsp.m_intervalPositions;
        const _PTGRESULT b = dsp.APGAnalysis(asDoubles.data(), std::int32_t(n), fromDoubles.data(), 2, attempt, round % 2, 2);
        expectSameRecord(a, b);
        EXPECT_EQ(fromIntegers, fromDoubles);
        EXPECT_EQ(writtenByIntegers, dsp.m_intervalPositions);
        // Every index with a non-zero output must be among the recorded positions; binary_search
        // assumes those positions ascend.
        for (std::size_t i = 0; i < n; ++i) {
            if (fromDoubles[i] != 0) {
                EXPECT_TRUE(std::binary_search(writtenByIntegers.begin(), writtenByIntegers.end(), std::int64_t(i))) << i;
            }
        }
    }
}

// Returns mostly zeros, with a non-zero entry every 150 to 650 samples. About 1 entry in 41 is a
// negative interval, 1 in 41 is 5000, and the rest lie in 300..1400.
std::vector<std::int64_t> randomBeatArray(std::mt19937_64& random, std::size_t n)
{
    std::uniform_int_distribution<std::int64_t> gap(150, 650), interval(300, 1400), odd(0, 40);
    std::vector<std::int64_t> beats(n, 0);
    // The first beat falls after a random gap, never at index 0.
    for (std::size_t i = std::size_t(gap(random)); i < n; i += std::size_t(gap(random))) {
        const auto o = odd(random);
        beats[i] = o == 0 ? -interval(random) : o == 1 ? 5000 : interval(random);
    }
    return beats;
}

TEST(FastPathReference, HrvAnalysisToldWhereItsBeatsAreGivesTheSameRecord)
{
    tessarin::ConsoleCapture quiet;
    std::mt19937_64 random(17);
    for (std::size_t n : {std::size_t(249), std::size_t(251), std::size_t(22500), std::size_t(90000), std::size_t(150000)}) {
        SCOPED_TRACE(n);
        auto plain = randomBeatArray(random, n);
        auto told = plain;
        std::vector<std::int64_t> positions;
        for (std::size_t i = 0; i < n; ++i)
            if (told[i] != 0)
                positions.push_back(std::int64_t(i));
        // One tachogram entry per 250 samples, e.g. 22500 gives 90. n = 249 and n = 251 give 0 and
        // 1 entries.
        const auto m = std::size_t(n / 250);
        std::vector<double> tachogramA(m), tachogramB(m), psdA(512), psdB(512);
        std::vector<std::int64_t> histogramA(1700), histogramB(1700);
        CBsp a, b;
        const _PARA pa = a.HrvAnalysis(plain, tachogramA, histogramA, psdA, std::int32_t(n), 2);
        // The second overload also receives the indices of the non-zero entries, collected in
        // ascending order.
        const _PARA pb = b.HrvAnalysis(told, positions, tachogramB, histogramB, psdB, std::int32_t(n), 2);
        for (auto [x, y] : {std::pair{pa.mhrt, pb.mhrt}, {pa.sdnn, pb.sdnn}, {pa.rmssd, pb.rmssd}, {pa.psi, pb.psi},
                            {pa.apen, pb.apen}, {pa.srd, pb.srd}, {pa.tsrd, pb.tsrd}, {pa.tp, pb.tp}, {pa.vlf, pb.vlf},
                            {pa.lf, pb.lf}, {pa.hf, pb.hf}, {pa.LFNorm, pb.LFNorm}, {pa.Ratio, pb.Ratio},
                            {pa.meanNN, pb.meanNN}, {pa.maxHrt, pb.maxHrt}, {pa.minHrt, pb.minHrt}})
            EXPECT_EQ(bits(x), bits(y)) << x << " vs " << y;
        EXPECT_EQ(pa.artifact, pb.artifact);
        // Whatever the analysis writes into its beat array must be written alike in both.
        EXPECT_EQ(plain, told);
        expectSameBits(tachogramA, tachogramB);
        expectSameBits(psdA, psdB);
        EXPECT_EQ(histogramA, histogramB);
    }
}

TEST(FastPathReference, SampledTachogramIsTheResampledInterpolation)
{
    tessarin::ConsoleCapture quiet;
    std::mt19937_64 random(19);
    for (std::size_t n : {std::size_t(250), std::size_t(1000), std::size_t(22500), std::size_t(150000)}) {
        SCOPED_TRACE(n);
        auto beats = randomBeatArray(random, n);
        // The reference: the correction, then the curve of every sample and its resampling.
        auto reference = beats;
        CBsp corrector;
        // The correction changes the copy in place before the interpolation reads it.
        corrector.RemoveArtifact(reference, std::int64_t(n));
        std::vector<double> curve(n, 0.0), expected(n / 250);
        corrector.Interpolation(reference, curve, std::int64_t(n));
        CBsp::Resampling(curve, std::int64_t(n), expected, std::int64_t(n / 250));

        std::vector<double> tachogram(n / 250), psd(512);
        std::vector<std::int64_t> histogram(1700);
        CBsp analysis;
        analysis.HrvAnalysis(beats, tachogram, histogram, psd, std::int32_t(n), 2);
        // The tachograms are compared only when the corrected array still holds a beat.
        if (CBsp::CountBeat(reference, std::int64_t(n)) > 0) {
            expectSameBits(tachogram, expected);
            EXPECT_EQ(beats, reference); // entry 0 overwritten alike
        }
    }
}

TEST(FastPathReference, HannWindowsComputedOnceAreTheWindowsOfTheDefinition)
{
    std::mt19937_64 random(23);
    // Powers of two from 32 to 4096, plus 100, which is not a power of two.
    for (std::int64_t N : {32, 64, 128, 256, 512, 1024, 2048, 4096, 100}) {
        SCOPED_TRACE(N);
        const auto series = randomSignal(random, int(N), false);
        std::vector<double> windowed = series, expected = series;
        double power = 0.0;
        for (std::int64_t i = 0; i < N; ++i) {
            // The expected window uses exactly this constant, so hanning has to match it bit for
            // bit rather than a more precise 2π.
            const double w = 0.5 * (1.0 - std::cos(6.283184 * double(i) / double(N)));
            expected[std::size_t(i)] *= w;
            power += w * w;
        }
        // hanning windows the series in place and returns the mean squared weight, power / N.
        EXPECT_EQ(bits(CBsp::hanning(windowed, N)), bits(power / double(N)));
        expectSameBits(windowed, expected);
    }
}

TEST(FastPathReference, ReferenceTablesBuiltOnceAreTheTablesOfAFreshObject)
{
    // One object switching population between operations, against fresh objects.
    Refver21 switching;
    // The types switch back and forth and include 7 and -1. switching never calls SetReference, so
    // its tables must follow from GetScoreSDNN under the type just set.
    for (int refType : {0, 1, 0, 7, -1, 0, 1}) {
        SCOPED_TRACE(refType);
        switching.setM_nRefType(refType);
        switching.GetScoreSDNN(40, 45, 0);
        Refver21 fresh;
        fresh.setM_nRefType(refType);
        fresh.SetReference();
        // All nine measures, both genders, kRefRows rows and five columns are compared by bits.
        for (RefMeasure measure : {RefMeasure::MeanHRT, RefMeasure::SDNN, RefMeasure::PSI, RefMeasure::MSI, RefMeasure::TP,
                                   RefMeasure::VLF, RefMeasure::LF, RefMeasure::HF, RefMeasure::LFNorm})
            for (int gender : {0, 1})
                for (std::size_t row = 0; row < std::size_t(kRefRows); ++row)
                    for (std::size_t t = 0; t < 5; ++t)
                        ASSERT_EQ(bits(switching.table(measure, gender)[row][t]), bits(fresh.table(measure, gender)[row][t]));
    }
    Refver21 unset;
    EXPECT_EQ(unset.table(RefMeasure::PSI, 0)[0][2], 0.0); // nothing before the first SetReference
}

} // namespace
