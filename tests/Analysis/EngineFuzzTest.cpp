// Seeded random input for every entry and helper of the engine: values that are not numbers,
// infinities, the 32-bit limits, lengths of 0, 1, odd ones and ones beside each limit the
// code tests. Each call keeps to its documented array sizes; under the sanitizers of the test
// command any read or write outside them, any undefined conversion or overflow ends the run.
// The results must only be of the documented kinds (a band 0..4, a clamped score, ...).
// TESSARIN_FUZZ_SEED=<n> replays another seed; the rounds are fixed, so a run takes a few
// seconds.
#include "ApgScores.h"
#include "Bsp.h"
#include "Console.h"
#include "EngineNumbers.h"
#include "PtgDsp.h"
#include "PtgWaveSearch.h"
#include "PulseWaveGenerator.h"
#include "Refver21.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessarin::engine;
namespace support = tessarin::testing;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

std::uint64_t fuzzSeed()
{
    const char* text = std::getenv("TESSARIN_FUZZ_SEED");
    // An unset or empty variable selects the built-in seed; text that strtoull cannot parse
    // becomes 0.
    return text && *text ? std::strtoull(text, nullptr, 10) : 20240305;
}

// The seeded source of awkward inputs.
class Awkward {
public:
    // Multiplying the salt before the XOR gives each test its own stream from the same seed, so
    // one test's draws never shift another's.
    explicit Awkward(std::uint64_t salt) : m_random(fuzzSeed() ^ (salt * 0x9e3779b97f4a7c15ULL)) {}

    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    std::int64_t uniform(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(m_random);
    }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    double special()
    {
        static constexpr double values[] = {
            nan, inf, -inf, 0.0, -0.0, 1.0, -1.0, std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
            double(int32Max), double(int32Min), 2147483648.0, -2147483649.0, 1e300, -1e-300, 0.5,
        };
        // uniform is inclusive at both ends, hence size − 1 as the last index.
        return values[uniform(0, std::size(values) - 1)];
    }
    // Three draws in ten are a special value, the rest uniform in −100000..100000.
    double value() { return chance(0.3) ? special() : real(-1e5, 1e5); }

    std::int32_t integer()
    {
        static constexpr std::int32_t values[] = {int32Min, int32Min + 1, -1, 0, 1, 2, 3, 5, 7, 27, 28, int32Max - 1, int32Max};
        // Half the draws come from the 32-bit limits and small edge values, half from −200..200.
        return chance(0.5) ? values[uniform(0, std::size(values) - 1)] : std::int32_t(uniform(-200, 200));
    }

    // Lengths: tiny, odd, beside the limits of the helpers (31 filter taps, 9000 samples of
    // an analysis, 250 samples of a tachogram point) and ordinary ones.
    std::int64_t length(std::int64_t most)
    {
        static constexpr std::int64_t edges[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 31, 32, 33, 249, 250, 251, 8999, 9000, 9001};
        // Half the lengths are edge values, half uniform up to most; setting the low bit turns
        // e.g. 250 into 251 and 0 into 1.
        std::int64_t n = chance(0.5) ? edges[uniform(0, std::size(edges) - 1)] : uniform(0, most);
        if (chance(0.3))
            n |= 1;
        // Clamping after the odd step keeps the length within most, though it can make it even
        // again (31 with most 12 gives 12).
        return std::min(n, most);
    }

    std::vector<double> values(std::int64_t n)
    {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (double& x : v)
            x = value();
        return v;
    }

