// The preprocessing: decimation by 5 before the low-pass, the filter count per attempt, the
// mean removal and the double difference, and its console lines.
#include "Console.h"
#include "PtgDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tessarin::engine::CPtgDsp;

// A baseline near 30000 with two slow sines and a 0..6 ramp of period 7. The ramp's period is not
// a multiple of 5, so the decimated samples still vary from one to the next.
std::vector<double> testSignal(int n)
{
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = 30000 + 4000 * std::sin(i * 0.013) + 900 * std::sin(i * 0.071) + (i % 7);
    return s;
}

// The APG by the text's steps, built from the public helpers.
std::vector<double> referenceApg(const std::vector<double>& samples, int filterPasses)
{
    // Integer division: 9000 samples give 1800 decimated ones, matching the APG size used by the
    // tests.
    const int count = int(samples.size()) / 5;
    std::vector<double> signal(count), filtered(count);
    CPtgDsp::Downsampling(samples.data(), signal.data(), int(samples.size()), count);
    // Each pass reads signal and writes filtered, then copies the result back, so Firfilter never
    // reads and writes the same buffer.
    for (int pass = 0; pass < filterPasses; ++pass) {
        CPtgDsp::Firfilter(signal.data(), filtered.data(), count);
        signal = filtered;
    }
    // The mean is removed before either difference is taken, matching the order the expected APG
    // is built in.
    double sum = 0;
    for (double v : signal)
        sum += v;
    for (double& v : signal)
        v -= sum / count;
    std::vector<double> d1(count), d2(count);
    CPtgDsp::Diff(signal.data(), d1.data(), count);
    CPtgDsp::Diff(d1.data(), d2.data(), count);
    return d2;
}

TEST(PtgPreprocessing, ApgOfTheDecimatedFilteredSignalFilteredTwiceOnRetry)
{
    const auto samples = testSignal(9000);
    for (int attempt : {1, 2, 3}) {
        SCOPED_TRACE(attempt);
        // The -1 fill shows any position that the preprocessing leaves unwritten.
        std::vector<double> apg(1800, -1.0);
        tessarin::ConsoleCapture console;
        CPtgDsp dsp;
        dsp.APGPreprocessing_2013(samples.data(), 9000, apg.data(), 1800, 5, attempt);
        EXPECT_EQ(console.text(), "nSize_In : 9000\nnSize_Out : 1800\n");
        // Attempt 1 filters once; attempts 2 and 3 filter twice. Exact equality requires the same
        // order of operations as the reference.
        EXPECT_EQ(apg, referenceApg(samples, attempt == 1 ? 1 : 2));
        // Taking two differences leaves the first two APG entries at zero.
        EXPECT_EQ(apg[0], 0.0);
        EXPECT_EQ(apg[1], 0.0);
    }
}

TEST(PtgPreprocessing, DecimatesBeforeFilteringSoOtherSamplesDoNotMatter)
{
    auto clean = testSignal(9000);
    auto noisy = clean;
    // Only samples whose index is not a multiple of 5 are changed. Decimation keeps indices 0, 5,
    // 10 and so on, so the two outputs must be identical.
    for (std::size_t i = 0; i < noisy.size(); ++i)
        if (i % 5 != 0)
            noisy[i] += (i % 2 ? 5000 : -5000);
    std::vector<double> a(1800), b(1800);
    tessarin::ConsoleCapture quiet;
    CPtgDsp dsp;
    dsp.APGPreprocessing_2013(clean.data(), 9000, a.data(), 1800, 5, 1);
    dsp.APGPreprocessing_2013(noisy.data(), 9000, b.data(), 1800, 5, 1);
    EXPECT_EQ(a, b);
}

TEST(PtgPreprocessing, FactorOneSmoothsFourTimesInsteadOfFiltering)
{
    const auto samples = testSignal(400);
    // Factor 1 skips decimation and the low-pass filter. It applies four in-place Smoothing passes
    // with width 11 instead, then removes the mean and takes two differences.
    std::vector<double> smoothed = samples;
    for (int pass = 0; pass < 4; ++pass)
        CPtgDsp::Smoothing(smoothed.data(), smoothed.data(), 400, 11);
    double sum = 0;
    for (double v : smoothed)
        sum += v;
    for (double& v : smoothed)
        v -= sum / 400;
    std::vector<double> d1(400), expected(400), apg(400);
    CPtgDsp::Diff(smoothed.data(), d1.data(), 400);
    CPtgDsp::Diff(d1.data(), expected.data(), 400);
    tessarin::ConsoleCapture quiet;
    CPtgDsp dsp;
    dsp.APGPreprocessing_2013(samples.data(), 400, apg.data(), 400, 1, 1);
    EXPECT_EQ(apg, expected);
}

