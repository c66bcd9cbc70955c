// The simulator's default pulse wave through the analyses, without a line: 45 s of it, taken
// where the measurement screen records it (after the preview), must read like a real pulse:
// beats at the simulated rate, typed APG waves, a plausible vascular age, and the simulated
// beat intervals in the interval output that the HRV analysis reads.
#include "AnalysisEngine.h"
#include "AnalysisPipeline.h"
#include "Console.h"
#include "DeviceProtocol.h"
#include "IntervalOutput.h"
#include "SensorSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin::testing {
namespace {

constexpr std::int64_t kPreviewPackets = 5001; // the preview and the starting packet
constexpr std::int64_t kRecordedSamples = 22500; // 45 s
constexpr double kMsPerSample = 2.0;

// The engine forms no APG over the first 32 decimated samples: when a recording starts just
// after a beat's onset, the detector takes that beat's late waves at the edge of this zone for
// a beat, and writes one short interval from there (the HRV analysis then corrects it as an
// artifact). Any recording does that, whatever its wave; such a beat is no heartbeat.
constexpr double kEngineStartZoneMs = 400.0;

struct SimulatedRecording {
    std::vector<std::int32_t> samples;    // as the screen stores them
    std::vector<std::int64_t> beatOnsets; // sample indices; the first is the beat in progress
};

SimulatedRecording recordPulseWave(double heartRateBpm, std::uint32_t seed, std::int64_t skipped)
{
    sim::PulseWave wave(heartRateBpm, seed);
    SimulatedRecording recording;
    for (std::int64_t k = 0; k < skipped + kRecordedSamples; ++k) {
        const sim::SensorPacket packet = wave.next();
        if (k < skipped)
            continue;
        recording.samples.push_back(pulseSample(packet.rawPulse));
        const std::int64_t onset = wave.latestBeatOnset() - skipped;
        if (recording.beatOnsets.empty() || recording.beatOnsets.back() != onset)
            recording.beatOnsets.push_back(onset);
    }
    return recording;
}

double onsetMs(const SimulatedRecording& recording, std::size_t beat)
{
    return kMsPerSample * double(recording.beatOnsets[beat]);
}

std::vector<double> trueIntervalsMs(const SimulatedRecording& recording)
{
    std::vector<double> intervals;
    for (std::size_t k = 1; k < recording.beatOnsets.size(); ++k)
        intervals.push_back(onsetMs(recording, k) - onsetMs(recording, k - 1));
    return intervals;
}

double mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double standardDeviation(const std::vector<double>& values)
{
    const double m = mean(values);
    double sum = 0;
    for (double v : values)
        sum += (v - m) * (v - m);
    return std::sqrt(sum / double(values.size() - 1));
}

std::size_t nearestOnset(const SimulatedRecording& recording, double timeMs)
{
    std::size_t best = 0;
    for (std::size_t j = 1; j < recording.beatOnsets.size(); ++j)
        if (std::abs(onsetMs(recording, j) - timeMs) < std::abs(onsetMs(recording, best) - timeMs))
            best = j;
    return best;
}

std::size_t latestOnsetBefore(const SimulatedRecording& recording, double timeMs)
{
    std::size_t latest = 0;
    while (latest + 1 < recording.beatOnsets.size() && onsetMs(recording, latest + 1) <= timeMs)
        ++latest;
    return latest;
}

// Each written interval belongs to one heartbeat, in order and with none left out but the
// last few, at one fixed delay after its onset, and measures the simulated interval to the
// 10 ms grid of the decimated positions. Tells whether the first one came from a beat at the
// edge of the engine's start zone.
bool expectSimulatedIntervals(const SimulatedRecording& recording, const std::vector<std::int32_t>& output)
{
    auto written = writtenIntervals(output);
    EXPECT_GE(written.size(), 3u);
    if (written.size() < 3)
        return false;
    const double secondBeatMs = written[1].beatTimeMs();
    const double delayMs = secondBeatMs - onsetMs(recording, latestOnsetBefore(recording, secondBeatMs));
    const auto offsetFromItsOnset = [&](const WrittenInterval& w) {
        return w.beatTimeMs() - delayMs - onsetMs(recording, nearestOnset(recording, w.beatTimeMs() - delayMs));
    };
    const bool startZoneBeat
        = written.front().beatTimeMs() < kEngineStartZoneMs && std::abs(offsetFromItsOnset(written.front())) > 20.0;
    if (startZoneBeat)
        written.erase(written.begin());

    const std::size_t beats = recording.beatOnsets.size();
    const std::size_t first = nearestOnset(recording, written.front().beatTimeMs() - delayMs);
    EXPECT_LE(first, 2u) << "the first heartbeat after the start zone is found";
    EXPECT_LE(first + written.size() + 1, beats) << "every interval ends at a heartbeat";
    EXPECT_GE(first + written.size() + 4, beats) << "only the last few heartbeats write no interval";
    for (std::size_t k = 0; k < written.size() && first + k + 1 < beats; ++k) {
        SCOPED_TRACE(::testing::Message() << "written interval " << k << " at " << written[k].beatTimeMs() << " ms");
        const std::size_t beat = first + k;
        EXPECT_NEAR(written[k].beatTimeMs() - onsetMs(recording, beat), delayMs, 20.0);
        EXPECT_NEAR(written[k].intervalMs, onsetMs(recording, beat + 1) - onsetMs(recording, beat), 20.0);
    }
    return startZoneBeat;
}

struct WaveCase {
    double heartRateBpm;
    std::uint32_t seed;
    std::int64_t skipped;
};

void PrintTo(const WaveCase& c, std::ostream* out)
{
    *out << c.heartRateBpm << " bpm, seed " << c.seed << ", " << c.skipped << " packets skipped";
}

class SensorPulseWaveAnalysis : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SensorPulseWaveAnalysis, ReadsLikeARealPulse)
{
    const WaveCase c = GetParam();
    const SimulatedRecording recording = recordPulseWave(c.heartRateBpm, c.seed, c.skipped);
    const auto [lowest, highest] = std::minmax_element(recording.samples.begin(), recording.samples.end());
    EXPECT_GT(*lowest, 1000);
    EXPECT_LT(*highest, 4096);
    const std::vector<double> intervals = trueIntervalsMs(recording);
    const double simulatedBpm = 60000.0 / mean(intervals);
    ASSERT_NEAR(simulatedBpm, c.heartRateBpm, 3.0);

