// The measurement screen end to end: the real serial-port layer on a simulated sensor in its
// fast mode (counter mode, so every stored value is known), from the press of the measure
// button to the files and the result tab.
#include "MeasureScreenFixture.h"

#include "BarGraphView.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"

#include <QLabel>

namespace tessarin::measuretest {
namespace {

using sim::SensorSimulator;

const std::vector<std::uint8_t> kPreviewStartEndEnd{0x70, 0x55, 0x11, 0xAA, 0xAA};
const std::vector<std::uint8_t> kPreviewEndEnd{0x70, 0x55, 0xAA, 0xAA};

} // namespace

QString MeasureScreenTest::text(const char* key)
{
    return localized(QLatin1String(key));
}

namespace {

// An APG run whose preview ends on 1400 flat samples: the flat count starts again with the
// recording, so the run goes to its end.
TEST_F(MeasureScreenTest, ApgRunEndsOnTheResultTabWithWhatTheSensorSent)
{
    sim::SensorOptions options = fastCounter();
    options.flatFrom = 3601;
    options.flatLength = 1700; // 3601..5300: 14 blocks before the start, 2 after
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    EXPECT_EQ(measure.lbName()->text(), QStringLiteral("Hana Kim"));
    EXPECT_EQ(measure.lbGender()->text(), text("IDS_STRING_FEMALE"));
    EXPECT_EQ(measure.maxPWCount(), 22500);
    EXPECT_EQ(measure.timeGraph()->maxValue, 22500);
    EXPECT_EQ(measure.hrvGraph()->graphMode, GRAPH_MODE::Redraw);

    measure.clickMeasure();
    EXPECT_TRUE(measure.isStart());
    EXPECT_FALSE(measure.btnBack()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); })) << measure.cntPW() << " packets";

    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    EXPECT_EQ(sounds.played, (std::vector<QString>{"measure_ready", "measure_start", "measure_end"}));
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.streamsStopped() == 1; }, 10s));
    EXPECT_EQ(sensor.receivedBytes(), kPreviewStartEndEnd);
    ASSERT_TRUE(sensor.startCommandAfter().has_value());
    EXPECT_GE(*sensor.startCommandAfter(), 5001); // the line runs ahead of the screen

    const auto sent = sensor.sentPackets();
    const auto stored = storedFiles();
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_EQ(stored.count("a22500b1c20260305d0910e1f.ptg"), 1u);
    ASSERT_EQ(stored.count("a22500b1c20260305d0910e1f.int"), 1u);
    EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.ptg"), expectedPulse(sent, 22500));
    EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.int"), expectedIntervals(sent, 22500));
    EXPECT_TRUE(state.selectedResults.empty());
    const auto person = people.findUserByID(QStringLiteral("C-17")).user;
    ASSERT_TRUE(person);
    EXPECT_EQ(person->measureTime, std::optional<QDateTime>(Clock::now()));
    EXPECT_FALSE(measure.isStart());
    EXPECT_FALSE(measure.btnBack()->isEnabled()); // until the screen is shown again
    EXPECT_FALSE(measure.hasSerialPort());
    EXPECT_TRUE(alerts.shown().empty());
}

// The whole road with the simulator's pulse wave (75 beats a minute): the stored pulse file
// analyses into a result with that heart rate and its beats.
TEST_F(MeasureScreenTest, ARecordedPulseWaveAnalysesIntoAResult)
{
    sim::SensorOptions options;
    options.packetsPerSecond = 0;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); }));
    ASSERT_EQ(storedFiles().size(), 2u);
    const auto result = files.analyzeMeasurement(
        *state.selectedUserInfo, QStringLiteral("a22500b1c20260305d0910e1f.ptg"), MeasureMode::APGMode);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->mhrt, 75.0, 3.0);
    EXPECT_GT(result->nInterval.size(), 40u); // the beats of 45 s
}