TEST(PtgPreprocessing, UnsupportedFactorWritesNothingAndStillResets)
{
    const auto samples = testSignal(9000);
    // None of these factors is handled, so the APG must stay at -1. The reset still runs: m_nSWN
    // returns to 50 and the threshold to 0.
    for (int factor : {0, 2, 3, -5}) {
        SCOPED_TRACE(factor);
        std::vector<double> apg(1800, -1.0);
        CPtgDsp dsp;
        dsp.m_nSWN = 7;
        dsp.m_dThreshold = 3;
        tessarin::ConsoleCapture quiet;
        dsp.APGPreprocessing_2013(samples.data(), 9000, apg.data(), 1800, factor, 1);
        EXPECT_EQ(apg, std::vector<double>(1800, -1.0));
        EXPECT_EQ(dsp.m_nSWN, 50);
        EXPECT_EQ(dsp.m_dThreshold, 0.0);
    }
}

TEST(PtgPreprocessing, TraceLinesDoNotDependOnTheFactorBeingSupported)
{
    // The lines print n and n / factor as the preprocessing computes them, whether or not the
    // factor is one it can work with; a factor of 0 keeps no sample.
    const auto samples = testSignal(9000);
    // n is passed separately from the 9000-sample array, so it may disagree with the array; only
    // the two trace lines are compared.
    const struct {
        int n, factor;
        const char* expected;
    } cases[] = {
        {9000, 5, "nSize_In : 9000\nnSize_Out : 1800\n"},
        {9000, 3, "nSize_In : 9000\nnSize_Out : 3000\n"},
        {9000, 2, "nSize_In : 9000\nnSize_Out : 4500\n"},
        {9000, -5, "nSize_In : 9000\nnSize_Out : -1800\n"},
        {9000, 0, "nSize_In : 9000\nnSize_Out : 0\n"},
        {9000, -1, "nSize_In : 9000\nnSize_Out : -9000\n"},
        {-2147483647 - 1, -1, "nSize_In : -2147483648\nnSize_Out : 2147483648\n"},
        {-10, 5, "nSize_In : -10\nnSize_Out : -2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " factor " << c.factor);
        std::vector<double> apg(1800, -1.0);
        CPtgDsp dsp;
        tessarin::ConsoleCapture console;
        // The last rows check the printed quotient for negative sizes: -10 / 5 prints -2, and the
        // int32 minimum divided by -1 prints 2147483648.
        dsp.APGPreprocessing_2013(samples.data(), c.n, apg.data(), 1800, c.factor, 1);
        EXPECT_EQ(console.text(), c.expected);
    }
}

TEST(PtgPreprocessing, ResetSetsTheDetectorConstants)
{
    CPtgDsp dsp;
    // Both fields are first set to nonzero values so that the reset's effect on them can be seen.
    dsp.m_nACount = 9;
    dsp.m_arrayAtoABuff[6] = 4;
    const auto samples = testSignal(500);
    std::vector<double> apg(100);
    tessarin::ConsoleCapture quiet;
    dsp.APGPreprocessing_2013(samples.data(), 500, apg.data(), 100, 5, 1);
    EXPECT_EQ(dsp.m_nACount, 0);
    EXPECT_EQ(dsp.m_arrayAtoABuff[6], 0);
    EXPECT_EQ(dsp.m_dMinB, 10000);
    EXPECT_EQ(dsp.m_nSWN, 50);
    EXPECT_EQ(dsp.m_nStandard, 60);
    EXPECT_EQ(dsp.m_nBPM_40, 150);
    EXPECT_EQ(dsp.m_nBPM_150, 40);
    EXPECT_EQ(dsp.m_nBPM_200, 30);
}

TEST(PtgInitialThreshold, MedianRuleOfThreeWindowMaxima)
{
    // Filling with -5 ensures only the planted values can be window maxima. The value at 19 lies
    // before the first window and is ignored despite being largest.
    std::vector<double> apg(1800, -5.0);
    apg[19] = 1000;   // before the first window
    apg[300] = 40;
    apg[700] = 20;
    apg[1500] = 10;
    // One bubble pass turns (40, 20, 10) into (20, 10, 40): 10, not the sorted median 20.
    EXPECT_DOUBLE_EQ(CPtgDsp::ThresholdOfThreeWindows(apg), 0.3 * 10);
    std::vector<double> negative(1800, -5.0);
    // With every window maximum negative, the threshold is 0 rather than a negative value.
    EXPECT_EQ(CPtgDsp::ThresholdOfThreeWindows(negative), 0.0);
    // Of the values planted in 1000 samples, only the 30 at index 499 lies in the scanned range,
    // giving 0.3 × 30.
    std::vector<double> older(1000, 0.0);
    older[99] = 90;   // before the range
    older[499] = 30;  // n/2 - 1
    older[500] = 80;  // beyond
    EXPECT_DOUBLE_EQ(CPtgDsp::ThresholdOfFirstHalf(older), 0.3 * 30);
}

} // namespace