    // The engine's APG analysis as the pipeline calls it first (a fresh analysis object).
    ConsoleCapture quiet;
    AnalysisEngine analysisEngine;
    const std::vector<double> wave(recording.samples.begin(), recording.samples.end());
    std::vector<std::int32_t> output(wave.size(), 0);
    const engine::_PTGRESULT apg
        = analysisEngine.APGAnalysis(wave.data(), std::int32_t(wave.size()), output.data(), 2, 1, 0, 2);
    EXPECT_NEAR(apg.dMeanHrt, simulatedBpm, 2.0);
    ASSERT_GE(apg.type, 0);
    ASSERT_LE(apg.type, 6);
    EXPECT_LE(apg.dtype[7], 10.0) << "percent of beats left untyped";
    EXPECT_GE(apg.Age, 20);
    EXPECT_LE(apg.Age, 60);
    EXPECT_LT(apg.bpa, 0.0);
    EXPECT_GT(apg.atoe, 0);
    const bool startZoneBeat = expectSimulatedIntervals(recording, output);

    // The measurement's own road: the same wave, the HRV analysis on its intervals, scored.
    const PPGResult result = analyzeRecording(recording.samples, AnalysisSubject{40, 0, 0}, analysisEngine);
    EXPECT_NEAR(result.mhrt, simulatedBpm, 2.0);
    EXPECT_EQ(result.type, apg.type);
    EXPECT_EQ(result.Age, apg.Age);
    EXPECT_EQ(result.nInterval.size(), writtenIntervals(output).size());
    EXPECT_NEAR(result.meanNN, mean(intervals), 10.0);
    EXPECT_NEAR(result.sdnn, standardDeviation(intervals), 8.0) << "the breathing-linked variation";
    EXPECT_EQ(result.artifact, startZoneBeat ? 1 : 0);
    EXPECT_GT(result.hf, 0.0) << "power at the breathing rate";
}

INSTANTIATE_TEST_SUITE_P(DefaultAndOtherSeeds, SensorPulseWaveAnalysis,
                         ::testing::Values(WaveCase{sim::SensorOptions{}.heartRateBpm, sim::SensorOptions{}.seed,
                                                    kPreviewPackets},
                                           WaveCase{75.0, 2, kPreviewPackets}, WaveCase{75.0, 42, 0},
                                           WaveCase{60.0, 7, kPreviewPackets}, WaveCase{95.0, 9, kPreviewPackets}),
                         [](const ::testing::TestParamInfo<WaveCase>& info) {
                             return std::to_string(std::lround(info.param.heartRateBpm)) + "bpmSeed"
                                  + std::to_string(info.param.seed)
                                  + (info.param.skipped > 0 ? "AfterThePreview" : "FromTheFirstPacket");
                         });

} // namespace
} // namespace tessarin::testing
