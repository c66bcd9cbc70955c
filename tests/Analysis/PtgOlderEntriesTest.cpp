// The two older entries: their own limits, rules and traces, and that they stay inside
// their arrays.
#include "Console.h"
#include "IntervalOutput.h"
#include "PtgDsp.h"
#include "PulseWaveGenerator.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using tessarin::engine::_PTGRESULT;
using tessarin::engine::CPtgDsp;
namespace support = tessarin::testing;

// Picks which of the two older analysis entries runOlder calls; the enumerator names are kept
// exactly as they stand.
enum class Entry { Of20160201, Of20130411 };

// Holds what one call leaves behind: the returned record, the interval array the entry wrote into,
// and all console text printed during that call.
struct OlderRun {
    _PTGRESULT result;
    std::vector<std::int32_t> intervals;
    std::string console;
};

// The interval array is zero-filled to the sample count so that any nonzero entry counts as
// written. Console capture covers only the entry's call. A fresh CPtgDsp per run means no detector
// state carries over between runs.
OlderRun runOlder(Entry entry, const std::vector<double>& samples, int type, int attempt = 1)
{
    OlderRun run;
    run.intervals.assign(samples.size(), 0);
    tessarin::ConsoleCapture console;
    CPtgDsp dsp;
    const auto n = std::int32_t(samples.size());
    run.result = entry == Entry::Of20160201
                   ? dsp.APGAnalysis_20160201(samples.data(), n, run.intervals.data(), type, attempt)
                   : dsp.APGAnalysis_20130411(samples.data(), n, run.intervals.data(), type, attempt);
    run.console = console.text();
    return run;
}

TEST(PtgOlderEntries, UnsupportedTypesAndShortInputGiveTheInitialisedRecord)
{
    const auto samples = support::generatePulseWaveAtRate(70, 22500).samples;
    // 8999 samples is one short of the 9000 that the fuzz test below uses as its minimum; both
    // entries must reject it even with the supported type 2.
    const std::vector<double> shortSamples(samples.begin(), samples.begin() + 8999);
    const struct {
        Entry entry;
        const std::vector<double>* samples;
        int type;
    } cases[] = {
        {Entry::Of20160201, &samples, 0}, {Entry::Of20160201, &samples, 1}, {Entry::Of20160201, &shortSamples, 2},
        {Entry::Of20130411, &samples, 3}, {Entry::Of20130411, &shortSamples, 2},
    };
    for (const auto& c : cases) {
        const OlderRun run = runOlder(c.entry, *c.samples, c.type);
        // A type of -1 and an Age of 0 are the record's initialised values, returned when no
        // analysis runs; no interval may be written either.
        EXPECT_EQ(run.result.type, -1);
        EXPECT_EQ(run.result.Age, 0);
        EXPECT_EQ(support::writtenIntervals(run.intervals).size(), 0u);
    }
}

TEST(PtgOlderEntries, OnlyTheNewerOfThemPrintsTheAnalysisTrace)
{
    const auto samples = support::generatePulseWaveAtRate(70, 22500).samples;
    // rfind(prefix, 0) == 0 checks that the console text starts with the prefix. Only the newer
    // entry prints the extra "dbpPTGData 22500" before the size line.
    EXPECT_EQ(runOlder(Entry::Of20160201, samples, 2).console.rfind("dbpPTGData 22500nSize_In : 22500\n", 0), 0u);
    EXPECT_EQ(runOlder(Entry::Of20130411, samples, 2).console.rfind("nSize_In : 22500\n", 0), 0u);
}

TEST(PtgOlderEntries, DetectOnTheDecimatedPartAndWriteInsideTheIntervalArray)
{
    const auto recording = support::generatePulseWaveAtRate(70, 22500);
    for (Entry entry : {Entry::Of20160201, Entry::Of20130411})
        for (int type : {0, 1, 2})
            for (int attempt : {1, 2}) {
                // The newer entry is run only with type 2, since the test above shows types 0 and
                // 1 give just the initialised record.
                if (entry == Entry::Of20160201 && type != 2)
                    continue;
                SCOPED_TRACE(testing::Message() << int(entry) << " type " << type << " attempt " << attempt);
                const OlderRun run = runOlder(entry, recording.samples, type, attempt);
                const auto written = support::writtenIntervals(run.intervals);
                // Beats come from the first n/5 positions, where the APG lives; at 70 per
                // minute that is one interval per beat of the 45 s.
                EXPECT_GE(written.size(), recording.beatOnsetsMs.size() - 4);
                // Every written index must fall below 5 × 4500 = 22500, inside the array. Each
                // interval must be near 60000 / 70 ≈ 857 ms.
                for (const auto& w : written) {
                    EXPECT_LT(w.index, 5 * 4500);
                    EXPECT_NEAR(w.intervalMs, 860, 20);
                }
                EXPECT_GE(run.result.type, -1);
                EXPECT_LE(run.result.type, 6);
            }
}

