// Cost of filling the reference tables, and of the judging a scored result needs. The tables
// of each population are built once per process and copied into a fresh object; every later
// SetReference of the same population finds them filled already.
#include "Refver21.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tessarin::engine::Refver21;

// A fresh object each time: the copy of the built tables (their one build is outside).
void BM_SetReference(benchmark::State& state)
{
    for (auto _ : state) {
        Refver21 ref;
        ref.setM_nRefType(static_cast<int>(state.range(0)));
        ref.SetReference();
        benchmark::DoNotOptimize(ref.table(tessarin::engine::RefMeasure::PSI, 0));
    }
}
BENCHMARK(BM_SetReference)->Arg(0)->Arg(1);

// The same object switching population at every call.
void BM_SetReferenceSwitching(benchmark::State& state)
{
    Refver21 ref;
    int refType = 0;
    for (auto _ : state) {
        ref.setM_nRefType(refType);
        refType = 1 - refType;
        ref.SetReference();
        benchmark::DoNotOptimize(ref.table(tessarin::engine::RefMeasure::PSI, 0));
    }
}
BENCHMARK(BM_SetReferenceSwitching);

// Eight scores and seven bands in the order a result is judged, on a fresh object.
void BM_JudgeOneResult(benchmark::State& state)
{
    for (auto _ : state) {
        Refver21 ref;
        ref.setM_nRefType(1);
        ref.SetReference();
        double sum = ref.GetStressScore(40, 150, 1.5, 45, 0);
        sum += ref.GetScorePsi(150, 45, 0) + ref.GetScoreRatio(1.5, 45, 0) + ref.GetScoreSDNN(40, 45, 0);
        sum += ref.GetScoreTP(std::log(1200.0), 45, 0) + ref.GetScoreLF(std::log(400.0), 45, 0);
        sum += ref.GetScoreHF(std::log(300.0), 45, 0) + ref.GetScoreLFNorm(57, 45, 0);
        sum += ref.GetHrtState(72, 45, 0) + ref.GetSdnnState(40, 45, 0) + ref.GetPsiState(150, 45, 0);
        sum += ref.GetRatioState(1.5, 45, 0) + ref.GetTPState(std::log(1200.0), 45, 0);
        sum += ref.GetLFState(std::log(400.0), 45, 0) + ref.GetHFState(std::log(300.0), 45, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_JudgeOneResult);

} // namespace
