// End to end on the real recordings of tests/data: the interval output, which is the
// HRV analysis's only input, against the reference beats that come with them.
#include "Console.h"
#include "IntervalOutput.h"
#include "PtgDsp.h"
#include "ReferenceBeats.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using tessarin::engine::CPtgDsp;
namespace testing_support = tessarin::testing;

struct RecordingExpectation {
    const char* stem;
    double minSensitivity;   // share of reference beats found
    double minPpv;           // share of detected beats that are real
    double maxMeanAbsErrorMs;
    std::size_t minBeats = 0; // for the recordings without a reference
};

// Measured (sensitivity, positive predictive value, mean absolute interval error):
// neurokit 0.991/0.991/6.7 ms, bidmc 0.963/0.991/10.1 ms, welltory s06 1/1/5.9, s16 1/1/8.4,
// s17 1/1/7.1, s21 1/1/5.0. The bounds leave a margin below these figures; the two HeartPy
// recordings have no reference: HeartPy accepts 44 peaks in data2, where 46 are detected
// here, and 288 in data3, where 265 are detected.
constexpr RecordingExpectation expectations[] = {
    {"neurokit_rest_ppg_0-300s_500hz_150000", 0.97, 0.97, 10.0},
    {"bidmc01_pleth_0-300s_500hz_150000", 0.94, 0.97, 14.0},
    {"welltory_s06_15-60s_500hz_22500", 0.97, 0.97, 10.0},
    {"welltory_s16_15-60s_500hz_22500", 0.97, 0.97, 12.0},
    {"welltory_s17_15-60s_500hz_22500", 0.97, 0.97, 10.0},
    {"welltory_s21_15-60s_500hz_22500", 0.97, 0.97, 10.0},
    {"heartpy_data2_40-85s_500hz_22500", 0, 0, 0, 42},
    {"heartpy_data3_150-330s_500hz_90000", 0, 0, 0, 250},
};

std::vector<double> detectedBeatTimes(const std::vector<std::int32_t>& intervals)
{
    std::vector<double> times;
    for (const auto& written : testing_support::writtenIntervals(intervals))
        times.push_back(written.beatTimeMs());
    if (!times.empty()) {
        const auto all = testing_support::writtenIntervals(intervals);
        times.push_back(all.back().beatTimeMs() + all.back().intervalMs);
    }
    return times;
}

TEST(PtgRealRecordings, DetectedIntervalsAgreeWithTheReferenceBeats)
{
    for (const auto& expected : expectations) {
        SCOPED_TRACE(expected.stem);
        const auto raw = testing_support::readRecording(std::string(expected.stem) + ".i32");
        ASSERT_FALSE(raw.empty());
        const std::vector<double> samples(raw.begin(), raw.end());
        std::vector<std::int32_t> intervals(samples.size(), 0);
        tessarin::ConsoleCapture quiet;
        CPtgDsp dsp;
        const auto result = dsp.APGAnalysis(samples.data(), std::int32_t(samples.size()), intervals.data(), 2, 1, 0, 2);
        std::printf("%s: wave type %d, age %d, b/a %.3f, invalid beats %.1f%%\n", expected.stem, result.type,
                    result.Age, result.bpa, result.dtype[7]);
        EXPECT_GE(result.type, -1);
        EXPECT_LE(result.type, 6);
        const auto beats = detectedBeatTimes(intervals);
        const auto reference = testing_support::readReferenceBeats(testing_support::recordingFolder() / (std::string(expected.stem) + ".json"));
        if (!reference.present) {
            std::printf("%s: %zu beats detected, no reference\n", expected.stem, beats.size());
            EXPECT_GE(beats.size(), expected.minBeats);
            continue;
        }
        const auto agreement = testing_support::compareBeats(beats, reference);
        std::printf("%s: detected %zu, reference %zu, matched %zu, delay %.0f ms, sens %.3f, ppv %.3f, "
                    "rr compared %zu, mean abs err %.1f ms, max %.0f ms\n",
                    expected.stem, agreement.detectedBeats, agreement.referenceBeats, agreement.matched,
                    agreement.delayMs, agreement.sensitivity(), agreement.positivePredictiveValue(),
                    agreement.intervalsCompared, agreement.meanAbsIntervalErrorMs, agreement.maxAbsIntervalErrorMs);
        EXPECT_GE(agreement.sensitivity(), expected.minSensitivity);
        EXPECT_GE(agreement.positivePredictiveValue(), expected.minPpv);
        EXPECT_LE(agreement.meanAbsIntervalErrorMs, expected.maxMeanAbsErrorMs);
    }
}

struct LostRhythmExpectation {
    const char* stem;
    std::int32_t minBeats;
    double lastBeatAfterS;
    double rearmFromS, rearmToS; // a re-arm lies in this span
};

// In data3 a clipped stretch near 90 s is taken as beats whose large values would hold the
// threshold above every later beat; in bidmc01 the monitor rescales the signal near 95 s.
// The detector re-arms and finds the beats after them.
constexpr LostRhythmExpectation lostRhythms[] = {
    {"heartpy_data3_150-330s_500hz_90000", 250, 170.0, 0.0, 180.0},
    {"bidmc01_pleth_0-300s_500hz_150000", 440, 290.0, 93.0, 97.0},
};

TEST(PtgRealRecordings, DetectorReArmsAfterALostRhythmAndFindsTheBeatsAfterIt)
{
    for (const auto& expected : lostRhythms) {
        SCOPED_TRACE(expected.stem);
        const auto raw = testing_support::readRecording(std::string(expected.stem) + ".i32");
        ASSERT_FALSE(raw.empty());
        const std::vector<double> samples(raw.begin(), raw.end());
        std::vector<std::int32_t> intervals(samples.size(), 0);
        tessarin::ConsoleCapture quiet;
        CPtgDsp dsp;
        dsp.APGAnalysis(samples.data(), std::int32_t(samples.size()), intervals.data(), 2, 1, 0, 2);
        EXPECT_GE(dsp.m_nACount, expected.minBeats);
        const auto beats = detectedBeatTimes(intervals);
        ASSERT_FALSE(beats.empty());
        EXPECT_GT(beats.back(), 1000.0 * expected.lastBeatAfterS);
        const auto& rearms = dsp.m_rearmPositions; // decimated positions, 10 ms each
        EXPECT_TRUE(std::any_of(rearms.begin(), rearms.end(), [&](std::int64_t at) {
            return at >= 100.0 * expected.rearmFromS && at <= 100.0 * expected.rearmToS;
        }));
    }
}

} // namespace
