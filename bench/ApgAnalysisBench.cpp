// APGAnalysis on designed recordings of 45 s, 3 min and 5 min (22500, 90000 and 150000
// samples at 500/s). Target: a 5-minute recording in under 5 ms on one core.
#include "Console.h"
#include "PtgDsp.h"
#include "PulseWaveGenerator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void apgAnalysis(benchmark::State& state)
{
    const auto sampleCount = std::size_t(state.range(0));
    tessarin::testing::PulseShape shape;
    shape.noiseAmplitude = 30;
    shape.wanderAmplitude = 400;
    const auto intervals = tessarin::testing::swingingIntervalsMs(820, 60, 4.5, 1000);
    const auto recording = tessarin::testing::generatePulseWave(intervals, sampleCount, shape);
    std::vector<std::int32_t> output(sampleCount);
    tessarin::setConsoleSink({}); // the trace lines are not part of the measurement
    for (auto _ : state) {
        tessarin::engine::CPtgDsp dsp;
        auto result = dsp.APGAnalysis(recording.samples.data(), std::int32_t(sampleCount), output.data(), 2, 1, 0, 2);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(output.data());
    }
    tessarin::resetConsoleSink();
    state.SetItemsProcessed(state.iterations() * std::int64_t(sampleCount));
}

} // namespace

BENCHMARK(apgAnalysis)->Arg(22500)->Arg(90000)->Arg(150000)->Unit(benchmark::kMillisecond);
