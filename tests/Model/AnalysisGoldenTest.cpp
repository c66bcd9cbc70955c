// Every field of the pipeline's result, bit for bit, against golden files: the eight real
// recordings of tests/data and a few designed ones, each for ages 45 and 70, both
// genders and both populations. A change of any analysis result shows here; these files
// change only when a result is meant to change, never with a change of speed or layout.
//
// Doubles are written as C hex floats (%a), which read back to the same bits, a NaN as its
// bit pattern; integers in decimal. TESSARIN_WRITE_GOLDEN=1 writes the files anew from the
// running code instead of comparing: review their diff as a change of every result.
#include "AnalysisEngine.h"
#include "AnalysisPipeline.h"
#include "Console.h"
#include "PulseWaveGenerator.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tessarin {
namespace {

std::string doubleText(double v)
{
    char text[64];
    if (std::isnan(v))
        std::snprintf(text, sizeof text, "nan:%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    else
        std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// One line per field, "name value" or "name count value...", in the record's order.
class FieldWriter {
public:
    void scalar(const char* name, double v) { m_lines.push_back(std::string(name) + " " + doubleText(v)); }
    void scalar(const char* name, std::int64_t v) { m_lines.push_back(std::string(name) + " " + std::to_string(v)); }
    void scalar(const char* name, std::int32_t v) { scalar(name, std::int64_t(v)); }
    template <typename T>
    void list(const char* name, const std::vector<T>& values)
    {
        std::string line = name;
        line += ' ';
        line += std::to_string(values.size());
        for (const T& v : values) {
            line += ' ';
            if constexpr (std::is_floating_point_v<T>)
                line += doubleText(v);
            else
                line += std::to_string(v);
        }
        m_lines.push_back(line);
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

std::vector<std::string> resultLines(const PPGResult& r)
{
    FieldWriter w;
    w.scalar("mhrt", r.mhrt);
    w.scalar("maxHrt", r.maxHrt);
    w.scalar("minHrt", r.minHrt);
    w.scalar("artifact", r.artifact);
    w.scalar("meanNN", r.meanNN);
    w.scalar("psi", r.psi);
    w.scalar("sdnn", r.sdnn);
    w.scalar("rmssd", r.rmssd);
    w.scalar("rrv", r.rrv);
    w.scalar("apen", r.apen);
    w.scalar("srd", r.srd);
    w.scalar("tsrd", r.tsrd);
    w.scalar("tp", r.tp);
    w.scalar("vlf", r.vlf);
    w.scalar("lf", r.lf);
    w.scalar("hf", r.hf);
    w.scalar("HFNorm", r.HFNorm);
    w.scalar("LFNorm", r.LFNorm);
    w.scalar("Ratio", r.Ratio);
    w.scalar("stressScore", r.stressScore);
    w.scalar("psiScore", r.psiScore);
    w.scalar("msiScore", r.msiScore);
    w.scalar("sdnnScore", r.sdnnScore);
    w.scalar("TPScore", r.TPScore);
    w.scalar("RatioScore", r.RatioScore);
    w.scalar("LFScore", r.LFScore);
    w.scalar("HFScore", r.HFScore);
    w.scalar("hrtState", r.hrtState);
    w.scalar("sdnnState", r.sdnnState);
    w.scalar("psiState", r.psiState);
    w.scalar("msiState", r.msiState);
    w.scalar("tpState", r.tpState);
    w.scalar("lfState", r.lfState);
    w.scalar("hfState", r.hfState);
    w.list("nInterval", r.nInterval);
    w.list("dPw", r.dPw);
    w.list("dAccpw", r.dAccpw);
    w.scalar("type", r.type);
    w.scalar("DetailedType", r.DetailedType);
    w.scalar("PtgInde", r.PtgInde);
    w.scalar("Age", r.Age);
    w.scalar("bpa", r.bpa);
    w.scalar("cpa", r.cpa);
    w.scalar("dpa", r.dpa);
    w.scalar("epa", r.epa);
    w.scalar("atoe", r.atoe);
    w.list("dtype", r.dtype);
    w.list("npParaX", r.npParaX);
    w.list("dbpParaY", r.dbpParaY);
    w.scalar("dSPScore", r.dSPScore);
    w.scalar("dRBVScore", r.dRBVScore);
    return w.lines();
}

struct Recording {
    std::string name;
    std::vector<std::int32_t> samples;
};

std::vector<std::int32_t> rounded(const std::vector<double>& wave)
{
    std::vector<std::int32_t> samples;
    samples.reserve(wave.size());
    for (double v : wave)
        samples.push_back(static_cast<std::int32_t>(std::lround(v)));
    return samples;
}

// Designed recordings for paths the real ones may not take: a second attempt (flat), a
// lost rhythm (a held stretch), noise and wander, the three lengths.
std::vector<Recording> designedRecordings()
{
    std::vector<Recording> recordings;
    recordings.push_back({"designed_45s_850ms_swing",
                          rounded(testing::generatePulseWave(testing::swingingIntervalsMs(850, 60, 6, 400), 22500).samples)});
    testing::PulseShape noisy;
    noisy.noiseAmplitude = 30;
    noisy.wanderAmplitude = 400;
    recordings.push_back({"designed_3min_95bpm_noisy", rounded(testing::generatePulseWaveAtRate(95, 90000, noisy).samples)});
    testing::PulseShape lowNoise;
    lowNoise.noiseAmplitude = 40;
    lowNoise.dcOffset = 5000;
    recordings.push_back({"designed_5min_750ms_swing",
                          rounded(testing::generatePulseWave(testing::swingingIntervalsMs(750, 120, 4.5, 1000), 150000,
                                                             lowNoise).samples)});
    auto held = testing::generatePulseWaveAtRate(75, 90000).samples;
    std::fill(held.begin() + 40300, held.begin() + 44300, held[40300]);
    recordings.push_back({"designed_3min_75bpm_held_8s", rounded(held)});
    recordings.push_back({"flat_45s", std::vector<std::int32_t>(22500, 0)});
    return recordings;
}

std::vector<Recording> realRecordings()
{
    std::vector<Recording> recordings;
    for (const char* name : testing::recordingNames())
        recordings.push_back({name, testing::readRecording(std::string(name) + ".i32")});
    return recordings;
}

std::vector<AnalysisSubject> subjects()
{
    std::vector<AnalysisSubject> all;
    for (std::int64_t age : {45, 70})
        for (std::int32_t gender : {0, 1})
            for (std::int32_t population : {0, 1})
                all.push_back({age, gender, population});
    return all;
}

std::string subjectLine(const AnalysisSubject& s)
{
    return "subject age " + std::to_string(s.age) + " gender " + std::to_string(s.gender) + " population "
         + std::to_string(s.population);
}

// The golden file as subject line -> field lines.
using GoldenFile = std::map<std::string, std::vector<std::string>>;

GoldenFile readGolden(const std::string& path)
{
    GoldenFile golden;
    std::ifstream in(path);
    std::string line;
    std::vector<std::string>* fields = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("subject ", 0) == 0)
            fields = &golden[line];
        else if (fields)
            fields->push_back(line);
    }
    return golden;
}

std::string goldenPath(const std::string& name)
{
    return std::string(TESSARIN_MODEL_GOLDEN_DIR) + "/" + name + ".result";
}

// Field by field; for a list, the first entry that differs.
void expectSameFields(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << "fields";
    for (std::size_t f = 0; f < actual.size(); ++f) {
        if (actual[f] == expected[f])
            continue;
        std::istringstream a(actual[f]), e(expected[f]);
        std::string name, ta, te;
        a >> name;
        e >> te;
        std::size_t index = 0;
        while (a >> ta && e >> te && ta == te)
            ++index;
        ADD_FAILURE() << name << ": token " << index << " is " << ta << ", golden " << te;
    }
}

TEST(AnalysisGolden, EveryFieldOfEveryRecordingBitForBit)
{
    auto recordings = designedRecordings();
    const auto real = realRecordings();
    recordings.insert(recordings.end(), real.begin(), real.end());
    const char* write = std::getenv("TESSARIN_WRITE_GOLDEN");
    const bool writing = write && *write == '1';

    ConsoleCapture quiet;
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        ASSERT_FALSE(recording.samples.empty());
        const GoldenFile golden = writing ? GoldenFile{} : readGolden(goldenPath(recording.name));
        if (!writing) {
            ASSERT_FALSE(golden.empty()) << "no golden file " << goldenPath(recording.name);
        }
        std::ostringstream text;
        text << "# analyzeRecording of " << recording.name << " (" << recording.samples.size()
             << " samples): every PPGResult field per subject, doubles as %a, a NaN as its bits.\n";
        for (const AnalysisSubject& subject : subjects()) {
            SCOPED_TRACE(subjectLine(subject));
            AnalysisEngine engine;
            const auto lines = resultLines(analyzeRecording(recording.samples, subject, engine));
            text << subjectLine(subject) << "\n";
            for (const auto& line : lines)
                text << line << "\n";
            if (!writing) {
                const auto found = golden.find(subjectLine(subject));
                ASSERT_NE(found, golden.end()) << "not in the golden file";
                expectSameFields(lines, found->second);
            }
        }
        if (writing)
            std::ofstream(goldenPath(recording.name), std::ios::binary) << text.str();
    }
    // A golden file whose recording is no longer analysed pins nothing.
    std::set<std::string> compared;
    for (const Recording& recording : recordings)
        compared.insert(recording.name);
    for (const auto& entry : std::filesystem::directory_iterator(TESSARIN_MODEL_GOLDEN_DIR))
        if (entry.path().extension() == ".result") {
            EXPECT_TRUE(compared.contains(entry.path().stem().string())) << "not compared: " << entry.path();
        }
}

TEST(AnalysisGolden, OneEngineForEveryAnalysisGivesTheResultsOfAFreshOne)
{
    // The engine keeps its work memory between analyses; nothing else may carry over, from
    // a longer recording to a shorter one, across a second attempt, or back.
    auto recordings = designedRecordings();
    const auto real = realRecordings();
    recordings.insert(recordings.end(), real.begin(), real.end());
    ConsoleCapture quiet;
    AnalysisEngine kept;
    for (int pass = 0; pass < 2; ++pass)
        for (const Recording& recording : recordings) {
            SCOPED_TRACE(recording.name);
            const AnalysisSubject subject{45 + 25 * pass, pass, 1 - pass};
            AnalysisEngine fresh;
            EXPECT_EQ(resultLines(analyzeRecording(recording.samples, subject, kept)),
                      resultLines(analyzeRecording(recording.samples, subject, fresh)));
        }
}

} // namespace
} // namespace tessarin
