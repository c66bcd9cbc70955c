// One INI section of many keys read through the byte entry point with the notes' options:
// the time must grow with the number of keys, not with its square. 32,000 keys are about
// 460 KB, a note file far beyond any typed note.
#include "INISerialization.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray oneSection(int keys)
{
    QByteArray text("[COMMENT]\n");
    for (int i = 0; i < keys; ++i)
        text += "k" + QByteArray::number(i).rightJustified(5, '0') + " = v" + QByteArray::number(i * 7919 % 100000) + "\n";
    return text;
}

void BM_ParseOneSection(benchmark::State& state)
{
    const QByteArray text = oneSection(int(state.range(0)));
    for (auto _ : state) {
        const auto table = tessarin::ini::INISerialization::iniObject(text, std::nullopt, tessarin::ini::ReadingOptions(0x1CF));
        benchmark::DoNotOptimize(table);
    }
    state.counters["bytes"] = double(text.size());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ParseOneSection)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();
