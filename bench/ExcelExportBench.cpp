// The Excel backup of 200 five-minute measurements (20 people with 10 each), as the window
// runs it: every pulse file read and analysed anew, one row written per measurement, the
// workbook assembled and put in place. The 5-minute real recording of tests/data (NeuroKit,
// at rest), or a designed recording when it cannot be read. The data folder lives in
// a temporary home, never in the user's.
#include "Console.h"
#include "ExcelExport.h"
#include "PPGResultManager.h"
#include "PulseWaveGenerator.h"
#include "SharedData.h"
#include "UserInfo.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPeople = 20;
constexpr int kMeasurementsEach = 10;

struct BenchHome {
    QTemporaryDir folder;
    BenchHome()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            ::setenv(variable, folder.path().toLocal8Bit().constData(), 1);
    }
};

std::vector<std::int32_t> fiveMinutes()
{
    auto recording = tessarin::testing::readInt32File(tessarin::testing::recordingFolder()
                                                      / "neurokit_rest_ppg_0-300s_500hz_150000.i32");
    if (recording.size() == 150000)
        return recording;
    const auto wave = tessarin::testing::generatePulseWave(
        tessarin::testing::swingingIntervalsMs(850.0, 60.0, 6.0, 400), 150000);
    std::vector<std::int32_t> samples;
    for (double v : wave.samples)
        samples.push_back(static_cast<std::int32_t>(std::lround(v)));
    return samples;
}

// The people, each with kMeasurementsEach stored 5-minute recordings.
tessarin::UserList storePeople()
{
    const auto samples = fiveMinutes();
    auto& files = tessarin::PPGResultManager::shared();
    tessarin::UserList people;
    for (int p = 1; p <= kPeople; ++p) {
        auto person = std::make_shared<tessarin::UserInfo>();
        person->userNO = p;
        person->strID = QStringLiteral("C-%1").arg(p);
        person->strName = QStringLiteral("Person %1").arg(p);
        person->genderType = p % 2 ? tessarin::GanderType::Male : tessarin::GanderType::Female;
        person->yearBirth = 1950 + p;
        person->monthBirth = 1 + p % 12;
        person->dayBirth = 1 + p;
        for (int m = 0; m < kMeasurementsEach; ++m) {
            const QDateTime time(QDate(2024, 1 + m, 10), QTime(9, p));
            if (!files.saveRecording(*person, {samples, samples, 150000, time}).isWhole())
                return {};
        }
        people.push_back(person);
    }
    return people;
}

void exportTwoHundredMeasurements(benchmark::State& state)
{
    static BenchHome home;
    const auto previousSink = tessarin::setConsoleSink({});
    static const tessarin::UserList people = storePeople();
    if (people.size() != std::size_t(kPeople)) {
        tessarin::setConsoleSink(previousSink);
        state.SkipWithError("the measurements could not be stored");
        return;
    }
    tessarin::excel::StoredMeasurements measurements(tessarin::PPGResultManager::shared());
    const QString path = home.folder.filePath(QStringLiteral("backup.xlsx"));
    std::int64_t rows = 0;
    for (auto _ : state) {
        const auto outcome = tessarin::excel::writeExcelBackup(path, people, measurements,
                                                               tessarin::LanguageType::ENGLISH);
        if (outcome.error) {
            state.SkipWithError(qPrintable(*outcome.error));
            break;
        }
        rows = outcome.measurementRows;
    }
    tessarin::setConsoleSink(previousSink);
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(exportTwoHundredMeasurements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
