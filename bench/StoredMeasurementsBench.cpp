// Every registration lists the data folder for the person numbers its measurement files carry,
// and so does every start while the people database is missing. A clinic's folder of years:
// 2 000 people with ten recordings each (a pulse file, an interval file and a note apiece,
// 60 000 entries), in a temporary folder.
#include "StoredMeasurements.h"

#include "PPGResultInfo.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPeople = 2000;
constexpr int kRecordingsEach = 10;

struct DataFolder {
    QTemporaryDir folder;

    DataFolder()
    {
        const QDateTime first(QDate(2020, 1, 6), QTime(9, 0));
        for (int person = 1; person <= kPeople; ++person)
            for (int index = 1; index <= kRecordingsEach; ++index)
                for (const char* extension : {"ptg", "int", "ini"}) {
                    const QString name = tessarin::PPGResultInfo::sampleFileName(
                        22500, person, first.addDays(index), index, QString::fromLatin1(extension));
                    QFile(folder.path() + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
                }
    }
};

void BM_FindStoredMeasurements(benchmark::State& state)
{
    static DataFolder data;
    std::int64_t highest = 0;
    for (auto _ : state) {
        const auto found = tessarin::findStoredMeasurements(data.folder.path());
        highest = found ? found->highestPersonNumber : -1;
        benchmark::DoNotOptimize(highest);
    }
    state.counters["highest"] = double(highest);
}
BENCHMARK(BM_FindStoredMeasurements)->Unit(benchmark::kMillisecond);

} // namespace
