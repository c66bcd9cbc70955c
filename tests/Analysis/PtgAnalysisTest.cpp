// APGAnalysis end to end: argument limits, flat and designed recordings, fuzzed lengths and
// the interval output that the HRV analysis reads.
#include "Console.h"
#include "IntervalOutput.h"
#include "PtgDsp.h"
#include "PulseWaveGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using tessarin::engine::_PTGRESULT;
using tessarin::engine::CPtgDsp;
namespace support = tessarin::testing;

struct Analysed {
    _PTGRESULT result;
    std::vector<std::int32_t> intervals;
    std::string console;
};

Analysed analyse(const std::vector<double>& samples, int type = 2, int attempt = 1, int decimation = 2,
                 std::int32_t fill = 0)
{
    Analysed out;
    out.intervals.assign(samples.size(), fill);
    tessarin::ConsoleCapture console;
    CPtgDsp dsp;
    out.result = dsp.APGAnalysis(samples.data(), std::int32_t(samples.size()), out.intervals.data(), type,
                                 attempt, 0, decimation);
    out.console = console.text();
    return out;
}

bool isInitialised(const _PTGRESULT& r)
{
    const _PTGRESULT cleared = [] {
        _PTGRESULT c{};
        c.type = -1;
        return c;
    }();
    return r.type == -1 && r.dPw == cleared.dPw && r.nAgeHist == cleared.nAgeHist && r.dtype == cleared.dtype
        && r.Age == 0 && r.npParaX == cleared.npParaX;
}

TEST(PtgAnalysis, UnsupportedArgumentsGiveTheInitialisedRecordAndNoInterval)
{
    const auto recording = support::generatePulseWaveAtRate(70, 22500).samples;
    const std::vector<double> shortRecording(recording.begin(), recording.begin() + 8999);
    const struct {
        const std::vector<double>* samples;
        int type, decimation;
    } cases[] = {
        {&shortRecording, 2, 2}, {&recording, 0, 2}, {&recording, 1, 2}, {&recording, 3, 2},
        {&recording, 2, 0},      {&recording, 2, 1}, {&recording, 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.samples->size() << " type " << c.type << " decimation " << c.decimation);
        const Analysed a = analyse(*c.samples, c.type, 1, c.decimation, 7);
        EXPECT_TRUE(isInitialised(a.result));
        EXPECT_EQ(a.intervals, std::vector<std::int32_t>(c.samples->size(), 7));
        EXPECT_EQ(a.console, "dbpPTGData " + std::to_string(c.samples->size()));
    }
    std::int32_t unused = 0;
    CPtgDsp dsp;
    tessarin::ConsoleCapture quiet;
    EXPECT_TRUE(isInitialised(dsp.APGAnalysis(static_cast<const double*>(nullptr), 22500, &unused, 2, 1, 0, 2)));
    EXPECT_TRUE(isInitialised(dsp.APGAnalysis(static_cast<const std::int32_t*>(nullptr), 22500, &unused, 2, 1, 0, 2)));
}

TEST(PtgAnalysis, TraceLinesKeepTheirExactTexts)
{
    const Analysed a = analyse(std::vector<double>(22500, 0.0));
    EXPECT_EQ(a.console.rfind("dbpPTGData 22500nSize_In : 22500\nnSize_Out : 4500\n", 0), 0u) << a.console;
}

struct Detection {
    std::vector<tessarin::engine::PtgBeatMark> beats;
    std::vector<std::int64_t> rearms;
};