    // A pulse-like recording with some damage, random values or a constant.
    std::vector<double> samples(std::int64_t n)
    {
        const auto count = static_cast<std::size_t>(n);
        switch (uniform(0, 3)) {
        case 0: {
            auto wave = support::generatePulseWaveAtRate(double(uniform(40, 180)), count).samples;
            // Up to five runs of 1..3000 samples are overwritten with one special value; each
            // run's end is clamped to count.
            for (int k = int(uniform(0, 5)); k > 0 && !wave.empty(); --k) {
                const auto at = std::size_t(uniform(0, n - 1));
                const auto end = std::min(count, at + std::size_t(uniform(1, 3000)));
                const double fill = special();
                std::fill(wave.begin() + std::ptrdiff_t(at), wave.begin() + std::ptrdiff_t(end), fill);
            }
            return wave;
        }
        case 1:
            return values(n);
        case 2:
            return std::vector<double>(count, chance(0.5) ? special() : real(-1e5, 1e5));
        default: {
            std::vector<double> v(count);
            for (std::size_t i = 0; i < count; ++i)
                v[i] = (i / 100) % 2 ? double(int32Max) : double(int32Min); // a square wave at the limits
            return v;
        }
        }
    }

    // A beat array as the pipeline builds it, but with any 32-bit interval values.
    std::vector<std::int64_t> beats(std::int64_t n)
    {
        std::vector<std::int64_t> b(static_cast<std::size_t>(n), 0);
        // Beats sit at a regular spacing of 1..600 samples, with one step in ten jittered to
        // 1..2·spacing, after a random start offset; all other entries stay 0.
        const std::int64_t spacing = uniform(1, 600);
        for (std::int64_t i = uniform(0, spacing); i < n; i += chance(0.9) ? spacing : uniform(1, 2 * spacing)) {
            // Eight beats in ten carry an interval of 214..3000 ms; the rest carry limit values or
            // −5000..5000.
            if (chance(0.8))
                b[std::size_t(i)] = uniform(214, 3000);
            else
                b[std::size_t(i)] = chance(0.5) ? integer() : uniform(-5000, 5000);
        }
        return b;
    }

private:
    std::mt19937_64 m_random;
};

bool isBand(std::int32_t v) { return v >= 0 && v <= 4; }

TEST(EngineFuzz, ApgAnalysisEntriesTakeAnyInput)
{
    Awkward input(1);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 50; ++round) {
        // Three rounds in ten use edge lengths up to 9001; the rest use 9000..30000 samples.
        const std::int64_t n = input.chance(0.3) ? input.length(9001) : input.uniform(9000, 30000);
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round << " n " << n);
        const auto samples = input.samples(n);
        std::vector<std::int32_t> intervals(std::size_t(n), 0);
        // Each parameter mostly takes a typical value (type 2, attempt 1 or 2, gender 0 or 1,
        // decimation 2) and otherwise any awkward integer.
        const std::int32_t type = input.chance(0.8) ? 2 : input.integer();
        const std::int32_t attempt = input.chance(0.8) ? std::int32_t(input.uniform(1, 2)) : input.integer();
        const std::int32_t gender = input.chance(0.6) ? std::int32_t(input.uniform(0, 1)) : input.integer();
        const std::int32_t decimation = input.chance(0.8) ? 2 : input.integer();
        CPtgDsp dsp;
        const auto nArg = std::int32_t(n);
        // Whatever the input, the result type must stay within −1..6, every written interval must
        // be non-negative, and the downsampled beat buffer must be left empty.
        const _PTGRESULT r = dsp.APGAnalysis(samples.data(), nArg, intervals.data(), type, attempt, gender, decimation);
        EXPECT_GE(r.type, -1);
        EXPECT_LE(r.type, 6);
        for (std::int32_t v : intervals)
            EXPECT_GE(v, 0);
        EXPECT_TRUE(dsp.m_pPwDataDown.empty());
        // The entry of recorded samples, on the same values as integers.
        std::vector<std::int32_t> recorded;
        for (double v : samples)
            recorded.push_back(toInt32(v));
        std::fill(intervals.begin(), intervals.end(), 0);
        dsp.APGAnalysis(recorded.data(), nArg, intervals.data(), type, attempt, gender, decimation);
        for (std::int64_t at : dsp.m_intervalPositions) {
            EXPECT_GE(at, 0);
            EXPECT_LT(at, n);
        }
        std::fill(intervals.begin(), intervals.end(), 0);
        // The two older entries are only run; the check is that they finish without a sanitizer
        // fault, with type forced to 1 in half the 2013 calls.
        dsp.APGAnalysis_20160201(samples.data(), nArg, intervals.data(), type, attempt);
        dsp.APGAnalysis_20130411(samples.data(), nArg, intervals.data(), input.chance(0.5) ? 1 : type, attempt);
    }
}

