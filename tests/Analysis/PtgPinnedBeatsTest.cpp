// The beats and intervals of the real recordings whose rhythm never pauses for three
// seconds, pinned in golden files: a change of the detector must leave them as they are.
// TESSARIN_WRITE_GOLDEN=1 writes the files anew from the running code instead of comparing;
// review the diff of such a run as a change of every result.
#include "Console.h"
#include "IntervalOutput.h"
#include "PtgDsp.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tessarin::engine::CPtgDsp;
namespace support = tessarin::testing;

constexpr const char* steadyRecordings[] = {
    "neurokit_rest_ppg_0-300s_500hz_150000", "heartpy_data2_40-85s_500hz_22500",
    "welltory_s06_15-60s_500hz_22500",       "welltory_s16_15-60s_500hz_22500",
    "welltory_s17_15-60s_500hz_22500",       "welltory_s21_15-60s_500hz_22500",
};

// "beats N", then one line "full-rate index  interval ms" per written interval.
std::string beatsText(const std::vector<double>& samples)
{
    std::vector<std::int32_t> intervals(samples.size(), 0);
    tessarin::ConsoleCapture quiet;
    CPtgDsp dsp;
    dsp.APGAnalysis(samples.data(), std::int32_t(samples.size()), intervals.data(), 2, 1, 0, 2);
    std::ostringstream text;
    text << "beats " << dsp.m_nACount << "\n";
    for (const auto& written : support::writtenIntervals(intervals))
        text << written.index << " " << written.intervalMs << "\n";
    return text.str();
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PtgPinnedBeats, SteadyRecordingsKeepTheirBeatsAndIntervals)
{
    const char* write = std::getenv("TESSARIN_WRITE_GOLDEN");
    for (const char* stem : steadyRecordings) {
        SCOPED_TRACE(stem);
        const auto raw = support::readRecording(std::string(stem) + ".i32");
        ASSERT_FALSE(raw.empty());
        const std::string actual = beatsText(std::vector<double>(raw.begin(), raw.end()));
        const std::string golden = std::string(TESSARIN_ANALYSIS_GOLDEN_DIR) + "/" + stem + ".beats";
        if (write && *write == '1') {
            std::ofstream(golden, std::ios::binary) << actual;
            continue;
        }
        const std::string expected = readText(golden);
        ASSERT_FALSE(expected.empty()) << "no golden file " << golden;
        EXPECT_EQ(actual, expected);
    }
}

} // namespace
