/*
 * Drives CBsp::HrvAnalysis end to end on synthetic beat arrays, where a nonzero entry holds an
 * interval and zeros fill the sample grid between beats. Buffers sizes the caller's arrays from
 * the sample count: one tachogram point per 250 samples, a 1700-bin histogram, and a spectrum of
 * FindOrder(tachogram length). It then reads the returned _PARA and the CBsp fields afterwards.
 * Sine-modulated recordings check that slow modulation lands in LF and breathing-rate modulation
 * in HF. Other cases cover empty, steady, short and single-point recordings, mode 1's respiratory
 * record, trace text under a comma-decimal locale, and stand-alone GetRespiration.
 */
#include "BeatArrayGenerator.h"
#include "Bsp.h"
#include "CommaLocale.h"
#include "Console.h"
#include "EngineNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using tessarin::engine::_PARA;
using tessarin::engine::CBsp;
using tessarin::testing::beatArrayFromIntervals;
using tessarin::testing::modulatedIntervals;

namespace {

// The pipeline's buffers for a recording of n samples, filled with a marker value.
struct Buffers {
    // Every output is prefilled with −7 so that untouched entries can be seen. For 90000 samples
    // the tachogram has 360 points and the spectrum 256, as the empty-record case checks.
    explicit Buffers(std::vector<std::int64_t> beatArray)
        : beats(std::move(beatArray))
        , tachogram(beats.size() / 250, -7.0)
        , histogram(1700, -7)
        , psd(static_cast<std::size_t>(CBsp::FindOrder(static_cast<std::int64_t>(beats.size()) / 250)), -7.0)
    {
    }
    // Mode 2 gives the plain analysis. Mode 1 also fills the respiratory slice that GetRSAPARA
    // returns.
    _PARA analyse(int mode = 2)
    {
        return bsp.HrvAnalysis(beats, tachogram, histogram, psd, static_cast<std::int32_t>(beats.size()), mode);
    }
    // beats must stay the first member: the other initializers read beats.size() after the move,
    // which works only because members are built in declaration order.
    std::vector<std::int64_t> beats;
    std::vector<double> tachogram;
    std::vector<std::int64_t> histogram;
    std::vector<double> psd;
    // Kept in the struct so tests can read fields such as m_dIntMean and psdData after analyse.
    CBsp bsp;
};

// Intervals swing around 800 ms by amplitudeMs at frequencyHz. They are laid onto a beat array of
// exactly samples entries.
Buffers modulatedRecording(std::int64_t samples, double frequencyHz, double amplitudeMs = 40.0)
{
    const auto intervals = modulatedIntervals(800.0, amplitudeMs, frequencyHz, static_cast<double>(samples) * 2.0);
    return Buffers(beatArrayFromIntervals(intervals, samples, 0));
}

} // namespace

// With no nonzero entry, mhrt is −1, every other value is 0, and none of the caller's buffers is
// written.
TEST(BspHrvAnalysis, NoBeatsGiveTheEmptyRecordAndLeaveTheOutputsAlone)
{
    tessarin::ConsoleCapture console;
    Buffers empty(std::vector<std::int64_t>(90000, 0));
    const _PARA p = empty.analyse();
    EXPECT_EQ(p.mhrt, -1.0);
    for (const double v : {p.meanNN, p.maxHrt, p.minHrt, p.sdnn, p.rmssd, p.psi, p.rrv, p.apen, p.srd,
                           p.tsrd, p.tp, p.vlf, p.lf, p.hf, p.LFNorm, p.HFNorm, p.Ratio})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(p.artifact, 0);
    // 360 points, which is 90000 / 250, all still at the marker.
    EXPECT_EQ(empty.tachogram, std::vector<double>(360, -7.0));
    EXPECT_EQ(empty.histogram, std::vector<std::int64_t>(1700, -7));
    // 256 is the order FindOrder gives for 360 tachogram points.
    EXPECT_EQ(empty.psd, std::vector<double>(256, -7.0));
    EXPECT_EQ(console.text(), "HrvAnalysis in\n");

    CBsp bsp;
    // An empty array with n = 0 takes the same no-beats path and does not read the buffers.
    EXPECT_EQ(bsp.HrvAnalysis({}, {}, {}, {}, 0, 2).mhrt, -1.0) << "n = 0";
}

