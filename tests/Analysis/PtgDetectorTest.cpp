// The beat detector on hand-built APG arrays: refractory rule, position scan, threshold
// updates, the cumulative segment width and the interval output.
#include "PtgDsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tessarin::engine::CPtgDsp;
using tessarin::engine::PtgRunRules;
using tessarin::engine::PtgSignals;

// A peak at m (value 100) with 40 one sample later: the candidate is found at m + 1 (40 is
// below half the maximum) and the position scan m+1 .. m+5 picks m + 1, v = 40.
void addPeak(std::vector<double>& apg, int m, double height = 100, double after = 40)
{
    apg[m] = height;
    apg[m + 1] = after;
}

struct DetectorRun {
    std::vector<double> apg;
    std::vector<double> pulse;
    std::vector<std::int32_t> intervals;
    CPtgDsp dsp;

    explicit DetectorRun(int positions) : apg(positions, 0.0), pulse(positions, 30000.0), intervals(5 * positions, 0) {}

    void detect(double threshold = 50, bool rearm = true, bool olderRefractory = false)
    {
        std::vector<double> scratch(5 * apg.size(), 0.0);
        std::vector<double> out(apg.size());
        dsp.APGPreprocessing_2013(scratch.data(), 0, out.data(), 0, 5, 1); // detector reset only
        dsp.m_dThreshold = threshold;
        const std::int32_t refractory = olderRefractory ? dsp.m_nBPM_150 : dsp.m_nBPM_200;
        const PtgRunRules rules{std::int64_t(apg.size()), refractory, true, rearm};
        dsp.DetectBeats(rules, PtgSignals{apg, pulse, intervals});
    }
    std::vector<int> positions() const
    {
        std::vector<int> p;
        for (const auto& mark : dsp.m_beatMarks)
            p.push_back(mark.position);
        return p;
    }
};

TEST(PtgDetector, FirstBeatNoEarlierThanSample30AndRefractoryOf31Samples)
{
    // Candidates are found one sample after each peak: at 29, 30, 60 (30 after), 61 (31 after).
    DetectorRun early(400);
    addPeak(early.apg, 28);
    early.detect();
    EXPECT_TRUE(early.positions().empty());
    EXPECT_EQ(early.dsp.m_nNCount, 1);

    DetectorRun run(400);
    addPeak(run.apg, 29);
    addPeak(run.apg, 59);  // 30 samples after the first detection: noise
    addPeak(run.apg, 91);  // 32 after the first: a beat
    addPeak(run.apg, 121); // 30 after: noise
    addPeak(run.apg, 153); // 32 after: a beat
    run.detect();
    EXPECT_EQ(run.positions(), (std::vector<int>{30, 92, 154}));
    EXPECT_EQ(run.dsp.m_nNCount, 2);
    EXPECT_EQ(run.dsp.m_beatMarks[0].spacing, 31);
    EXPECT_EQ(run.dsp.m_beatMarks[1].spacing, 62);
}

TEST(PtgDetector, OlderRefractoryMinimumNeedsFortyOneSamples)
{
    // The refractory minimum of the oldest entry: a candidate 31..40 samples after the
    // previous beat's detection is noise, one 41 samples after it a beat.
    for (int after = 31; after <= 41; ++after) {
        SCOPED_TRACE(after);
        DetectorRun run(400);
        addPeak(run.apg, 99);          // detection at 100
        addPeak(run.apg, 99 + after);  // detection at 100 + after
        run.detect(50, true, true);
        EXPECT_EQ(run.dsp.m_beatMarks.size(), after < 41 ? 1u : 2u);
        EXPECT_EQ(run.dsp.m_nNCount, after < 41 ? 1 : 0);
    }
}

TEST(PtgDetector, CandidateOfExactlyTheThresholdIsABeatBelowItNoise)
{
    DetectorRun run(400);
    addPeak(run.apg, 50, 60);
    addPeak(run.apg, 150, 59.999);
    run.detect(60);
    EXPECT_EQ(run.positions(), (std::vector<int>{51}));
    EXPECT_EQ(run.dsp.m_nNCount, 1);
}