TEST(EngineFuzz, ApgSignalHelpersKeepToTheirLengths)
{
    Awkward input(2);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 400; ++round) {
        const std::int64_t n = input.length(2000);
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round << " n " << n);
        const auto in = input.values(n);
        const auto nArg = std::int32_t(n);
        std::vector<double> out(std::size_t(n), -7.0);

        // Downsampling is expected to succeed exactly when the output length is n / 5 and to
        // refuse any other length.
        const std::int32_t m = input.chance(0.5) ? nArg / 5 : std::int32_t(input.uniform(0, n));
        std::vector<double> decimated(static_cast<std::size_t>(m));
        EXPECT_EQ(CPtgDsp::Downsampling(in.data(), decimated.data(), nArg, m), m == nArg / 5);
        CPtgDsp::Firfilter(in.data(), out.data(), nArg);
        // FilterDecimated is given 5·n recorded integers for its n outputs.
        std::vector<std::int32_t> recorded(std::size_t(5 * n));
        for (auto& v : recorded)
            v = input.integer();
        CPtgDsp::FilterDecimated(recorded.data(), nArg, out.data());
        // The window may be 11 or anything in −3..80, including zero and negative widths.
        CPtgDsp::Smoothing(in.data(), out.data(), nArg, input.chance(0.5) ? 11 : std::int32_t(input.uniform(-3, 80)));
        auto inPlace = in;
        // Input and output share one buffer here, so the smoothing must cope with overwriting
        // values it still reads.
        CPtgDsp::Smoothing(inPlace.data(), inPlace.data(), nArg, std::int32_t(input.uniform(-3, 80)));
        CPtgDsp::Diff(in.data(), out.data(), nArg);
        const std::int64_t offset = input.uniform(0, n);
        // offset + length always equals n, so the slice ends at the input's end and may be empty.
        CPtgDsp::CutOff(in.data(), out.data(), std::int32_t(offset), std::int32_t(n - offset));
        const std::int32_t len = std::int32_t(std::min<std::int64_t>(n, input.uniform(0, 9)));
        // Medians are taken over 0..9 samples; no samples must give NaN.
        const double median = CPtgDsp::Filter_Median1D_FreeIndex(in.data(), len);
        if (len == 0) {
            EXPECT_TRUE(std::isnan(median));
        }

        std::vector<double> apg(std::size_t(n), 0.0);
        CPtgDsp dsp;
        dsp.APGPreprocessing_2013(in.data(), nArg, apg.data(), 0, input.chance(0.5) ? 5 : input.integer(),
                                  input.integer());
        CPtgDsp::ThresholdOfThreeWindows(apg);
        CPtgDsp::ThresholdOfFirstHalf(apg);

        // Zero to three records are initialised with an arbitrary integer, so an empty array is
        // passed as a valid call.
        std::vector<_PWDATA> records(std::size_t(input.uniform(0, 3)));
        CPtgDsp::InitPwData(records.data(), input.integer(), std::int32_t(records.size()));
    }
}