// An HRV run through a line that starts with garbage and cuts the packets anywhere.
TEST_F(MeasureScreenTest, HrvRunThroughGarbageAndSplitPacketsStoresEveryPacket)
{
    sim::SensorOptions options = fastCounter();
    options.garbageBeforeFirstPacket = {0x00, 0x12, 0xFE};
    options.writeSizes = {1, 2, 3, 4, 5, 6, 7, 4096};
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, sensor.devicePath());
    EXPECT_EQ(measure.hrvGraph()->maxXCount, 180);
    EXPECT_EQ(measure.hrvGraph()->graphMode, GRAPH_MODE::Scroll);

    measure.clickMeasure();
    int heartRatePoints = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (measure.measurementStates() == MEASUREMENT::Start)
            heartRatePoints = int(measure.hrvGraph()->dataFloats.size());
        return !selectedTabs.empty();
    }, 120s)) << measure.cntPW() << " packets";

    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("hrvResultTab")});
    EXPECT_GE(heartRatePoints, 170); // one a second, 180 in all (the last before the end)
    const auto sent = sensor.sentPackets();
    const auto stored = storedFiles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("a90000b1c20260305d0910e1f.ptg"), expectedPulse(sent, 90000));
    EXPECT_EQ(stored.at("a90000b1c20260305d0910e1f.int"), expectedIntervals(sent, 90000));
    EXPECT_EQ(console.text().rfind("No Header\nNo Header\nNo Header\n", 0), 0u) << console.text();
    EXPECT_EQ(console.text().find("No Header", 30), std::string::npos) << console.text();
}

struct StopCase {
    const char* name;
    std::int64_t packets;       // the sensor goes quiet after these
    MEASUREMENT stateWhenPressed;
    std::int64_t cntPW;         // the screen's count once it has read them all
};

std::ostream& operator<<(std::ostream& out, const StopCase& c)
{
    return out << c.name << " after " << c.packets << " packets";
}

class MeasureStopTest : public MeasureScreenTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MeasureStopTest, ASecondPressStoresNothingAndSendsTheEndCommandTwice)
{
    sim::SensorOptions options = fastCounter();
    options.packetBudget = GetParam().packets;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] {
        return measure.measurementStates() == GetParam().stateWhenPressed && measure.cntPW() == GetParam().cntPW;
    })) << measure.cntPW();
    settle();
    EXPECT_EQ(measure.cntPW(), GetParam().cntPW);

    measure.clickMeasure();
    EXPECT_FALSE(measure.isStart());
    EXPECT_EQ(measure.measurementStates(), MEASUREMENT::Stop);
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_TRUE(measure.ppgGraph()->dataFloats.isEmpty());
    EXPECT_FALSE(measure.lbHRT()->isVisibleTo(&measure));
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.streamsStopped() == 1; }, 10s));
    const bool started = GetParam().stateWhenPressed == MEASUREMENT::Start;
    EXPECT_EQ(sensor.receivedBytes(), started ? kPreviewStartEndEnd : kPreviewEndEnd);
    settle();
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(state.selectedResults.size(), 1u); // the loaded list stays
    EXPECT_TRUE(alerts.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(, MeasureStopTest,
                         ::testing::Values(StopCase{"DuringThePreview", 1000, MEASUREMENT::Preview, 1000},
                                           StopCase{"DuringTheRecording", 6000, MEASUREMENT::Start, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// In APG mode the trace changes graph every 2500 packets; in the HRV modes it stays.
TEST_F(MeasureScreenTest, TheApgTraceMovesToTheSecondGraphAfter2500PacketsInApgModeOnly)
{
    for (const MeasureMode mode : {MeasureMode::APGMode, MeasureMode::HRVMode_5MIN}) {
        sim::SensorOptions options = fastCounter();
        options.packetBudget = 2600;
        SensorSimulator sensor(options);
        MeasureViewController& measure = showScreen(mode, sensor.devicePath());
        measure.clickMeasure();
        ASSERT_TRUE(waitUntil([&] { return measure.cntPW() == 2600; }));
        const bool apg = mode == MeasureMode::APGMode;
        EXPECT_EQ(measure.isApgGraphDraw(), !apg);
        // Packet 2501 flips the choice after its own value went to apgGraph.
        EXPECT_EQ(measure.hrvGraph()->dataFloats.size(), apg ? 99 : 0);
        EXPECT_EQ(measure.ppgGraph()->dataFloats.size(), 2501); // a sweep of 2500 slots
        EXPECT_EQ(measure.hrtGraph()->value, 0.0);              // no heart rate in the preview
        measure.clickMeasure();
    }
}

TEST_F(MeasureScreenTest, AFlatSignalStopsSilentlyAtThe1500thFlatSample)
{
    sim::SensorOptions options = fastCounter();
    options.flatFrom = 201; // the samples 201..1700 fill 15 blocks
    options.flatLength = 4000;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !measure.isStart(); }));
    EXPECT_EQ(measure.cntPW(), 1699); // stopped at the pulse of packet 1700
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.streamsStopped() == 1; }, 10s));
    EXPECT_EQ(sensor.receivedBytes(), kPreviewEndEnd);
    settle();
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
}

