#include "Bsp.h"
#include "Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using tessarin::engine::CBsp;

TEST(BspFrequency, BandLimitsForTheThreeTransformLengths)
{
    const struct {
        int n;
        double tp, vlf, lf, hf;
    } cases[] = {
        {64, 12, 1, 3, 8},     // bins 1..12, 1..1, 2..4, 5..12
        {256, 51, 5, 14, 32},  // bins 1..51, 1..5, 6..19, 20..51
        {512, 102, 10, 28, 64} // bins 1..102, 1..10, 11..38, 39..102
    };
    for (const auto& c : cases) {
        std::vector<double> flat(static_cast<std::size_t>(c.n), 1.0);
        CBsp bsp;
        ASSERT_TRUE(bsp.FrequencyAnalysis(flat, 500, c.n, 2));
        EXPECT_EQ(bsp.TotalPower, c.tp) << "N = " << c.n;
        EXPECT_EQ(bsp.VeryLowTotalPower, c.vlf) << "N = " << c.n;
        EXPECT_EQ(bsp.LowTotalPower, c.lf) << "N = " << c.n;
        EXPECT_EQ(bsp.HighTotalPower, c.hf) << "N = " << c.n;
        EXPECT_DOUBLE_EQ(bsp.LfHfRatio, c.lf / c.hf) << "N = " << c.n;
        EXPECT_DOUBLE_EQ(bsp.NormalLowFrequency, c.lf / (c.tp - c.vlf)) << "N = " << c.n;
        EXPECT_DOUBLE_EQ(bsp.NormalHighFrequency, c.hf / (c.tp - c.vlf)) << "N = " << c.n;
    }
}

TEST(BspFrequency, SumsExactlyTheBinsOfEachBandAndNeverBinZero)
{
    std::vector<double> psd(256);
    for (std::size_t k = 0; k < psd.size(); ++k)
        psd[k] = static_cast<double>(k);
    psd[0] = 1e9;
    psd[52] = 1e9; // first bin above 0.4 Hz
    CBsp bsp;
    ASSERT_TRUE(bsp.FrequencyAnalysis(psd, 500, 256, 2));
    EXPECT_EQ(bsp.TotalPower, 51.0 * 52.0 / 2.0);
    EXPECT_EQ(bsp.VeryLowTotalPower, 15.0);
    EXPECT_EQ(bsp.LowTotalPower, 19.0 * 20.0 / 2.0 - 15.0);
    EXPECT_EQ(bsp.HighTotalPower, 51.0 * 52.0 / 2.0 - 19.0 * 20.0 / 2.0);
}

TEST(BspFrequency, NoLowOrHighPowerGivesTheMarkerRatio)
{
    std::vector<double> psd(256, 0.0);
    for (int k = 20; k <= 51; ++k)
        psd[k] = 2.0; // HF only
    CBsp noLow;
    ASSERT_TRUE(noLow.FrequencyAnalysis(psd, 500, 256, 2));
    EXPECT_EQ(noLow.LfHfRatio, -1000.0);
    EXPECT_EQ(noLow.NormalLowFrequency, 0.0);
    EXPECT_EQ(noLow.NormalHighFrequency, 1.0);

    std::fill(psd.begin(), psd.end(), 0.0);
    psd[10] = 3.0; // LF only
    CBsp noHigh;
    ASSERT_TRUE(noHigh.FrequencyAnalysis(psd, 500, 256, 2));
    EXPECT_EQ(noHigh.HighTotalPower, 0.0);
    EXPECT_EQ(noHigh.LfHfRatio, -1000.0);

    std::fill(psd.begin(), psd.end(), 0.0);
    psd[3] = 1.0; // VLF only: TP equals VLF
    CBsp onlyVeryLow;
    ASSERT_TRUE(onlyVeryLow.FrequencyAnalysis(psd, 500, 256, 2));
    EXPECT_EQ(onlyVeryLow.LfHfRatio, -1000.0);
    EXPECT_TRUE(std::isnan(onlyVeryLow.NormalLowFrequency));
}

TEST(BspFrequency, MissingSpectrumWritesNothing)
{
    CBsp bsp;
    bsp.TotalPower = 7.0;
    EXPECT_FALSE(bsp.FrequencyAnalysis({}, 500, 256, 2));
    EXPECT_EQ(bsp.TotalPower, 7.0);
    EXPECT_EQ(bsp.ResAnalysisInFrequency({}, 500, 256), -1.0);
}

TEST(BspFrequency, BandLimitsStayInsideAShortSpectrum)
{
    // A 5 s sampling interval would put 0.4 Hz at bin 512 of 256: the sums stop at the end.
    std::vector<double> psd(256, 1.0);
    CBsp bsp;
    ASSERT_TRUE(bsp.FrequencyAnalysis(psd, 5000, 256, 2));
    EXPECT_EQ(bsp.TotalPower, 255.0);
}