TEST(PtgDetector, PositionIsTheLargestValueAfterTheMaximumLatestOnTies)
{
    DetectorRun run(400);
    run.apg[100] = 100; // the maximum; candidate at 101 (40 < 50)
    run.apg[101] = 40;
    run.apg[103] = 45;  // largest of 101..105
    run.apg[200] = 100;
    run.apg[201] = 30;  // all of 201..205 below 40 but 204 = 205
    run.apg[204] = 35;
    run.apg[205] = 35;
    run.detect();
    EXPECT_EQ(run.positions(), (std::vector<int>{103, 205}));
    EXPECT_EQ(run.dsp.m_beatMarks[0].value, 45);

    DetectorRun flat(400); // a lone spike: every scanned value is 0, the farthest wins
    flat.apg[100] = 100;
    flat.detect();
    EXPECT_EQ(flat.positions(), (std::vector<int>{105}));
}

TEST(PtgDetector, MaximumHeldForMoreThanTenSamplesEndsTheCandidate)
{
    DetectorRun run(400);
    for (int i = 100; i < 130; ++i)
        run.apg[i] = 60; // no drop below half: the candidate comes 11 samples after the rise
    run.detect();
    ASSERT_EQ(run.dsp.m_beatMarks.size(), 1u);
    EXPECT_EQ(run.dsp.m_nMaxValue_Pos, 99);
    EXPECT_EQ(run.positions(), (std::vector<int>{105}));
}

TEST(PtgDetector, ThresholdMovesFromTheEighthBeatAndNoiseFromTheEighthNoisePeak)
{
    DetectorRun run(3000);
    for (int k = 0; k < 7; ++k)
        addPeak(run.apg, 100 + 60 * k);
    run.detect();
    EXPECT_EQ(run.dsp.m_dThreshold, 50); // seven beats: unchanged

    DetectorRun eight(3000);
    for (int k = 0; k < 8; ++k)
        addPeak(eight.apg, 100 + 60 * k);
    // Seven noise peaks below the threshold, then an eighth: only the eighth moves it. They
    // follow the last beat closely, so the rhythm is not taken as lost.
    for (int k = 0; k < 8; ++k)
        addPeak(eight.apg, 540 + 30 * k, 10, 2);
    eight.detect();
    // sm = 40 (the v of beats 3..7), nm = 10 from the last four noise values.
    EXPECT_EQ(eight.dsp.m_nNCount, 8);
    EXPECT_DOUBLE_EQ(eight.dsp.m_dThreshold, 10 + 0.5 * (40 - 10));

    DetectorRun seven(3000);
    for (int k = 0; k < 8; ++k)
        addPeak(seven.apg, 100 + 60 * k);
    for (int k = 0; k < 7; ++k)
        addPeak(seven.apg, 540 + 30 * k, 10, 2);
    seven.detect();
    EXPECT_DOUBLE_EQ(seven.dsp.m_dThreshold, 0.5 * 40);
}

TEST(PtgDetector, SegmentWidthIsSeventyPercentOfTheCumulativeMeanSpacing)
{
    // Spacings of exactly 85 give ceil(59.5) = 60; 86 gives 61, which becomes 50.
    for (const auto& [spacing, width] : {std::pair{85, 60}, std::pair{86, 50}, std::pair{40, 28}}) {
        SCOPED_TRACE(spacing);
        DetectorRun run(2000);
        for (int k = 0; k < 5; ++k)
            addPeak(run.apg, spacing - 2 + spacing * k); // detections at spacing - 1 + spacing k
        run.detect();
        ASSERT_EQ(run.dsp.m_beatMarks.size(), 5u);
        for (const auto& mark : run.dsp.m_beatMarks)
            EXPECT_EQ(mark.spacing, spacing);
        EXPECT_EQ(run.dsp.m_nSWN, width);
        EXPECT_EQ(run.dsp.m_nA, width + 2);
    }
}