TEST_F(MeasureScreenTest, AnUnpluggedSensorStopsTheDataAndTheNextPressSaysNotConnected)
{
    sim::SensorOptions options = fastCounter();
    options.packetBudget = 6000;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return measure.measurementStates() == MEASUREMENT::Start && measure.cntPW() == 1000; }));
    sensor.hangUp();
    ASSERT_TRUE(waitUntil([&] { return !measure.hasSerialPort(); }));
    EXPECT_TRUE(measure.isStart());
    EXPECT_EQ(measure.measurementStates(), MEASUREMENT::Start);

    measure.clickMeasure();
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_TESSARIN_NOTCONNECTING")});
    EXPECT_FALSE(measure.isStart());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(selectedTabs.empty());
}

TEST_F(MeasureScreenTest, NoPortStoredShowsTheAlertAndTheButtonDoesNothing)
{
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, "");
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_TESSARIN_NOTCONNECTING")});
    measure.clickMeasure();
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_FALSE(measure.isStart());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
}

TEST_F(MeasureScreenTest, APathThatNamesNoPortShowsTheAlertOnEveryAttempt)
{
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, "/nonexistent/ttyUSB9");
    EXPECT_EQ(alerts.shown().size(), 1u);
    measure.clickMeasure();
    EXPECT_EQ(alerts.shown().size(), 2u);
    EXPECT_FALSE(measure.isStart());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
}

TEST_F(MeasureScreenTest, APortThatCannotBeOpenedWaitsUntilThePressThatStops)
{
    // A character device that is no serial line: the open fails with one error line.
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, "/dev/null");
    EXPECT_TRUE(alerts.shown().empty());
    measure.clickMeasure();
    settle();
    EXPECT_TRUE(measure.isStart());
    EXPECT_EQ(measure.measurementStates(), MEASUREMENT::Stop);
    EXPECT_FALSE(measure.btnBack()->isEnabled());
    EXPECT_EQ(console.text().rfind("Serial port (/dev/null) encountered error: ", 0), 0u) << console.text();
    EXPECT_NE(console.text().find(") encountered error: "), std::string::npos);
    EXPECT_TRUE(sounds.played.empty());

    measure.clickMeasure();
    EXPECT_FALSE(measure.isStart());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_TRUE(alerts.shown().empty());
}

// The interval file's name is taken by a folder, so only that file fails.
TEST_F(MeasureScreenTest, AFailedSaveKeepsTheRecordingAndSavesOnlyWhatIsMissing)
{
    const QString blocked = QDir(dataFolderPath()).filePath(QStringLiteral("a22500b1c20260305d0910e1f.int"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    alerts.answer(0).answer(1); // try again at once, then later
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return alerts.shown().size() == 2; }));
    EXPECT_EQ(alertTexts(), (std::vector<QString>{text("IDS_MEASURE_SAVE_FAIL"), text("IDS_MEASURE_SAVE_FAIL")}));
    EXPECT_EQ(alerts.shown()[0].buttonTitles, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(storedFiles().size(), 1u);        // the pulse file
    EXPECT_TRUE(state.selectedResults.empty()); // the list no longer matches the files
    EXPECT_FALSE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    EXPECT_FALSE(measure.btnBack()->isEnabled());

    ASSERT_TRUE(QDir(blocked).removeRecursively());
    measure.clickMeasure(); // saves again, starts nothing
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_FALSE(measure.isStart());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    const auto sent = sensor.sentPackets();
    const auto stored = storedFiles();
    ASSERT_EQ(stored.size(), 2u); // no second pulse file
    EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.ptg"), expectedPulse(sent, 22500));
    EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.int"), expectedIntervals(sent, 22500));
    EXPECT_TRUE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    EXPECT_EQ(sensor.streamsStarted(), 1);
    EXPECT_EQ(alerts.shown().size(), 2u);
}