TEST(EngineFuzz, WaveSearchAndTypingReturnPositionsInsideTheSegment)
{
    Awkward input(3);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round);
        const auto work = input.values(input.length(70));
        const auto pulse = input.values(input.length(120));
        // Width is mostly 22..60 with the segment two samples longer; the overflow guard keeps
        // width + 2 from exceeding the 32-bit maximum.
        const std::int32_t width = input.chance(0.7) ? std::int32_t(input.uniform(22, 60)) : input.integer();
        const std::int32_t length = input.chance(0.7) && width < int32Max - 2 ? width + 2 : input.integer();
        const PtgWaves w = FindWaves(work, length, pulse, width);
        for (std::int32_t position : {w.B, w.c, w.d, w.e}) {
            EXPECT_GE(position, 0);
            // Positions must lie inside the shorter of the given length and the work array; when
            // that is zero or negative, 0 is the only accepted position.
            EXPECT_LT(position, std::max<std::int64_t>(std::min<std::int64_t>(length, work.size()), 1));
        }

        double amplitudes[5];
        for (double& a : amplitudes)
            a = input.value();
        CPtgDsp::FindIndex(amplitudes);
        // Any five amplitudes, NaN and infinities included, must map to a detailed type of 1..27,
        // and any integer to a class of 0..7.
        const std::int32_t detailed = CPtgDsp::FindType(amplitudes);
        EXPECT_GE(detailed, 1);
        EXPECT_LE(detailed, 27);
        const std::int32_t typeClass = CPtgDsp::iFindType_Detail(input.chance(0.5) ? detailed : input.integer());
        EXPECT_GE(typeClass, 0);
        EXPECT_LE(typeClass, 7);
        // Counts of the 27 detailed types may be negative or at the limits; the two maxima must
        // still stay within 24 and 6.
        std::int32_t counts[27];
        for (std::int32_t& c : counts)
            c = input.chance(0.5) ? std::int32_t(input.uniform(0, 50)) : input.integer();
        EXPECT_LE(CPtgDsp::GetAPGDetailedTypeMax(counts), 24);
        EXPECT_LE(CPtgDsp::GetAPGTypeMax(counts), 6);
        CPtgDsp dsp;
        dsp.m_nGender = input.integer();
        // Both FindAge forms must clamp their estimate to 5..95 for any value and gender.
        for (std::int32_t age : {dsp.FindAge(input.value()), dsp.FindAge(input.integer(), input.value())}) {
            EXPECT_GE(age, 5);
            EXPECT_LE(age, 95);
        }
        EXPECT_GE(toInt32(input.value()), int32Min);
    }
}

TEST(EngineFuzz, ResultStageTakesAnyBeatTable)
{
    Awkward input(4);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round);
        std::vector<_PWDATA> beats(std::size_t(input.length(12)));
        for (_PWDATA& beat : beats) {
            for (double& a : beat.dAmp)
                a = input.value();
            for (std::int32_t& p : beat.nPos)
                p = input.chance(0.7) ? std::int32_t(input.uniform(0, 119)) : input.integer();
            beat.nType = input.chance(0.7) ? std::int32_t(input.uniform(0, 7)) : input.integer();
            beat.nDetailedType = input.integer();
            beat.dAgingIndex = input.value();
            // One pulse sample at a random index is overwritten, so NaN or infinity may sit
            // anywhere in the beat.
            beat.dPulse[std::size_t(input.uniform(0, 119))] = input.value();
        }
        CPtgDsp dsp;
        dsp.m_nGender = input.integer();
        _PTGRESULT result = CPtgDsp::InitialisedPTGResult();
        // The count passed may disagree with the table's size, running from −3 to 20.
        const std::int64_t count = input.chance(0.7) ? std::int64_t(beats.size()) : input.uniform(-3, 20);
        dsp.SetAPGResult_2011(beats, result, input.integer(), count, input.chance(0.7) ? 120 : input.integer(),
                              input.chance(0.7) ? 2 : input.integer());
        // The chosen beat must be an index into the table, and negative exactly when the table is
        // empty, whatever count says.
        const std::int64_t chosen = CPtgDsp::RepresentativeBeat(beats, count, input.value());
        EXPECT_LT(chosen, std::int64_t(beats.size()));
        EXPECT_EQ(chosen < 0, beats.empty());
    }
}