TEST(PtgDetector, IntervalGoesToFiveTimesThePreviousPositionInMilliseconds)
{
    DetectorRun run(1000);
    const int peaks[] = {100, 180, 275, 350};
    for (int m : peaks)
        addPeak(run.apg, m);
    run.detect();
    ASSERT_EQ(run.positions(), (std::vector<int>{101, 181, 276, 351}));
    std::vector<std::int32_t> expected(run.intervals.size(), 0);
    expected[5 * 101] = 800;
    expected[5 * 181] = 950;
    expected[5 * 276] = 750;
    EXPECT_EQ(run.intervals, expected);
}

TEST(PtgDetector, BeatCloseToTheEndGetsNoWavesAndWritesNoInterval)
{
    DetectorRun run(300);
    addPeak(run.apg, 100);
    addPeak(run.apg, 200); // p = 201, w = 50 (first width): 201 + 100 >= 300
    run.detect();
    ASSERT_EQ(run.positions(), (std::vector<int>{101, 201}));
    EXPECT_TRUE(run.dsp.m_beatMarks[0].wavesFound);
    EXPECT_FALSE(run.dsp.m_beatMarks[1].wavesFound);
    EXPECT_EQ(run.dsp.m_pPwDataDown[1].nPos, (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(run.dsp.m_pPwDataDown[1].dAmp, (std::array<double, 5>{}));
    EXPECT_EQ(std::count_if(run.intervals.begin(), run.intervals.end(), [](int v) { return v != 0; }), 0);
}

TEST(PtgDetector, BeatAtTheVeryEndScansOnlyInsideTheArray)
{
    // The scan would read up to four entries past the end; under the sanitizers this shows.
    for (int last = 2; last <= 5; ++last) {
        SCOPED_TRACE(last);
        DetectorRun run(200);
        run.apg[200 - last] = 100;
        run.detect();
        ASSERT_EQ(run.dsp.m_beatMarks.size(), last >= 2 ? 1u : 0u);
        EXPECT_LT(run.positions()[0], 200);
    }
}

// Eight beats (v = 40) whose detections end at 521, so that r counts 0 at sample 522; then
// candidates found at the given samples with the given heights; then, 60 samples after the
// last of them, `beatsAfter` beats of 150 (v = 60). Each beat can be followed by a noise
// peak of 12 found 12 samples after its detection (inside the refractory time).
struct Candidate {
    int found = 0; // 0: none
    double height = 0;
};

struct LostRhythm {
    Candidate first;
    Candidate second;
    int beatsBefore = 8;
    int beatsAfter = 20;
    bool noiseBefore = false;
    bool noiseAfter = false;

    DetectorRun run() const
    {
        DetectorRun run(4000);
        const auto addBeat = [&](int m, double height, double after, bool noise) {
            addPeak(run.apg, m, height, after);
            if (noise)
                addPeak(run.apg, m + 12, 12, 2);
        };
        for (int k = 0; k < beatsBefore; ++k)
            addBeat(100 + 60 * k, 100, 40, noiseBefore);
        for (const Candidate& c : {first, second})
            if (c.found)
                addPeak(run.apg, c.found - 1, c.height, 2);
        const int last = second.found ? second.found : first.found;
        for (int k = 0; k < beatsAfter; ++k)
            addBeat(last + 59 + 60 * k, 150, 60, noiseAfter);
        return run;
    }
    int candidates() const { return second.found ? 2 : 1; }
};

TEST(PtgDetector, ThreeSecondsWithoutABeatReArmTheDetectorOnce)
{
    // A candidate of 100 is a beat with or without a re-arm (the beats after it give a
    // re-armed threshold of 0.3 x 150); one of 10 stays noise, so the rhythm stays lost.
    const struct {
        const char* what;
        LostRhythm scenario;
        std::vector<std::int64_t> rearms;
    } cases[] = {
        {"r = 299", {{821, 100}, {}}, {}},
        {"r = 300", {{822, 100}, {}}, {822}},
        {"a second one 299 later", {{822, 10}, {1121, 100}}, {822}},
        {"a second one 300 later", {{822, 10}, {1122, 100}}, {822, 1122}},
        {"after seven beats", {{762, 100}, {}, 7}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DetectorRun run = c.scenario.run();
        run.detect();
        EXPECT_EQ(run.dsp.m_rearmPositions, c.rearms);
        EXPECT_EQ(run.dsp.m_nNCount, c.scenario.candidates() - 1);
        EXPECT_EQ(run.dsp.m_beatMarks.size(), std::size_t(c.scenario.beatsBefore + 1 + 20));
    }
}

TEST(PtgDetector, AfterAReArmTheMediansCountAgainFromTheEighthBeat)
{
    // The re-arm at 822 finds 150 in the first window only: the threshold is 0, so the
    // candidate of 10 is the first beat after it. From the eighth beat after it sm = 60 from
    // its own beats alone; the noise median waits for the eighth noise peak after it and
    // eight beats after it, however much noise came before.
    const struct {
        LostRhythm scenario;
        double threshold;
    } cases[] = {
        {{{822, 10}, {}, 8, 6}, 0.0},
        {{{822, 10}, {}, 8, 7}, 0.5 * 60},
        {{{822, 10}, {}, 8, 7, true, true}, 0.5 * 60},
        {{{822, 10}, {}, 8, 8, true, true}, 12 + 0.5 * (60 - 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenario.beatsAfter << " beats after, noise " << c.scenario.noiseAfter);
        DetectorRun run = c.scenario.run();
        run.detect();
        ASSERT_EQ(run.dsp.m_rearmPositions, (std::vector<std::int64_t>{822}));
        ASSERT_EQ(run.dsp.m_beatMarks.size(), std::size_t(8 + 1 + c.scenario.beatsAfter));
        EXPECT_DOUBLE_EQ(run.dsp.m_dThreshold, c.threshold);
    }
}

TEST(PtgDetector, ReArmTakesTheMiddleOfTheThreeWindowMaximaAhead)
{
    // Eight beats, then a beat candidate found at 822 re-arms. Seven beats of 100 follow it,
    // the last six with two small noise peaks inside their refractory time: the noise median
    // waits for eight beats after the re-arm, so the threshold stays as the re-arm set it.
    // Noise peaks of 200 and 500, also inside the refractory time, set the window maxima: the
    // threshold must be 0.3 x 200, the middle of (200, 500, 100). The 500 lies on the first
    // sample of the second window; near the end the windows start 1800 before it.
    const struct {
        const char* what;
        int positions;
        int highPeak;
    } cases[] = {
        {"windows from the candidate", 4000, 1422}, // 822..1421, 1422..2021, 2022..2621
        {"the last 1800 samples", 2600, 1410},      // 800..1399, 1400..1999, 2000..2599
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DetectorRun run(c.positions);
        for (int k = 0; k < 8; ++k)
            addPeak(run.apg, 100 + 60 * k);     // found at 101..521, v = 40
        addPeak(run.apg, 821, 100, 2);          // found at 822, three seconds after
        for (int found : {1100, 1395, 1680, 1960, 2240, 2520}) {
            addPeak(run.apg, found - 1);
            addPeak(run.apg, found + 5, 12, 2);
            addPeak(run.apg, found + 9, 12, 2);
        }
        addPeak(run.apg, 1111, 200, 2);
        addPeak(run.apg, c.highPeak, 500, 2);
        run.detect();
        ASSERT_EQ(run.dsp.m_rearmPositions, (std::vector<std::int64_t>{822}));
        EXPECT_EQ(run.dsp.m_beatMarks.size(), 8u + 7u);
        EXPECT_EQ(run.dsp.m_nNCount, 6 * 2 + 2);
        EXPECT_DOUBLE_EQ(run.dsp.m_dThreshold, 0.3 * 200);
    }
}

TEST(PtgDetector, WithoutTheReArmALostRhythmKeepsTheOldThreshold)
{
    DetectorRun run = LostRhythm{{822, 10}, {}, 8, 0}.run();
    run.detect(50, false);
    EXPECT_TRUE(run.dsp.m_rearmPositions.empty());
    EXPECT_EQ(run.dsp.m_nNCount, 1);
    EXPECT_DOUBLE_EQ(run.dsp.m_dThreshold, 0.5 * 40);
}

} // namespace