// A data folder that cannot take files (a file stands in its place; permissions would not
// stop root): nothing is written until it is mended, then both files are.
TEST_F(MeasureScreenTest, ASaveIntoAnUnusableDataFolderWaitsForTheNextPress)
{
    const QString data = QDir::cleanPath(dataFolderPath()); // asking makes the folder
    ASSERT_TRUE(QDir(data).removeRecursively());
    {
        QFile standIn(data);
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    }
    alerts.answer(1);
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown().empty(); }, 120s));
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
    EXPECT_EQ(state.selectedResults.size(), 1u); // nothing changed on disk
    measure.willAppear(); // shown again, the recording still waits
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_FALSE(measure.btnBack()->isEnabled());

    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QDir().mkpath(data));
    measure.clickMeasure();
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("hrvResultTab")});
    const auto sent = sensor.sentPackets();
    const auto stored = storedFiles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("a90000b1c20260305d0910e1f.ptg"), expectedPulse(sent, 90000));
    EXPECT_EQ(stored.at("a90000b1c20260305d0910e1f.int"), expectedIntervals(sent, 90000));
}

TEST_F(MeasureScreenTest, NobodySelectedRunsToTheEndStoresNothingAndEmptiesTheList)
{
    state.selectedUserInfo.reset();
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); }));
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(state.selectedResults.empty());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
}

TEST_F(MeasureScreenTest, ShownAgainMidRunTheOldPortIsReleasedAndAFreshRunOpensTheLine)
{
    sim::SensorOptions options = fastCounter();
    options.packetBudget = 3000;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return measure.cntPW() == 3000; }));

    measure.willAppear(); // the running port is replaced without a close
    EXPECT_FALSE(measure.isStart());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    settle(); // the replaced port goes, and its lock with it

    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return measure.measurementStates() == MEASUREMENT::Preview; }));
    EXPECT_TRUE(measure.isStart());
    EXPECT_EQ(sounds.played, (std::vector<QString>{"measure_ready", "measure_ready"}));
    EXPECT_EQ(console.text(), ""); // no "Permission error while locking the device"
}

TEST_F(MeasureScreenTest, SoundsThatCannotBeMadeAreSkippedAndTheRunGoesOn)
{
    sounds.missing = true;
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    EXPECT_EQ(console.text(), "Player not available\nPlayer not available\nPlayer not available\n");
    console.clear();
    EXPECT_EQ(sounds.loaded,
              (std::vector<QString>{"measure_ready.wav", "measure_start.wav", "measure_end.wav"}));
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); }));
    EXPECT_EQ(storedFiles().size(), 2u);
}

TEST_F(MeasureScreenTest, ReturningAfterARunReenablesBackAndShowsTheIdleButton)
{
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); }));
    EXPECT_FALSE(measure.btnBack()->isEnabled());

    showScreen(MeasureMode::HRVMode_5MIN, sensor.devicePath());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_EQ(measure.maxPWCount(), 150000);
    EXPECT_EQ(measure.timeGraph()->maxValue, 150000);
    EXPECT_FALSE(measure.lbHRT()->isVisibleTo(&measure));
    EXPECT_GT(measure.curHrt(), 0.0); // the last run's, until the next preview starts
    measure.clickBack();
    EXPECT_EQ(selectedTabs.back(), QStringLiteral("userInfoTab"));

    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return measure.measurementStates() == MEASUREMENT::Preview; }));
    EXPECT_EQ(measure.curHrt(), 0.0);
}

} // namespace
} // namespace tessarin::measuretest