TEST(EngineFuzz, HrvAnalysisTakesAnyBeatArray)
{
    Awkward input(5);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 60; ++round) {
        const std::int64_t size = input.chance(0.3) ? input.length(3000) : input.uniform(0, 40000);
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round << " size " << size);
        auto beats = input.beats(size);
        // Seven rounds in ten pass the true size as n; otherwise n is any integer, larger or
        // smaller than the array.
        const std::int32_t n = input.chance(0.7) ? std::int32_t(size) : input.integer();
        std::vector<double> tachogram(std::size_t(input.length(200)));
        // The output arrays have random lengths, with the histogram usually at 1700 counters.
        std::vector<std::int64_t> histogram(std::size_t(input.chance(0.7) ? 1700 : input.length(2000)));
        std::vector<double> psd(std::size_t(input.length(300)));
        CBsp bsp;
        const _PARA p = bsp.HrvAnalysis(beats, tachogram, histogram, psd, n, input.chance(0.8) ? 2 : input.integer());
        // The SDNN result must be NaN, non-negative or the −1 marker.
        EXPECT_TRUE(std::isnan(p.sdnn) || p.sdnn >= 0 || p.sdnn == -1);

        auto told = input.beats(size);
        std::vector<std::int64_t> positions;
        // Positions are the non-zero beats below n, fed to the overload that is told where the
        // beats are.
        for (std::size_t i = 0; i < told.size() && std::int64_t(i) < n; ++i)
            if (told[i] != 0)
                positions.push_back(std::int64_t(i));
        CBsp toldWhere;
        toldWhere.HrvAnalysis(told, positions, tachogram, histogram, psd, n, input.chance(0.8) ? 2 : input.integer());

        auto again = input.beats(size);
        CBsp other;
        other.GetRespiration(again, tachogram, psd, n);
        std::vector<std::int64_t> corrected(std::size_t(input.length(size)));
        // The corrected array may be shorter than the beat array.
        other.RemoveArtifact_old(again, corrected, input.integer());
        EXPECT_GE(CBsp::CountBeat(again, input.integer()), 0);
        // FindOrder must not go negative even for the 64-bit minimum.
        EXPECT_GE(CBsp::FindOrder(input.chance(0.5) ? input.integer() : std::numeric_limits<std::int64_t>::min()), 0);
    }
}

TEST(EngineFuzz, HrvStepsKeepToTheirSpans)
{
    Awkward input(6);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round);
        const std::int64_t c = input.length(400);
        std::vector<std::int64_t> intervals(static_cast<std::size_t>(c));
        for (auto& v : intervals)
            v = input.chance(0.8) ? input.uniform(214, 3000) : input.integer();
        // The count may differ from the array length, so each step must keep to the shorter of the
        // two.
        const std::int64_t count = input.chance(0.7) ? c : input.integer();
        CBsp bsp;
        bsp.TimeAnalysis(intervals, count);
        std::vector<std::int64_t> histogram(std::size_t(input.length(1800)));
        CBsp::Histogram2(intervals, count, histogram, input.chance(0.5) ? 1700 : input.integer());
        CBsp::ApEn(intervals, count);
        std::vector<double> work(std::size_t(input.length(400)));
        CBsp::Srd(intervals, work, count);
        CBsp::Tsrd(intervals, count);

        const std::int64_t m = input.length(600);
        auto series = input.values(m);
        std::vector<double> detrended(std::size_t(input.length(600)));
        // The regression count may exceed either array or be negative.
        CBsp::LinearRgr(series, detrended, input.chance(0.7) ? m : input.integer());
        std::vector<double> curve = input.values(input.length(3000));
        std::vector<double> tachogram(std::size_t(input.length(20)));
        // Both lengths of Resampling may disagree with their arrays.
        CBsp::Resampling(curve, input.chance(0.7) ? std::int64_t(curve.size()) : input.integer(), tachogram,
                         input.chance(0.7) ? std::int64_t(tachogram.size()) : input.integer());
        auto re = series, im = input.values(input.length(600));
        // The FFT length is usually m, which need not be a power of two, and the imaginary array
        // has its own random length.
        CBsp::FFT(re, im, input.chance(0.7) ? m : input.integer());
        CBsp::hanning(series, input.chance(0.7) ? m : input.integer());
        // The order is usually FindOrder(m), otherwise an integer in −4999..4999.
        const auto psd = powerSpectrum(input.values(m), input.chance(0.7) ? CBsp::FindOrder(m) : input.integer() % 5000);
        bsp.FrequencyAnalysis(psd, input.chance(0.7) ? 500 : input.integer(), input.chance(0.7) ? std::int32_t(psd.size()) : input.integer(),
                              input.chance(0.5) ? 1 : input.integer());
        bsp.ResAnalysisInFrequency(psd, input.chance(0.7) ? 500 : input.integer(),
                                   input.chance(0.7) ? std::int32_t(psd.size()) : input.integer());
        auto beats = input.beats(input.length(3000));
        std::vector<double> interpolated(std::size_t(input.length(3000)));
        bsp.Interpolation(beats, interpolated, input.chance(0.7) ? std::int64_t(beats.size()) : input.integer());
    }
}