// 0.1 Hz modulation of the intervals should fall in the LF band.
TEST(BspHrvAnalysis, SlowModulationPutsThePowerIntoTheLowBand)
{
    tessarin::ConsoleCapture console;
    auto recording = modulatedRecording(90000, 0.1);
    const _PARA p = recording.analyse();
    EXPECT_GT(p.lf, 10.0 * p.hf);
    EXPECT_GT(p.LFNorm, 85.0);
    EXPECT_NEAR(p.LFNorm + p.HFNorm, 100.0, 1e-9);
    EXPECT_GT(p.Ratio, 5.0);
    // A 40 ms sine has a variance of 800 ms²; most of it lies in the first 128 s.
    EXPECT_NEAR(p.tp, 800.0, 250.0);
    EXPECT_EQ(p.artifact, 0);
    EXPECT_NEAR(p.meanNN, 800.0, 5.0);
    // A sine of amplitude A has standard deviation A/√2, about 28.3 ms here.
    EXPECT_NEAR(p.sdnn, 40.0 / std::sqrt(2.0), 3.0);
    // In mode 2 rsalen stays 0, and the order line shows the 256-point transform.
    EXPECT_EQ(console.text(), "HrvAnalysis in\norder : 256, mode : 2, rsalen : 0\n");
}

// 0.25 Hz lies in HF. The three lengths give 90, 360 and 600 tachogram points, so the band limits
// are checked at more than one transform length.
TEST(BspHrvAnalysis, BreathingModulationPutsThePowerIntoTheHighBand)
{
    tessarin::ConsoleCapture console;
    for (const std::int64_t samples : {22500, 90000, 150000}) {
        auto recording = modulatedRecording(samples, 0.25);
        const _PARA p = recording.analyse();
        EXPECT_GT(p.hf, 10.0 * p.lf) << samples;
        EXPECT_GT(p.HFNorm, 85.0) << samples;
        EXPECT_LT(p.Ratio, 0.2) << samples;
        EXPECT_GT(p.rmssd, p.sdnn) << "fast modulation: large successive differences";
    }
}

TEST(BspHrvAnalysis, FillsTheCallersBuffers)
{
    tessarin::ConsoleCapture console;
    auto recording = modulatedRecording(90000, 0.25);
    const _PARA p = recording.analyse();
    for (const double v : recording.tachogram)
        EXPECT_NEAR(v, 800.0, 45.0);
    // HrvAnalysis overwrites entry 0 with the screened mean, converted by toInt32, during
    // interpolation.
    EXPECT_EQ(recording.beats[0], tessarin::engine::toInt32(recording.bsp.m_dIntMean))
        << "entry 0 holds the screened mean after the analysis";
    std::int64_t counted = 0;
    for (const auto c : recording.histogram)
        counted += c;
    // All modulated intervals lie inside the histogram's range, so the bin counts add up to the
    // beat count.
    EXPECT_EQ(counted, CBsp::CountBeat(recording.beats, 90000)) << "every interval lies in 301..1999 ms";
    double tp = 0.0;
    // At N = 256, bins 1..51 form the total-power band.
    for (int k = 1; k <= 51; ++k)
        tp += recording.psd[k];
    EXPECT_DOUBLE_EQ(tp, p.tp) << "the record's powers come from the returned spectrum";
    // Bin 224 is the mirror of bin 32: the returned spectrum keeps both halves.
    EXPECT_NEAR(recording.psd[256 - 32], recording.psd[32], 1e-9 * recording.psd[32]);
}

// Constant 800 ms intervals: mhrt is 60000 / 800 = 75. The spread is zero, so psi divides by zero
// and becomes infinity.
TEST(BspHrvAnalysis, SteadyRhythmHasNoSpectralPower)
{
    tessarin::ConsoleCapture console;
    const std::vector<std::int64_t> intervals(400, 800);
    Buffers steady(beatArrayFromIntervals(intervals, 90000, 0));
    const _PARA p = steady.analyse();
    EXPECT_EQ(p.sdnn, 0.0);
    EXPECT_EQ(p.rmssd, 0.0);
    EXPECT_EQ(p.psi, INFINITY) << "AMo of every beat over no spread";
    EXPECT_DOUBLE_EQ(p.mhrt, 75.0);
    EXPECT_LT(p.tp, 1e-12);
    // With no real power the ratio is either the −1000 marker or a finite value left by rounding
    // residue.
    EXPECT_TRUE(p.Ratio == -1000.0 || std::isfinite(p.Ratio));
}