// Runs the steps of the analysis one by one to look at the beat table before it is released.
Detection detect(const std::vector<double>& samples, int attempt = 1, bool rearm = true)
{
    const int n = int(samples.size()), count = n / 5;
    std::vector<double> decimated(count), pulse(count), apg(count);
    CPtgDsp::Downsampling(samples.data(), decimated.data(), n, count);
    CPtgDsp::Firfilter(decimated.data(), pulse.data(), count);
    if (attempt != 1) {
        decimated = pulse;
        CPtgDsp::Firfilter(decimated.data(), pulse.data(), count);
    }
    CPtgDsp dsp;
    tessarin::ConsoleCapture quiet;
    dsp.APGPreprocessing_2013(samples.data(), n, apg.data(), count, 5, attempt);
    dsp.m_dThreshold = CPtgDsp::ThresholdOfThreeWindows(apg);
    std::vector<std::int32_t> intervals(samples.size());
    dsp.DetectBeats({count, dsp.m_nBPM_200, true, rearm}, {apg, pulse, intervals});
    return {dsp.m_beatMarks, dsp.m_rearmPositions};
}

std::vector<tessarin::engine::PtgBeatMark> detectedBeats(const std::vector<double>& samples)
{
    return detect(samples).beats;
}

TEST(PtgAnalysis, FlatZeroRecordingHasNoBeatButAConstantHasOneAtTheUnfilteredTail)
{
    // The taps sum to 0.9999 and the last 15 samples pass unfiltered, so a non-zero constant
    // leaves a step of 0.0001 x c in the APG at S - 15, which the zero initial threshold takes.
    EXPECT_TRUE(detectedBeats(std::vector<double>(22500, 0.0)).empty());
    const auto beats = detectedBeats(std::vector<double>(22500, 1000.0));
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_EQ(beats[0].position, 4490);
    EXPECT_FALSE(beats[0].wavesFound);
    for (double level : {0.0, 1000.0}) {
        const Analysed a = analyse(std::vector<double>(22500, level));
        EXPECT_EQ(support::writtenIntervals(a.intervals).size(), 0u) << level;
    }
}

// Every written interval matches one true beat-to-beat interval to within the 10 ms grid of
// the decimated positions (each end can be off by one position).
void expectIntervalsFollowTheBeats(const support::PulseRecording& recording, const std::vector<std::int32_t>& output)
{
    const auto written = support::writtenIntervals(output);
    const auto& onsets = recording.beatOnsetsMs;
    ASSERT_GE(onsets.size(), 4u);
    // Each beat except the last few (no room for the wave search) writes one interval.
    EXPECT_GE(written.size(), onsets.size() - 3);
    EXPECT_LE(written.size(), onsets.size() - 1);
    double delay = written.front().beatTimeMs() - onsets.front();
    for (std::size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(k);
        const double trueInterval = onsets[k + 1] - onsets[k];
        EXPECT_NEAR(written[k].intervalMs, trueInterval, 20.0);
        EXPECT_NEAR(written[k].beatTimeMs() - onsets[k], delay, 20.0);
        EXPECT_EQ(written[k].intervalMs % 10, 0);
    }
}

TEST(PtgAnalysis, DesignedRecordingWritesOneIntervalPerHeartbeat)
{
    const struct {
        double meanMs, swingMs;
        std::size_t samples;
        int attempt;
        double offset, noise;
    } cases[] = {
        {850, 60, 22500, 1, 30000, 0},  {600, 30, 22500, 2, 30000, 0}, {1100, 80, 90000, 1, 5000, 20},
        {750, 120, 150000, 1, 30000, 40}, {450, 10, 22500, 1, 30000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meanMs << " ms, n " << c.samples);
        support::PulseShape shape;
        shape.dcOffset = c.offset;
        shape.noiseAmplitude = c.noise;
        const auto intervals = support::swingingIntervalsMs(c.meanMs, c.swingMs, 4.5, 1000);
        const auto recording = support::generatePulseWave(intervals, c.samples, shape);
        const Analysed a = analyse(recording.samples, 2, c.attempt);
        expectIntervalsFollowTheBeats(recording, a.intervals);
    }
}

