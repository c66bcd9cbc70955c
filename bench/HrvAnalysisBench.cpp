// HrvAnalysis on the three recording lengths (45 s, 3 min, 5 min at 500 samples/s), with a
// beat train of 800 ± 40 ms modulated at 0.25 Hz, and a 5-minute one at 600 ms (100 beats a
// minute), where the quadratic entropy weighs most. Each run gets a fresh copy of the beat
// array, since the analysis corrects it in place; the copy is not timed.
#include "BeatArrayGenerator.h"
#include "Bsp.h"
#include "Console.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void HrvAnalysis(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto meanIntervalMs = static_cast<double>(state.range(1));
    const auto intervals = tessarin::testing::modulatedIntervals(meanIntervalMs, 40.0, 0.25, 2.0 * n);
    const auto recording = tessarin::testing::beatArrayFromIntervals(intervals, n);
    std::vector<std::int64_t> beats(recording.size());
    std::vector<double> tachogram(static_cast<std::size_t>(n / 250));
    std::vector<std::int64_t> histogram(1700);
    std::vector<double> psd(static_cast<std::size_t>(tessarin::engine::CBsp::FindOrder(n / 250)));
    const auto previousSink = tessarin::setConsoleSink({});
    for (auto _ : state) {
        state.PauseTiming();
        beats = recording;
        state.ResumeTiming();
        tessarin::engine::CBsp bsp;
        auto result = bsp.HrvAnalysis(beats, tachogram, histogram, psd, n, 2);
        benchmark::DoNotOptimize(result);
    }
    tessarin::setConsoleSink(previousSink);
    state.counters["beats"] = static_cast<double>(tessarin::engine::CBsp::CountBeat(recording, n));
}

} // namespace

BENCHMARK(HrvAnalysis)
    ->ArgNames({"samples", "meanIntervalMs"})
    ->Args({22500, 800})
    ->Args({90000, 800})
    ->Args({150000, 800})
    ->Args({150000, 600})
    ->Unit(benchmark::kMicrosecond);