// Fewer than 250 samples give zero tachogram points. HrvAnalysis then computes time-domain values
// only and never prints its order line.
TEST(BspHrvAnalysis, ShortRecordingsGiveTimeValuesAndNoSpectrum)
{
    tessarin::ConsoleCapture console;
    for (const std::int64_t samples : {1, 200, 249}) {
        std::vector<std::int64_t> beats(static_cast<std::size_t>(samples), 0);
        beats[0] = 800;
        // Only the 200- and 249-sample arrays have room for a second beat at entry 100.
        if (samples > 100)
            beats[100] = 820;
        Buffers shortOne(beats);
        const _PARA p = shortOne.analyse();
        EXPECT_GT(p.meanNN, 0.0) << samples;
        EXPECT_EQ(p.tp, 0.0) << samples;
        EXPECT_EQ(p.lf, 0.0) << samples;
        EXPECT_EQ(p.hf, 0.0) << samples;
        EXPECT_EQ(p.Ratio, 0.0) << samples;
    }
    EXPECT_EQ(console.text().find("order"), std::string::npos) << "the spectrum was skipped";
}

// 300 samples give one tachogram point and FindOrder(1) = 1. Detrending one point yields NaN,
// every band is an empty bin range, so tp is 0 and Ratio takes the −1000 marker.
TEST(BspHrvAnalysis, OneTachogramPointGivesNaNSeriesButNoCrash)
{
    tessarin::ConsoleCapture console;
    std::vector<std::int64_t> beats(300, 0);
    beats[10] = 800;
    beats[200] = 810;
    Buffers tiny(beats);
    const _PARA p = tiny.analyse();
    EXPECT_EQ(console.text(), "HrvAnalysis in\norder : 1, mode : 2, rsalen : 0\n");
    EXPECT_EQ(p.tp, 0.0) << "every band is an empty range";
    EXPECT_EQ(p.Ratio, -1000.0);
}

// Mode 1 at N = 256 copies bins 8..49, 42 values. 0.25 Hz is bin 32 at a 2/256 Hz bin width, and
// 60 × 0.25 gives 15 breaths per minute.
TEST(BspHrvAnalysis, ModeOneAddsTheRespiratoryRecord)
{
    tessarin::ConsoleCapture console;
    auto recording = modulatedRecording(90000, 0.25);
    const _PARA p = recording.analyse(1);
    const auto rsa = recording.bsp.GetRSAPARA();
    EXPECT_EQ(rsa.mlen, 42);
    EXPECT_EQ(rsa.mPsdData.size(), 42u);
    EXPECT_EQ(rsa.mPsdData, recording.bsp.psdData);
    EXPECT_NEAR(rsa.realbreath, 15.0, 1e-9) << "0.25 Hz is bin 32 of 256";
    EXPECT_NEAR(rsa.mMaxFrqPointHz, 0.25, 1e-12);
    EXPECT_EQ(rsa.mMaxFrqPoint, recording.psd[32]);
    EXPECT_GT(p.hf, p.lf);
    const std::string& text = console.text();
    EXPECT_NE(text.find("order : 256, mode : 1, rsalen : 42\n"), std::string::npos);
    EXPECT_NE(text.find("psdData[41] = "), std::string::npos);
    EXPECT_NE(text.find("free memory\n"), std::string::npos);
}

// The trace must print a dot as the decimal separator even when the process locale uses a comma,
// so the comparison runs once in each locale.
TEST(BspHrvAnalysis, TheTraceReadsTheSameWhenTheProcessNumbersAreGerman)
{
    // Each call captures afresh and builds a new recording, so the two texts differ only if the
    // formatting depends on the locale.
    const auto trace = [] {
        tessarin::ConsoleCapture console;
        modulatedRecording(90000, 0.25).analyse(1);
        return console.text();
    };
    const std::string inC = trace();
    EXPECT_NE(inC.find("tempData[0] : "), std::string::npos);
    EXPECT_NE(inC.find("psdData[41] = "), std::string::npos);
    tessarin::testing::CommaLocale comma;
    // If the comma locale cannot be set up, the test fails with CommaLocale's message rather than
    // passing without checking.
    ASSERT_TRUE(comma.active()) << tessarin::testing::CommaLocale::kMissing;
    EXPECT_EQ(trace(), inC);
}

// GetRespiration uses only the short arrays passed to it, here 90 and 64 entries. The allowed
// error is one 2/512 Hz bin in breaths per minute.
TEST(BspHrvAnalysis, StandAloneRespirationUsesItsOwnBuffers)
{
    tessarin::ConsoleCapture console;
    auto recording = modulatedRecording(90000, 0.25);
    std::vector<double> shortTachogram(90, 0.0);
    std::vector<double> shortPsd(64, 0.0);
    const double breaths = recording.bsp.GetRespiration(recording.beats, shortTachogram, shortPsd, 90000);
    // Zero-filled to 512 points: bins of 2/512 Hz, 0.25 Hz at bin 64.
    EXPECT_NEAR(breaths, 15.0, 60.0 * 2.0 / 512.0);
    CBsp none;
    // No samples gives the −1 marker.
    EXPECT_EQ(none.GetRespiration({}, {}, {}, 0), -1.0);
}