TEST(PtgAnalysis, FlatStretchReArmsAfterItAndAddsNoBeat)
{
    // At 75 beats a minute 8 s are ten beats: the signal held from the onset of a beat near
    // 80 s to the onset ten beats later joins the beats after it without a step. No beat
    // inside; one re-arm, at the first candidate after it; the beats of the detector
    // without the re-arm.
    const auto recording = support::generatePulseWaveAtRate(75, 90000);
    auto samples = recording.samples;
    const auto& onsets = recording.beatOnsetsMs;
    const auto held = std::lower_bound(onsets.begin(), onsets.end(), 80000.0);
    ASSERT_GT(onsets.end() - held, 10);
    const auto from = std::size_t(std::lround(*held / 2)), to = std::size_t(std::lround(held[10] / 2));
    std::fill(samples.begin() + std::ptrdiff_t(from), samples.begin() + std::ptrdiff_t(to), samples[from]);

    const Detection rearmed = detect(samples);
    const Detection plain = detect(samples, 1, false);
    std::vector<std::int64_t> positions, plainPositions;
    for (const auto& beat : rearmed.beats)
        positions.push_back(beat.position);
    for (const auto& beat : plain.beats)
        plainPositions.push_back(beat.position);
    EXPECT_EQ(positions, plainPositions);
    const auto heldFrom = std::int64_t(from / 5), heldTo = std::int64_t(to / 5);
    const auto after = std::find_if(positions.begin(), positions.end(), [&](auto p) { return p > heldFrom; });
    ASSERT_NE(after, positions.end());
    EXPECT_GE(*after, heldTo);
    // The filter's 15 samples to each side let the end of the hold show that much earlier.
    ASSERT_EQ(rearmed.rearms.size(), 1u);
    EXPECT_GE(rearmed.rearms[0], heldTo - 15);
    EXPECT_LT(rearmed.rearms[0], *after);
}

TEST(PtgAnalysis, SameObjectGivesTheSameOutputTwice)
{
    const auto recording = support::generatePulseWaveAtRate(72, 22500).samples;
    std::vector<std::int32_t> first(22500), second(22500);
    CPtgDsp dsp;
    tessarin::ConsoleCapture quiet;
    dsp.APGAnalysis(recording.data(), 22500, first.data(), 2, 1, 0, 2);
    dsp.APGAnalysis(recording.data(), 22500, second.data(), 2, 1, 0, 2);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(dsp.m_pPwDataDown.empty());
}

TEST(PtgAnalysis, DeinitClearsTheOwnedArraysAndLeavesTheObjectUsable)
{
    const auto recording = support::generatePulseWaveAtRate(72, 22500).samples;
    std::vector<std::int32_t> before(22500), after(22500);
    CPtgDsp dsp;
    tessarin::ConsoleCapture quiet;
    dsp.APGAnalysis(recording.data(), 22500, before.data(), 2, 1, 0, 2);
    EXPECT_NE(dsp.m_cntType, (std::array<std::int32_t, 8>{}));
    dsp.deinit();
    EXPECT_EQ(dsp.m_cntType, (std::array<std::int32_t, 8>{}));
    EXPECT_EQ(dsp.m_cntDetailedType, (std::array<std::int32_t, 27>{}));
    EXPECT_EQ(dsp.m_arrayAtoABuff, (std::array<std::int32_t, 7>{}));
    dsp.APGAnalysis(recording.data(), 22500, after.data(), 2, 1, 0, 2);
    EXPECT_EQ(before, after);
}

TEST(PtgAnalysis, FuzzedLengthsAndSignalsStayInsideTheArrays)
{
    // Under the sanitizers any read or write outside an array ends the run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(9000, 40000);
    std::uniform_real_distribution<double> value(-1e5, 1e5);
    for (int round = 0; round < 12; ++round) {
        const int n = round < 4 ? 9000 + round : length(random);
        SCOPED_TRACE(n);
        std::vector<double> samples;
        if (round % 2)
            for (int i = 0; i < n; ++i)
                samples.push_back(value(random));
        else
            samples = support::generatePulseWaveAtRate(50 + 10 * round, std::size_t(n)).samples;
        if (round == 5)
            for (int i = 3000; i < 3100; ++i)
                samples[std::size_t(i)] = std::nan(""); // a gap in the data must not break anything
        const Analysed a = analyse(samples, 2, 1 + round % 2);
        for (const auto& w : support::writtenIntervals(a.intervals)) {
            EXPECT_GT(w.intervalMs, 0);
            EXPECT_EQ(w.index % 5, 0);
        }
    }
}


