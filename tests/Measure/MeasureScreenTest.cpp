// The measurement screen end to end: the real serial-port layer on a simulated sensor in its
// fast mode (counter mode, so every stored value is known), from the press of the measure
// button to the files and the result tab.
#include "MeasureScreenFixture.h"
#include "TimeZoneScope.h"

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

// What the sensor received, once it holds `count` bytes or a while has passed: its reads split
// the commands anywhere, and the second end command may land after the stream has stopped.
std::vector<std::uint8_t> receivedOnceThere(const SensorSimulator& sensor, std::size_t count)
{
    waitUntil([&] { return sensor.receivedBytes().size() >= count; }, 10s);
    return sensor.receivedBytes();
}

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
    EXPECT_EQ(receivedOnceThere(sensor, kPreviewStartEndEnd.size()), kPreviewStartEndEnd);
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
    EXPECT_TRUE(waitUntil([&] { return !measure.hasSerialPort(); }, 5s)) << "closed once the end commands are out";
    settle();
    EXPECT_TRUE(alerts.shown().empty());
}

// Measured at 02:10 CET, 20 minutes after a measurement at 02:50 CEST: the result screen
// that opens next shows the recording just saved, and its time is the one stored.
TEST_F(MeasureScreenTest, AfterTheClocksGoBackTheRecordingJustSavedIsTheNewest)
{
    testing::TimeZoneScope zone("Europe/Berlin");
    ASSERT_TRUE(zone.active()) << zone.missing();
    const UserInfo& person = *state.selectedUserInfo;
    const QDateTime before = QDateTime(QDate(2024, 10, 27), QTime(0, 50), Qt::UTC).toLocalTime();   // 02:50 CEST
    const QDateTime now = QDateTime(QDate(2024, 10, 27), QTime(1, 10, 30), Qt::UTC).toLocalTime();  // 02:10:30 CET
    const std::vector<std::int32_t> earlier(22500, 7);
    ASSERT_TRUE(files.saveRecording(person, {earlier, earlier, 22500, before}).isWhole());
    state.selectedResultIndex = 1;   // the earlier one was on show
    Clock::setFixedNow(now);

    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); })) << measure.cntPW() << " packets";

    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    EXPECT_EQ(storedFiles().count("a22500b1c20241027d0210e2f.ptg"), 1u);
    EXPECT_TRUE(state.selectedResults.empty());
    EXPECT_EQ(state.selectedResultIndex, 0);
    const PPGResultList listed = files.loadResultList(person, QStringLiteral("ptg"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->filename, "a22500b1c20241027d0210e2f.ptg");
    EXPECT_EQ(listed[0]->resultTime.toMSecsSinceEpoch(), now.addSecs(-30).toMSecsSinceEpoch());
    const auto stored = people.findUserByID(QStringLiteral("C-17")).user;
    ASSERT_TRUE(stored && stored->measureTime);
    EXPECT_EQ(stored->measureTime->toMSecsSinceEpoch(), now.toMSecsSinceEpoch());
    EXPECT_TRUE(waitUntil([&] { return !measure.hasSerialPort(); }, 5s));
    settle();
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

    // Counted when the result tab is chosen, before the screen empties its graphs: a count
    // polled from the event loop may miss the last seconds of a fast run.
    int heartRatePoints = 0;
    QObject::connect(&tabs, &MainTabViewController::tabSelected,
                     [&] { heartRatePoints = int(measure.hrvGraph()->dataFloats.size()); });
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !selectedTabs.empty(); }, 120s)) << measure.cntPW() << " packets";

    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("hrvResultTab")});
    EXPECT_EQ(heartRatePoints, 180); // one a second, the last with the last packet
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
    const std::vector<std::uint8_t>& commands =
        GetParam().stateWhenPressed == MEASUREMENT::Start ? kPreviewStartEndEnd : kPreviewEndEnd;
    EXPECT_EQ(receivedOnceThere(sensor, commands.size()), commands);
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
    EXPECT_EQ(receivedOnceThere(sensor, kPreviewEndEnd.size()), kPreviewEndEnd);
    settle();
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
}

class MeasureUnplugTest : public MeasureScreenTest, public ::testing::WithParamInterface<StopCase> {};

// The sensor unplugged mid-run: the screen stops at once, says so once, and keeps nothing.
TEST_P(MeasureUnplugTest, AnUnpluggedSensorStopsAtOnceWithOneAlertAndStoresNothing)
{
    sim::SensorOptions options = fastCounter();
    options.packetBudget = GetParam().packets;
    SensorSimulator sensor(options);
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] {
        return measure.measurementStates() == GetParam().stateWhenPressed && measure.cntPW() == GetParam().cntPW;
    })) << measure.cntPW();
    ASSERT_FALSE(measure.ppgGraph()->dataFloats.isEmpty());

    sensor.hangUp();
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown().empty(); }, 10s));
    settle(300ms); // the read errors that follow a hang-up would show here
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_TESSARIN_NOTCONNECTING")});
    EXPECT_EQ(alerts.shown()[0].buttonTitles, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(measure.isStart());
    EXPECT_EQ(measure.measurementStates(), MEASUREMENT::Stop);
    EXPECT_FALSE(measure.hasSerialPort());
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_start"));
    EXPECT_TRUE(measure.ppgGraph()->dataFloats.isEmpty());
    EXPECT_FALSE(measure.lbHRT()->isVisibleTo(&measure));
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(state.selectedResults.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, MeasureUnplugTest,
                         ::testing::Values(StopCase{"DuringThePreview", 1000, MEASUREMENT::Preview, 1000},
                                           StopCase{"DuringTheRecording", 6000, MEASUREMENT::Start, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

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
