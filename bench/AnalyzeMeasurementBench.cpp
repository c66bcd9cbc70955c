// analyzeMeasurement as a result screen runs it: a stored pulse file read from the data
// folder, the APG and HRV analyses, scores and bands. The 5-minute real recording of
// tests/data (NeuroKit, at rest), and designed recordings of the three
// lengths; loadSamples alone shows what the file read adds to the plain analysis
// (AnalyzeRecordingBench). The data folder lives in a temporary home, never in the user's.
#include "Clock.h"
#include "Console.h"
#include "PPGResultManager.h"
#include "PulseWaveGenerator.h"
#include "SharedData.h"
#include "UserInfo.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using tessarin::MeasureMode;

// Points HOME and the XDG folders at one temporary directory, which is removed when the object is
// destroyed, so every file the store writes lands there.
struct BenchHome {
    QTemporaryDir folder;
    BenchHome()
    {
        // The overwrite flag 1 replaces any value already set.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            ::setenv(variable, folder.path().toLocal8Bit().constData(), 1);
    }
};

// The same person for every benchmark: the recording is saved and then listed under this person.
tessarin::UserInfo benchPerson()
{
    tessarin::UserInfo person;
    person.userNO = 1;
    person.genderType = tessarin::GanderType::Female;
    person.yearBirth = 1980;
    return person;
}

// Rounds each generated wave value to the nearest integer, giving exactly `count` samples.
std::vector<std::int32_t> designedRecording(std::size_t count)
{
    const auto wave = tessarin::testing::generatePulseWave(
        tessarin::testing::swingingIntervalsMs(850.0, 60.0, 6.0, 400), count);
    std::vector<std::int32_t> samples;
    for (double v : wave.samples)
        samples.push_back(static_cast<std::int32_t>(std::lround(v)));
    return samples;
}

// Silences the console, stores the samples once, then times either the file read alone or the full
// analysis of that stored file.
void run(benchmark::State& state, const std::vector<std::int32_t>& samples, MeasureMode mode, bool loadOnly = false)
{
    // Built before the shared store is first reached, so the recording is written under the
    // temporary home.
    static BenchHome home;
    const auto previousSink = tessarin::setConsoleSink({});
    auto& store = tessarin::PPGResultManager::shared();
    const auto person = benchPerson();
    // An empty input is skipped before any save; on both exits the previous console sink is
    // restored.
    if (samples.empty()
        || !store.saveRecording(person, {samples, samples, std::int64_t(samples.size()), tessarin::Clock::now()})
                .isWhole()) {
        tessarin::setConsoleSink(previousSink);
        state.SkipWithError("recording not available or not stored");
        return;
    }
    // Takes the first listed entry; each call of run stores one more recording for this person in
    // the same folder.
    const QString name = store.loadResultList(person, "ptg").front()->filename;
    std::size_t beats = 0;
    // `beats` keeps only the last iteration's count, reported after the loop.
    for (auto _ : state) {
        if (loadOnly) {
            auto samples = store.loadSamples(name, mode);
            // An empty result counts as 0.
            beats = samples ? samples->size() : 0;
            benchmark::DoNotOptimize(samples);
            continue;
        }
        auto result = store.analyzeMeasurement(person, name, mode);
        beats = result ? result->nInterval.size() : 0;
        benchmark::DoNotOptimize(result);
    }
    tessarin::setConsoleSink(previousSink);
    // The counter is named "samples" for the read alone and "intervals" for the analysis.
    state.counters[loadOnly ? "samples" : "intervals"] = static_cast<double>(beats);
}

std::vector<std::int32_t> fiveMinuteRecording()
{
    return tessarin::testing::readInt32File(tessarin::testing::recordingFolder()
                                            / "neurokit_rest_ppg_0-300s_500hz_150000.i32");
}

void realFiveMinutes(benchmark::State& state)
{
    run(state, fiveMinuteRecording(), MeasureMode::HRVMode_5MIN);
}

void loadFiveMinutes(benchmark::State& state)
{
    // Same file as realFiveMinutes, so the difference between the two is the analysis beyond the
    // read.
    run(state, fiveMinuteRecording(), MeasureMode::HRVMode_5MIN, true);
}

void designed(benchmark::State& state)
{
    // The argument doubles as the raw mode value; one that maps to no mode falls back to
    // HRVMode_3MIN.
    const auto mode = tessarin::fromRawValue<MeasureMode>(state.range(0)).value_or(MeasureMode::HRVMode_3MIN);
    run(state, designedRecording(std::size_t(state.range(0))), mode);
}

} // namespace

BENCHMARK(realFiveMinutes)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(loadFiveMinutes)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(designed)->Arg(22500)->Arg(90000)->Arg(150000)->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ReportAggregatesOnly(true);