TEST(PtgAnalysis, CleanDesignedRecordingGivesACompleteRecordOfMostlyTypedBeats)
{
    const struct {
        double offset, noise, wander;
        int gender;
    } cases[] = {{30000, 0, 0, 0}, {0, 0, 0, 1}, {30000, 15, 300, 0}, {5000, 15, 300, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " noise " << c.noise << " gender " << c.gender);
        support::PulseShape shape;
        shape.dcOffset = c.offset;
        shape.noiseAmplitude = c.noise;
        shape.wanderAmplitude = c.wander;
        const auto recording = support::generatePulseWave(support::swingingIntervalsMs(850, 60, 4.5, 100), 22500, shape);
        std::vector<std::int32_t> intervals(22500);
        tessarin::ConsoleCapture quiet;
        CPtgDsp dsp;
        const _PTGRESULT r = dsp.APGAnalysis(recording.samples.data(), 22500, intervals.data(), 2, 1, c.gender, 2);
        std::printf("type %d detailed %d age %d bpa %.3f dpa %.3f index %.3f atoe %d rate %.1f invalid %.1f%%\n",
                    r.type, r.DetailedType, r.Age, r.bpa, r.dpa, r.PtgInde, r.atoe, r.dMeanHrt, r.dtype[7]);
        ASSERT_GE(r.type, 0);
        ASSERT_LE(r.type, 6);
        EXPECT_LE(r.dtype[7], 10.0); // mostly typed
        double shares = 0;
        for (int k = 0; k < 7; ++k)
            shares += r.dtype[k];
        EXPECT_NEAR(shares, 100.0, 1e-9);
        EXPECT_NEAR(r.dMeanHrt, 60000.0 / 850, 3.0);
        int histogram = 0;
        for (int count : r.nAgeHist)
            histogram += count;
        // One beat per heartbeat: the typed beats are all detected beats but the last three.
        EXPECT_NEAR(histogram, double(recording.beatOnsetsMs.size()) - 3, 1.0);
        const int bands[7][2] = {{20, 29}, {30, 45}, {46, 59}, {60, 69}, {70, 89}, {70, 89}, {70, 89}};
        EXPECT_GE(r.Age, bands[r.type][0]);
        EXPECT_LE(r.Age, bands[r.type][1]);
        EXPECT_GT(r.atoe, 0);
        EXPECT_LT(r.bpa, 0);
        EXPECT_EQ(r.npParaX[0], 23);
        EXPECT_NE(r.dPw[60], 0.0);
        EXPECT_NE(r.dAccpw[24], 0.0);
    }
}

TEST(PtgAnalysis, GoldenFiguresOfOneDesignedRecording)
{
    // Pinned so that a change of the shared pipeline (the older entries are variants of it)
    // shows here; review a change of these figures as a change of every result.
    const auto recording = support::generatePulseWave(support::swingingIntervalsMs(850, 60, 4.5, 100), 22500);
    const Analysed a = analyse(recording.samples);
    const auto written = support::writtenIntervals(a.intervals);
    ASSERT_GE(written.size(), 6u);
    std::vector<std::int32_t> firstIntervals;
    for (std::size_t k = 0; k < 6; ++k)
        firstIntervals.push_back(written[k].intervalMs);
    EXPECT_EQ(written.front().index, 345);
    EXPECT_EQ(firstIntervals, (std::vector<std::int32_t>{850, 910, 870, 800, 810, 890}));
    EXPECT_EQ(written.size(), 50u);
    EXPECT_EQ(a.result.type, 1);
    EXPECT_EQ(a.result.DetailedType, 3);
    EXPECT_EQ(a.result.Age, 30);
    EXPECT_EQ(a.result.atoe, 260);
    EXPECT_NEAR(a.result.bpa, -1.5054, 5e-4);
    EXPECT_NEAR(a.result.PtgInde, -1.7415, 5e-4);
}

} // namespace
