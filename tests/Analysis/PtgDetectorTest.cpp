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

    void detect(double threshold = 50)
    {
        std::vector<double> scratch(5 * apg.size(), 0.0);
        std::vector<double> out(apg.size());
        dsp.APGPreprocessing_2013(scratch.data(), 0, out.data(), 0, 5, 1); // detector reset only
        dsp.m_dThreshold = threshold;
        const PtgRunRules rules{std::int64_t(apg.size()), dsp.m_nBPM_200, true};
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
    // Seven noise peaks below the threshold, then an eighth: only the eighth moves it.
    for (int k = 0; k < 8; ++k)
        addPeak(eight.apg, 1000 + 60 * k, 10, 2);
    eight.detect();
    // sm = 40 (the v of beats 3..7), nm = 10 from the last four noise values.
    EXPECT_EQ(eight.dsp.m_nNCount, 8);
    EXPECT_DOUBLE_EQ(eight.dsp.m_dThreshold, 10 + 0.5 * (40 - 10));

    DetectorRun seven(3000);
    for (int k = 0; k < 8; ++k)
        addPeak(seven.apg, 100 + 60 * k);
    for (int k = 0; k < 7; ++k)
        addPeak(seven.apg, 1000 + 60 * k, 10, 2);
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

} // namespace