TEST(PtgOlderEntries, OnlyTheOldestTakesNoBeatWithinFortySamples)
{
    // Beats 360 ms after the one before (36 decimated samples): beats for the newer entry,
    // noise within the oldest one's 41-sample refractory time.
    std::vector<double> intervals;
    // The intervals alternate 900 ms and 360 ms; 360 ms is the short one that the two entries must
    // treat differently.
    for (int k = 0; k < 60; ++k)
        intervals.push_back(k % 2 ? 360.0 : 900.0);
    const auto recording = support::generatePulseWave(intervals, 22500);
    for (Entry entry : {Entry::Of20160201, Entry::Of20130411}) {
        SCOPED_TRACE(int(entry));
        const auto written = support::writtenIntervals(runOlder(entry, recording.samples, 2).intervals);
        ASSERT_GE(written.size(), 20u);
        // The 410 ms cut counts only the 360 ms intervals and none of the 900 ms ones.
        const auto shortOnes = std::count_if(written.begin(), written.end(), [](const auto& w) { return w.intervalMs < 410; });
        if (entry == Entry::Of20160201) {
            // About half the written intervals should be short; one is allowed to be missed at the
            // ends.
            EXPECT_GE(shortOnes, std::ptrdiff_t(written.size() / 2) - 1);
        } else {
            // The oldest entry drops every 360 ms beat as noise, so none of its written intervals
            // are short.
            EXPECT_EQ(shortOnes, 0);
        }
    }
}

TEST(PtgOlderEntries, NewerOneGivesTheIntervalsOfTheCurrentEntryOnARealRecording)
{
    // Both detect on the same APG with the same threshold and refractory time; only the
    // wave search (another pulse) and the end limit (n for n / 5) differ, so wherever both
    // write an interval it is the same one.
    const auto raw = support::readRecording("neurokit_rest_ppg_0-300s_500hz_150000.i32");
    ASSERT_EQ(raw.size(), 150000u);
    const std::vector<double> samples(raw.begin(), raw.end());
    std::vector<std::int32_t> current(samples.size(), 0);
    {
        tessarin::ConsoleCapture quiet;
        CPtgDsp dsp;
        // The current entry is run with the arguments 2, 1, 0, 2 that the other tests also use.
        // The quiet capture ends with this block, before the older run starts.
        dsp.APGAnalysis(samples.data(), std::int32_t(samples.size()), current.data(), 2, 1, 0, 2);
    }
    const auto older = runOlder(Entry::Of20160201, samples, 2).intervals;
    std::size_t both = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (current[i] == 0 || older[i] == 0)
            continue;
        ++both;
        EXPECT_EQ(older[i], current[i]) << "at " << i;
    }
    const auto written = support::writtenIntervals(current).size();
    // Every interval the current entry writes must also be written, at the same index, by the
    // older entry.
    EXPECT_EQ(both, written);
    EXPECT_GT(written, 400u);
}

TEST(PtgOlderEntries, FuzzedSignalsStayInsideTheArrays)
{
    // The fixed seed 11 makes the six rounds repeat. Lengths start at 9000, so the input is never
    // the too-short case and the analysis always runs.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(9000, 30000);
    std::uniform_real_distribution<double> value(-1e5, 1e5);
    for (int round = 0; round < 6; ++round) {
        const int n = length(random);
        std::vector<double> samples(static_cast<std::size_t>(n));
        for (double& s : samples)
            s = value(random);
        // The oldest entry gets type 1 in rounds 1 and 4; attempt alternates 1 and 2. Nothing is
        // asserted, so only an out-of-range access, seen under the sanitizers, can fail this test.
        for (Entry entry : {Entry::Of20160201, Entry::Of20130411})
            runOlder(entry, samples, round % 3 == 1 && entry == Entry::Of20130411 ? 1 : 2, 1 + round % 2);
    }
}

} // namespace
