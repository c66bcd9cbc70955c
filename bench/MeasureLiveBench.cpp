// The measurement screen's live path at the sensor's real rate: the pulse-sensor simulator
// in its own process streams 500 packets a second (a pulse wave, in bursts every 20 ms) to
// the screen, shown at 1366 x 768 with its graphs drawing, for 45 s from the press of the
// measure button (10 s of preview, then recording). Reported: the CPU time of this process
// (the screen; the sensor runs apart) as a share of one core, and the packets taken.
// TESSARIN_SCREENSHOT_DIR, when set, receives a picture of the screen 30 s into the run.
#include "DataContainerSingleton.h"
#include "MeasureViewController.h"
#include "PPGResultManager.h"
#include "UserInfo.h"
#include "UserManager.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

namespace {

using namespace tessarin;

constexpr std::chrono::seconds kRunLength{45};

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QApplication& application()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "measure-live-bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("HOME", home.path().toLocal8Bit());
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(variable, home.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

void BM_LivePathAtTheSensorRate(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    QProcess sensor;
    sensor.start(QStringLiteral(TESSARIN_SENSOR_SIM_PROGRAM), {});
    if (!sensor.waitForReadyRead(5000)) {
        state.SkipWithError("the sensor simulator did not start");
        return;
    }
    const QString devicePath = QString::fromLocal8Bit(sensor.readLine()).trimmed();

    DataContainerSingleton shared(folder.filePath(QStringLiteral("setup")));
    UserManager people(folder.filePath(QStringLiteral("people.db")));
    people.createTable();
    UserInfo person;
    person.strID = QStringLiteral("B-1");
    person.strName = QStringLiteral("Bench Person");
    person.genderType = GanderType::Male;
    person.yearBirth = 1970;
    person.userNO = people.insertUser(person);
    shared.selectedUserInfo = std::make_shared<UserInfo>(person);
    shared.masureMode = MeasureMode::HRVMode_3MIN;
    shared.setInfo->serialPath = devicePath;

    PPGResultManager files;
    MeasureViewController screen(MeasureScreenServices{shared, people, files});
    screen.resize(1366, 768);
    screen.show();
    screen.willAppear();

    std::int64_t packets = 0;
    double cpuShare = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        screen.clickMeasure();
        QTimer::singleShot(std::chrono::seconds(30), [&] {
            const QString dir = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
            if (!dir.isEmpty())
                screen.grab().save(QDir(dir).filePath(QStringLiteral("measure-screen-live.png")));
        });
        QTimer::singleShot(kRunLength, [&] { QCoreApplication::exit(); });
        QApplication::exec();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        cpuShare = (processCpuSeconds() - cpuBefore) / wall.count();
        packets = screen.cntPW() + (screen.measurementStates() == MEASUREMENT::Start ? MeasureViewController::maxPreviewCount + 1 : 0);
        state.SetIterationTime(wall.count());
        screen.clickMeasure();
    }
    state.counters["cpu_share_of_one_core_pct"] = cpuShare * 100;
    state.counters["packets"] = double(packets);
    sensor.terminate();
    sensor.waitForFinished(3000);
}

BENCHMARK(BM_LivePathAtTheSensorRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
