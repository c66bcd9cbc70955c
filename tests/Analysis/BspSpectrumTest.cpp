/*
 * Checks each spectral stage of CBsp against direct computations. Interpolation turns the
 * artifact-screened beat array into a per-sample curve anchored at the beats. Resampling thins the
 * curve into the tachogram. LinearRgr removes the least-squares line, hanning windows the series
 * and returns its mean window power, and FFT transforms in place. powerSpectrum combines the
 * window, the transform and the scaling, and it is compared against a direct DFT.
 */
#include "Bsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using tessarin::engine::CBsp;

namespace {

// O(n²) reference DFT. Reducing k·t modulo n keeps each angle below 2π, so large products add no
// rounding to the comparison.
std::vector<std::complex<double>> naiveDft(const std::vector<double>& re, const std::vector<double>& im)
{
    const auto n = re.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t t = 0; t < n; ++t) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>(k * t % n) / static_cast<double>(n);
            sum += std::complex<double>(re[t], im[t]) * std::polar(1.0, angle);
        }
        out[k] = sum;
    }
    return out;
}

} // namespace

// Linear interpolation between anchors. curve[500] = 850 − 500 × 50 / 1000 = 825, and after the
// last anchor the curve holds 900.
TEST(BspSpectrum, InterpolationRunsFromTheScreenedMeanThroughTheAnchors)
{
    std::vector<std::int64_t> beats(3000, 0);
    beats[1000] = 800;
    beats[2000] = 900;
    CBsp bsp;
    // RemoveArtifact must run first: it sets m_dIntMean to (800 + 900) / 2 = 850, which
    // Interpolation writes into entry 0.
    ASSERT_EQ(bsp.RemoveArtifact(beats, 3000), 0);
    ASSERT_DOUBLE_EQ(bsp.m_dIntMean, 850.0);

    std::vector<double> curve(3000, 0.0);
    bsp.Interpolation(beats, curve, 3000);
    EXPECT_EQ(beats[0], 850) << "entry 0 becomes the first anchor";
    EXPECT_DOUBLE_EQ(curve[0], 850.0);
    EXPECT_DOUBLE_EQ(curve[500], 825.0);
    EXPECT_DOUBLE_EQ(curve[999], 850.0 - 999.0 * 50.0 / 1000.0) << "does not reach the next anchor";
    EXPECT_DOUBLE_EQ(curve[1000], 800.0);
    EXPECT_DOUBLE_EQ(curve[1500], 850.0);
    EXPECT_DOUBLE_EQ(curve[2000], 900.0);
    EXPECT_DOUBLE_EQ(curve[2999], 900.0) << "holds the last anchor";
}

// A fresh CBsp has a screened mean of 0, so entry 0 stays 0 and is no anchor. The −4 is skipped,
// the curve stays 0 until 100 at index 4, and it holds 100 afterwards.
TEST(BspSpectrum, InterpolationSkipsNegativeEntriesAndLeavesAZeroStartAlone)
{
    std::vector<std::int64_t> beats{0, 0, -4, 0, 100, 0};
    std::vector<double> curve(6, 0.0);
    CBsp bsp; // screened mean 0: entry 0 is no anchor
    bsp.Interpolation(beats, curve, 6);
    EXPECT_EQ(curve, (std::vector<double>{0, 0, 0, 0, 100, 100}));
}

// 8 curve samples into 4 points takes every second sample: indices 0, 2, 4 and 6.
TEST(BspSpectrum, ResamplingTakesEveryStepAndReplacesExactZeros)
{
    const std::vector<double> curve{0.0, 1.0, 10.7, 1.0, 20.9, 1.0, 30.2, 1.0};
    std::vector<double> tachogram(4, -1.0);
    CBsp::Resampling(curve, 8, tachogram, 4);
    // Integer mean of the truncated samples: (0 + 10 + 20 + 30) / 4 = 15.
    EXPECT_EQ(tachogram, (std::vector<double>{15.0, 10.7, 20.9, 30.2}));

    std::vector<double> empty;
    // An output length of zero must return without dividing by it.
    CBsp::Resampling(curve, 8, empty, 0); // no samples asked for: nothing divides by zero
    std::vector<double> untouched(2, -1.0);
    CBsp::Resampling(curve, 8, untouched, 0);
    EXPECT_EQ(untouched, (std::vector<double>{-1.0, -1.0}));
}

// The detrended output must equal the centred least-squares residual at every sample and sum to
// zero.
TEST(BspSpectrum, DetrendingRemovesTheLeastSquaresLineOverAllSamples)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-20.0, 20.0);
    const int m = 90;
    std::vector<double> y(m);
    for (int i = 0; i < m; ++i)
        y[i] = 800.0 + 1.5 * i + noise(random);

    // Reference: the centred form of the same fit.
    double meanI = (m - 1) / 2.0;
    double meanY = 0.0;
    for (const double v : y)
        meanY += v / m;
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 0; i < m; ++i) {
        sxy += (i - meanI) * (y[i] - meanY);
        sxx += (i - meanI) * (i - meanI);
    }
    const double slope = sxy / sxx;

    std::vector<double> out(m, 0.0);
    CBsp::LinearRgr(y, out, m);
    double sum = 0.0;
    for (int i = 0; i < m; ++i) {
        EXPECT_NEAR(out[i], (y[i] - meanY) - slope * (i - meanI), 1e-9) << i;
        sum += out[i];
    }
    EXPECT_NEAR(sum, 0.0, 1e-9);

    std::vector<double> single{800.0};
    std::vector<double> singleOut{0.0};
    CBsp::LinearRgr(single, singleOut, 1);
    // With one sample the index spread is zero, so the slope is 0/0 and the output is NaN.
    EXPECT_TRUE(std::isnan(singleOut[0])) << "one sample has no line";
}

