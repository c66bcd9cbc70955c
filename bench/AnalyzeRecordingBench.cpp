// The full analysis as the pipeline runs it (analyzeRecording: APG, HRV, scores and bands) on
// the real recordings of tests/data, and on a 30-minute input made of the 5-minute
// NeuroKit recording six times over. CPU time per call, min and median of the repetitions;
// pin the program to one core (taskset -c N) and compare medians.
// Targets: 5 minutes at or under 1.5 ms median, 45 s at or under 0.25 ms, 30 minutes at or
// under 7 x the 5-minute time; one 5-minute analysis raises the peak resident memory by at
// most 8 MB (counter peakMB).
#include "AnalysisEngine.h"
#include "AnalysisPipeline.h"
#include "Console.h"
#include "SharedData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tessarin::AnalysisSubject;

const AnalysisSubject kSubject{45, 1, 0};

std::vector<std::int32_t> realRecording(const char* stem)
{
    return tessarin::testing::readInt32File(tessarin::testing::recordingFolder() / (std::string(stem) + ".i32"));
}

// Resident and peak resident memory of this process in kB, from /proc/self/status.
long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// Writing 5 to clear_refs sets the peak resident size back to the current one (Linux).
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// How far one analysis raises the peak resident memory above what the process holds before
// it, measured at the first call of each benchmark (later calls reuse freed memory); run a
// benchmark alone (--benchmark_filter) for a figure free of the ones before it.
double peakMbOfOneAnalysis(const std::vector<std::int32_t>& samples)
{
    resetPeakResident();
    const long before = statusKb("VmRSS:");
    {
        tessarin::AnalysisEngine engine;
        benchmark::DoNotOptimize(tessarin::analyzeRecording(samples, kSubject, engine));
    }
    const long peak = statusKb("VmHWM:");
    return before >= 0 && peak >= 0 ? double(peak - before) / 1024.0 : -1.0;
}

void analyze(benchmark::State& state, const std::vector<std::int32_t>& samples, double& peakMb)
{
    if (samples.empty()) {
        state.SkipWithError("the recording could not be read (tests/data)");
        return;
    }
    const auto previousSink = tessarin::setConsoleSink({});
    if (peakMb < 0)
        peakMb = peakMbOfOneAnalysis(samples);
    std::size_t intervals = 0;
    // Argument 1: one engine for every call, as a run of analyses would use it; 0: a fresh
    // engine per call, as a single analysis of a result screen.
    tessarin::AnalysisEngine reused;
    for (auto _ : state) {
        tessarin::AnalysisEngine fresh;
        auto result = tessarin::analyzeRecording(samples, kSubject, state.range(0) ? reused : fresh);
        intervals = result.nInterval.size();
        benchmark::DoNotOptimize(result);
    }
    tessarin::setConsoleSink(previousSink);
    state.counters["intervals"] = double(intervals);
    state.counters["peakMB"] = peakMb;
}

#define SHARED_RECORDING(label, stem)                                                         \
    void label(benchmark::State& state)                                                        \
    {                                                                                          \
        static const auto samples = realRecording(stem);                                     \
        static double peakMb = -1;                                                             \
        analyze(state, samples, peakMb);                                                       \
    }                                                                                          \
    BENCHMARK(label)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(25)           \
        ->ReportAggregatesOnly(true)->ComputeStatistics("min", minimum)

SHARED_RECORDING(neurokit_5min, "neurokit_rest_ppg_0-300s_500hz_150000");
SHARED_RECORDING(bidmc01_5min, "bidmc01_pleth_0-300s_500hz_150000");
SHARED_RECORDING(heartpy_data3_3min, "heartpy_data3_150-330s_500hz_90000");
SHARED_RECORDING(heartpy_data2_45s, "heartpy_data2_40-85s_500hz_22500");
SHARED_RECORDING(welltory_s06_45s, "welltory_s06_15-60s_500hz_22500");
SHARED_RECORDING(welltory_s16_45s, "welltory_s16_15-60s_500hz_22500");
SHARED_RECORDING(welltory_s17_45s, "welltory_s17_15-60s_500hz_22500");
SHARED_RECORDING(welltory_s21_45s, "welltory_s21_15-60s_500hz_22500");

void neurokit_30min(benchmark::State& state)
{
    static const auto samples = [] {
        const auto five = realRecording("neurokit_rest_ppg_0-300s_500hz_150000");
        std::vector<std::int32_t> thirty;
        for (int k = 0; k < 6; ++k)
            thirty.insert(thirty.end(), five.begin(), five.end());
        return thirty;
    }();
    static double peakMb = -1;
    analyze(state, samples, peakMb);
}
BENCHMARK(neurokit_30min)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(10)
    ->ReportAggregatesOnly(true)->ComputeStatistics("min", minimum);

} // namespace