TEST(BspFrequency, RespiratorySliceOfModeOne)
{
    std::vector<double> psd(256, 0.0);
    for (std::size_t k = 0; k < psd.size(); ++k)
        psd[k] = static_cast<double>(k % 7);
    tessarin::ConsoleCapture console;
    CBsp bsp;
    ASSERT_TRUE(bsp.FrequencyAnalysis(psd, 500, 256, 1));
    // kR = ⌊0.06666 / (2/256)⌋ = 8; the slice copies bins 8..49, one fewer than it sums.
    EXPECT_EQ(bsp.rsalen, 42);
    ASSERT_EQ(bsp.psdData.size(), 42u);
    EXPECT_EQ(bsp.psdData.front(), psd[8]);
    EXPECT_EQ(bsp.psdData.back(), psd[49]);
    double sum = 0.0;
    for (int k = 8; k <= 50; ++k)
        sum += psd[k];
    EXPECT_EQ(bsp.sumOfPSD, sum);
    EXPECT_EQ(bsp.MaxFrqPoint, 6.0);
    EXPECT_DOUBLE_EQ(bsp.MaxFrqPointHz, 13.0 * 2.0 / 256.0) << "first bin holding the maximum";
    EXPECT_EQ(console.text().rfind("rsalen : 42\ntempData[0] : 1.000000, InputData[8] : 1.000000\n", 0), 0u);
}

TEST(BspFrequency, RespiratoryPeakKeepsOnlyTheIntegerPartOfTheRunningMaximum)
{
    std::vector<double> psd(256, 0.0);
    psd[6] = 5.5;
    psd[7] = 5.2; // exceeds ⌊5.5⌋, so it becomes the peak
    psd[8] = 4.9;
    psd[3] = 100.0; // VLF bins are not searched
    CBsp bsp;
    EXPECT_DOUBLE_EQ(bsp.ResAnalysisInFrequency(psd, 500, 256), 60.0 * (2.0 / 256.0) * 7.0);
    EXPECT_EQ(bsp.TotalPower, 100.0 + 5.5 + 5.2 + 4.9) << "the band sums are recomputed";

    std::vector<double> silent(256, 0.0);
    EXPECT_EQ(bsp.ResAnalysisInFrequency(silent, 500, 256), 0.0);

    // No bin to search is "no bin above 0" too, even where the bin width is infinite
    // (a transform of length 0, or a sampling interval of 0): 0, not 60 · ∞ · 0.
    std::vector<double> loud(256, 9.0);
    EXPECT_EQ(bsp.ResAnalysisInFrequency(loud, 500, 0), 0.0);
    EXPECT_EQ(bsp.ResAnalysisInFrequency(loud, 0, 256), 0.0);
}

TEST(BspFrequency, ModeOneOnATinySpectrumCopiesNothing)
{
    // N = 4: df = 0.5 Hz, so kTP = kR = 0 and the slice length is −1.
    const std::vector<double> psd{1.0, 2.0, 3.0, 4.0};
    tessarin::ConsoleCapture console;
    CBsp bsp;
    ASSERT_TRUE(bsp.FrequencyAnalysis(psd, 500, 4, 1));
    EXPECT_EQ(bsp.rsalen, -1);
    EXPECT_TRUE(bsp.psdData.empty());
    EXPECT_EQ(bsp.sumOfPSD, 0.0);
    EXPECT_EQ(console.text(), "rsalen : -1\n");
}

TEST(BspFrequency, HighBandBySubtractionKeepsTheRoundingResidue)
{
    // A pure cosine at bin 10 of 256 (0.078 Hz, LF) leaves HF at a rounding residue rather
    // than 0, so the ratio is huge instead of −1000; this is the system's arithmetic.
    std::vector<double> series(256);
    for (int i = 0; i < 256; ++i)
        series[i] = 30.0 * std::cos(2.0 * std::numbers::pi * 10.0 * i / 256.0);
    const auto psd = tessarin::engine::powerSpectrum(series, 256);
    CBsp bsp;
    ASSERT_TRUE(bsp.FrequencyAnalysis(psd, 500, 256, 2));
    EXPECT_NEAR(bsp.TotalPower, 450.0, 1e-6) << "A² / 2";
    EXPECT_NEAR(bsp.LowTotalPower, 450.0, 1e-6);
    EXPECT_LT(std::fabs(bsp.HighTotalPower), 1e-12);
    if (bsp.HighTotalPower != 0.0) {
        EXPECT_GT(std::fabs(bsp.LfHfRatio), 1e14);
    }
}