// Window w_i = 0.5(1 − cos(6.283184·i/n)), multiplied into the values in place. The return value
// is the mean of the squared results, which equals the window power here because the input is all
// ones.
TEST(BspSpectrum, HanningUsesTheRoundedConstantAndReturnsTheMeanWindowPower)
{
    std::vector<double> v(4, 1.0);
    const double power = CBsp::hanning(v, 4);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_NEAR(v[1], 0.5, 1e-6);
    EXPECT_NEAR(v[2], 1.0, 1e-12);
    EXPECT_NEAR(v[3], 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(v[1], 0.5 * (1.0 - std::cos(6.283184 / 4.0)));
    EXPECT_NE(v[1], 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi / 4.0))) << "not full-precision 2π";
    EXPECT_DOUBLE_EQ(power, (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]) / 4.0);

    // The mean power of no window at all is 0 / 0, like every other empty mean.
    std::vector<double> none;
    // With n = 0 the mean is 0/0, so the result is NaN and no value is written.
    EXPECT_TRUE(std::isnan(CBsp::hanning(none, 0)));
    EXPECT_TRUE(std::isnan(CBsp::hanning(v, 0)));
    EXPECT_EQ(v[1], 0.5 * (1.0 - std::cos(6.283184 / 4.0))) << "values stay as they were";
}

// Forward transform in place on re and im, with the negative exponent sign, at several
// power-of-two lengths.
TEST(BspSpectrum, FftMatchesADirectDftOnRandomData)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (const int n : {2, 8, 64, 512}) {
        std::vector<double> re(n);
        std::vector<double> im(n);
        for (int i = 0; i < n; ++i) {
            re[i] = value(random);
            im[i] = value(random);
        }
        const auto expected = naiveDft(re, im);
        CBsp::FFT(re, im, n);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(re[k], expected[k].real(), 1e-8) << "n = " << n << ", bin " << k;
            EXPECT_NEAR(im[k], expected[k].imag(), 1e-8) << "n = " << n << ", bin " << k;
        }
    }
}

// With n = 100 only the first 64 values are transformed. The impulse at 0 gives a flat 1 there,
// and index 70 keeps its value.
TEST(BspSpectrum, FftOfALengthThatIsNoPowerOfTwoTransformsTheFirstPowerOfTwo)
{
    std::vector<double> re(100, 0.0);
    std::vector<double> im(100, 0.0);
    re[0] = 1.0;
    re[70] = 5.0; // beyond the first 64 values
    CBsp::FFT(re, im, 100);
    for (int k = 0; k < 64; ++k)
        EXPECT_NEAR(re[k], 1.0, 1e-12) << k;
    EXPECT_EQ(re[70], 5.0);
}

// An impulse of 2 at index 3 gives magnitude 2 in every bin, with phase −2π·3k/16.
TEST(BspSpectrum, FftOfAnImpulseIsFlat)
{
    std::vector<double> re(16, 0.0);
    std::vector<double> im(16, 0.0);
    re[3] = 2.0;
    CBsp::FFT(re, im, 16);
    for (int k = 0; k < 16; ++k) {
        const double angle = -2.0 * std::numbers::pi * 3.0 * k / 16.0;
        EXPECT_NEAR(std::hypot(re[k], im[k]), 2.0, 1e-12) << k;
        EXPECT_NEAR(re[k], 2.0 * std::cos(angle), 1e-12) << k;
        EXPECT_NEAR(im[k], 2.0 * std::sin(angle), 1e-12) << k;
    }
}

// The series has 90 values but only the first n = 64 are windowed. The formula divides |X|² by n,
// by n/2 (integer 32) and by the window's mean power.
TEST(BspSpectrum, PowerSpectrumMatchesItsFormulaOverADirectDft)
{
    std::mt19937 random(5);
    std::normal_distribution<double> value(0.0, 30.0);
    const int n = 64;
    std::vector<double> series(90);
    for (auto& v : series)
        v = value(random);

    std::vector<double> re(n);
    std::vector<double> zero(n, 0.0);
    double windowPower = 0.0;
    for (int i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(6.283184 * i / n);
        re[i] = series[i] * w;
        windowPower += w * w / n;
    }
    const auto dft = naiveDft(re, zero);
    const auto psd = tessarin::engine::powerSpectrum(series, n);
    ASSERT_EQ(psd.size(), static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(psd[k], std::norm(dft[k]) / n / (n / 2) / windowPower, 1e-9 * (1.0 + psd[k])) << k;
}

// A cosine of amplitude 30 at bin 10 puts A²/2 = 450 into bins 1..127. The Hann window's amplitude
// weights of 1/2 and −1/4 spread it over bins 9..11, making the centre bin's power four times a
// neighbour's.
TEST(BspSpectrum, CosineAtABinPutsHalfItsSquaredAmplitudeIntoThePositiveHalf)
{
    const int n = 256;
    const double amplitude = 30.0;
    std::vector<double> series(n);
    for (int i = 0; i < n; ++i)
        series[i] = amplitude * std::cos(2.0 * std::numbers::pi * 10.0 * i / n);
    const auto psd = tessarin::engine::powerSpectrum(series, n);

    double positive = 0.0;
    for (int k = 1; k < n / 2; ++k)
        positive += psd[k];
    EXPECT_NEAR(positive, amplitude * amplitude / 2.0, 1e-4);
    EXPECT_NEAR(psd[9] + psd[10] + psd[11], positive, 1e-6) << "the Hann window spreads the line over three bins";
    EXPECT_NEAR(psd[10], 4.0 * psd[9], 1e-3 * psd[10]) << "Hann weights 1/2 and −1/4";
    EXPECT_NEAR(psd[n - 10], psd[10], 1e-9) << "the mirrored half is kept";
}