TEST(EngineFuzz, ReferenceTablesJudgeAnyValueAgeAndGender)
{
    Awkward input(7);
    tessarin::ConsoleCapture quiet;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << fuzzSeed() << " round " << round);
        Refver21 reference;
        // Reference type and child flag take any value, including the int8 limits.
        reference.setM_nRefType(input.integer());
        reference.setM_nChild(std::int8_t(input.uniform(-128, 127)));
        reference.SetReference();
        const std::int32_t age = input.integer();
        const std::int32_t gender = input.chance(0.6) ? std::int32_t(input.uniform(0, 1)) : input.integer();
        const double v = input.value();
        // All eight state lookups must give a band of 0..4 for any value, age and gender.
        for (std::int32_t band : {reference.GetHrtState(v, age, gender), reference.GetSdnnState(v, age, gender),
                                  reference.GetPsiState(v, age, gender), reference.GetRatioState(v, age, gender),
                                  reference.GetTPState(v, age, gender), reference.GetLFState(v, age, gender),
                                  reference.GetHFState(v, age, gender), reference.GetLFNormState(v, age, gender)})
            EXPECT_TRUE(isBand(band)) << band;
        // The combined state must stay within 11..55.
        const std::int32_t both = reference.GetSNSPNSState(v, input.value(), age, gender);
        EXPECT_GE(both, 11);
        EXPECT_LE(both, 55);
        // The scores pass on what their arithmetic gives for such values; only that they
        // are computed without a fault is checked.
        reference.GetScoreMeanHRT(v, age, gender);
        reference.GetScoreSDNN(v, age, gender);
        reference.GetScorePsi(v, age, gender);
        reference.GetScoreRatio(v, age, gender);
        reference.GetScoreTP(v, age, gender);
        reference.GetScoreLF(v, age, gender);
        reference.GetScoreHF(v, age, gender);
        reference.GetScoreLFNorm(v, age, gender);
        reference.GetStressScore(v, input.value(), input.value(), age, gender);
        reference.GetTotalScore(v, input.value(), input.value());
        reference.GetHrtVeryLow(age, gender);
        reference.GetHrtLow(age, gender);
        reference.GetHrtHigh(age, gender);
        reference.GetHrtVeryHigh(age, gender);
        reference.GetRangeValueMeanHRT(age, gender, input.integer());
        reference.GetAverageValue(age, gender);
        reference.GetStatus(std::int8_t(input.uniform(-128, 127)));
        reference.GetRefRange(age, gender);

        // Ages include the 64-bit extremes as well as any 32-bit integer.
        const std::int64_t apgAge = input.chance(0.5) ? input.integer()
                                    : (input.chance(0.5) ? std::numeric_limits<std::int64_t>::min()
                                                         : std::numeric_limits<std::int64_t>::max());
        // Each APG score must be NaN or within 2..98.
        for (double score : {CalSPScore(v, apgAge, gender), CalRBVScore(v, apgAge, gender), CalBVTScore(v, apgAge, gender)})
            EXPECT_TRUE(std::isnan(score) || (score >= 2 && score <= 98)) << score;
        GetPtgScore(v, input.value(), input.value());
        // The table index must stay within 0..7 for any age and gender.
        const std::int32_t index = apgScoreIndex(apgAge, gender);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 7);
    }
}

} // namespace
