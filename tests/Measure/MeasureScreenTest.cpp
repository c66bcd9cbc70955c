// The measurement screen end to end: the real serial-port layer on a simulated sensor in its
// fast mode (counter mode, so every stored value is known), from the press of the measure
// button to the files and the result tab.
#include "MeasureScreenFixture.h"
#include "SmallTmpfs.h"
#include "TimeZoneScope.h"
#include "WidgetScreenshot.h"

#include "BarGraphView.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"
#include "Sql/SqlDatabase.h"
#include "SystemError.h"

#include <QLabel>

#include <cerrno>
#include <string_view>

namespace tessarin::measuretest {
namespace {

using sim::SensorSimulator;
using testing::saveScreenshot;

// What the store says when a folder stands where its file belongs: the system's own words.
QString isADirectory()
{
    return systemErrorText(EISDIR);
}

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
    for (const char* extension : {"ptg", "int"})
        ASSERT_TRUE(files.saveMeasurement(person, earlier, 22500, QLatin1String(extension), before));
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

// The interval file's name is taken by a folder, so only that file fails; the alert says why.
TEST_F(MeasureScreenTest, AFailedSaveKeepsTheRecordingAndSavesOnlyWhatIsMissing)
{
    const QString blocked = QDir(dataFolderPath()).filePath(QStringLiteral("a22500b1c20260305d0910e1f.int"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    alerts.answer(0).answer(1); // try again at once, then later
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    EXPECT_FALSE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_FALSE(measure.lbSaveAgain()->isVisibleTo(&measure));
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return alerts.shown().size() == 2; }));
    for (const auto& alert : alerts.shown()) {
        EXPECT_TRUE(alert.informativeText.startsWith(text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n")));
        // The store's reason: the file's name and the system's own words.
        EXPECT_TRUE(alert.informativeText.endsWith(QStringLiteral("a22500b1c20260305d0910e1f.int: ") + isADirectory()))
            << alert.informativeText.toStdString();
        EXPECT_EQ(alert.buttonTitles, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    }
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(storedFiles().size(), 1u);        // the pulse file
    EXPECT_TRUE(state.selectedResults.empty()); // the list no longer matches the files
    EXPECT_FALSE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());

    // What waits shows: the button saves again, a line says the recording is not saved, and
    // Back (which asks) can be pressed.
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_save"));
    EXPECT_TRUE(measure.lbSaveAgain()->isVisibleTo(&measure));
    EXPECT_EQ(measure.lbSaveAgain()->text(), text("IDS_MEASURE_SAVE_AGAIN"));
    EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_EQ(measure.lbUnsaved()->text(), text("IDS_MEASURE_UNSAVED"));
    EXPECT_TRUE(measure.btnBack()->isEnabled());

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
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_start"));
    EXPECT_FALSE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_FALSE(measure.lbSaveAgain()->isVisibleTo(&measure));
}

// A full disk: the alert carries the store's reason, and once there is room the same
// press stores the recording.
TEST_F(MeasureScreenTest, AFullDiskIsNamedInTheAlertAndTheRecordingWaitsForRoom)
{
    SmallTmpfs disk(dataFolderPath(), 64 * 1024); // less than one 22500-sample file
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    alerts.answer(1);
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown().empty(); }));
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(storedFiles().empty()) << "nothing half-written is left";
    // Word for word what the store answers for this disk.
    QString reason;
    ASSERT_FALSE(files.saveMeasurement(*state.selectedUserInfo, std::vector<std::int32_t>(22500), 22500,
                                       QStringLiteral("ptg"), Clock::now(), &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("a22500b1c20260305d0910e1f.ptg: "))) << reason.toStdString();
    const QString told = alerts.shown()[0].informativeText;
    EXPECT_EQ(told, text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n") + reason);

    disk.unmount();
    measure.clickMeasure();
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_EQ(storedFiles().size(), 2u);
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
}

// The pending recording as the operator sees it, in two languages (saved as pictures when
// TESSARIN_SCREENSHOT_DIR names a folder).
TEST_F(MeasureScreenTest, APendingRecordingReadsAsSuchInEveryLanguage)
{
    ASSERT_TRUE(QDir().mkpath(QDir(dataFolderPath()).filePath(QStringLiteral("a90000b1c20260305d0910e1f.int"))));
    alerts.answer(1);
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::HRVMode_3MIN, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return measure.isSavePending(); }, 120s));
    EXPECT_EQ(measure.timeGraph()->value, 90000.0) << "the whole recording is there";
    saveScreenshot(measure, QStringLiteral("measure_pending_save_after_the_failure"));
    for (const QString code : {"en", "ko", "de"}) {
        Localize::setCurrentLanguage(code);
        measure.willAppear(); // texts and images are looked up as the screen is shown
        EXPECT_EQ(measure.lbUnsaved()->text(), localized(QStringLiteral("IDS_MEASURE_UNSAVED")));
        EXPECT_EQ(measure.lbSaveAgain()->text(), localized(QStringLiteral("IDS_MEASURE_SAVE_AGAIN")));
        EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_save"));
        saveScreenshot(measure, QStringLiteral("measure_pending_save_") + code);
    }
    Localize::resetCurrentLanguageToDefault();
    EXPECT_TRUE(measure.isSavePending());
}

// How the operator tries to leave a pending recording, and the last answer they give.
enum class LeaveBy { Back, AnotherTab, Quitting };
enum class Finally { SaveAgain, Discard };

struct LeaveCase {
    const char* name;
    LeaveBy way;
    Finally answer;
};

std::ostream& operator<<(std::ostream& out, const LeaveCase& c)
{
    return out << c.name;
}

class MeasureLeaveTest : public MeasureScreenTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // The recording left pending: the interval file's name is taken, and the operator chose
    // to save later.
    MeasureViewController& pendingRecording(SensorSimulator& sensor)
    {
        if (GetParam().way == LeaveBy::Quitting)
            mainWindow().showWindow();
        MeasureViewController& measure = recordUntilPending(sensor);
        seen = alerts.shown().size();
        return measure;
    }

    // Tries to leave, with these answers to the screen's alerts; whether the screen was left.
    bool leave(MeasureViewController& measure, std::initializer_list<int> answers)
    {
        if (GetParam().way == LeaveBy::Quitting)
            alerts.answer(0); // "Do you want to exit ??" OK, then the screen asks
        for (int answer : answers)
            alerts.answer(answer);
        switch (GetParam().way) {
        case LeaveBy::Back:
            measure.btnBack()->click(); // the real button: it must be enabled
            return tabs.selectedIdentifier() == QLatin1String(tessarin::tabs::kUserInfoTab);
        case LeaveBy::AnotherTab:
            tabs.selectTab(QLatin1String(tessarin::tabs::kMainTab));
            return tabs.selectedIdentifier() == QLatin1String(tessarin::tabs::kMainTab);
        case LeaveBy::Quitting:
            mainWindow().close();
            if (alerts.shown().size() > seen && alerts.shown()[seen].informativeText == QLatin1String(kExitQuestion))
                ++seen; // the window's own question came first
            return terminations == 1;
        }
        return false;
    }

    // The alerts since the last look.
    std::vector<platform::RecordedAlert> newAlerts()
    {
        std::vector<platform::RecordedAlert> fresh(alerts.shown().begin() + std::ptrdiff_t(seen), alerts.shown().end());
        seen = alerts.shown().size();
        return fresh;
    }

    const QString blocked = QDir(dataFolderPath()).filePath(QStringLiteral("a22500b1c20260305d0910e1f.int"));
    std::size_t seen = 0;
};

TEST_P(MeasureLeaveTest, LeavingAPendingRecordingAsksAndDoesWhatTheAnswerSays)
{
    ASSERT_TRUE(QDir().mkpath(blocked));
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = pendingRecording(sensor);
    ASSERT_TRUE(measure.isSavePending());
    const QStringList choices{QStringLiteral("Save Again"), QStringLiteral("Discard"), QStringLiteral("Cancel")};

    // Cancel: nothing happens.
    EXPECT_FALSE(leave(measure, {2}));
    auto asked = newAlerts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].informativeText, text("IDS_MEASURE_UNSAVED"));
    EXPECT_EQ(asked[0].buttonTitles, choices);
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());

    // Save again while the disk still refuses: the failure says why, and the screen stays.
    EXPECT_FALSE(leave(measure, {0, 1}));
    asked = newAlerts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].informativeText, text("IDS_MEASURE_UNSAVED"));
    EXPECT_TRUE(asked[1].informativeText.endsWith(QStringLiteral(": ") + isADirectory()));
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(storedFiles().size(), 1u);

    const auto sent = sensor.sentPackets();
    if (GetParam().answer == Finally::SaveAgain) {
        ASSERT_TRUE(QDir(blocked).removeRecursively());
        // Stored: the result comes in place of the tab asked for; a close goes on and closes.
        EXPECT_EQ(leave(measure, {0}), GetParam().way == LeaveBy::Quitting);
        EXPECT_EQ(newAlerts().size(), 1u);
        if (GetParam().way != LeaveBy::Quitting) {
            EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kApgResultTab));
            EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
        }
        const auto stored = storedFiles();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.int"), expectedIntervals(sent, 22500));
        EXPECT_TRUE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    } else {
        EXPECT_TRUE(leave(measure, {1}));
        EXPECT_EQ(newAlerts().size(), 1u);
        // The pulse file it had written is gone with it, and the time is not recorded.
        EXPECT_TRUE(storedFiles().empty());
        EXPECT_FALSE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    }
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_TRUE(state.selectedResults.empty());
    EXPECT_FALSE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_EQ(sensor.streamsStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , MeasureLeaveTest,
    ::testing::Values(LeaveCase{"BackThenSaveAgain", LeaveBy::Back, Finally::SaveAgain},
                      LeaveCase{"BackThenDiscard", LeaveBy::Back, Finally::Discard},
                      LeaveCase{"AnotherTabThenSaveAgain", LeaveBy::AnotherTab, Finally::SaveAgain},
                      LeaveCase{"AnotherTabThenDiscard", LeaveBy::AnotherTab, Finally::Discard},
                      LeaveCase{"QuittingThenSaveAgain", LeaveBy::Quitting, Finally::SaveAgain},
                      LeaveCase{"QuittingThenDiscard", LeaveBy::Quitting, Finally::Discard}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk with room for the pulse file and not for the interval file, holding the person's
// earlier files: one whole measurement with its note, and a pulse file whose interval file
// is missing (so the person's two kinds of file count differently), and a file of another
// person of the same minute. Each answer to the question before leaving touches nothing but
// the files of the recording itself.
enum class Answer { SaveAgain, Discard, Cancel };

struct AnswerCase {
    const char* name;
    Answer answer;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c)
{
    return out << c.name;
}

class MeasureHalfSavedTest : public MeasureScreenTest {
protected:
    static constexpr qint64 kRoomForThePulseFileOnly = 128 * 1024; // one 90000-byte file and the small ones
    static constexpr qint64 kRoomMade = 1024 * 1024;

    void SetUp() override
    {
        disk = std::make_unique<SmallTmpfs>(dataFolderPath(), kRoomForThePulseFileOnly);
        if (!disk->mounted())
            GTEST_SKIP() << disk->whyNot().toStdString();
        putEarlierFiles();
    }

    // The recording's own files: the next pulse index of the person, in the recording's minute.
    const QString pulseFile = QStringLiteral("a22500b1c20260305d0910e3f.ptg");
    const QString intervalFile = QStringLiteral("a22500b1c20260305d0910e3f.int");
    const std::map<QString, QByteArray> earlier{
        {QStringLiteral("a22500b1c20260304d0800e1f.ptg"), "earlier pulse"},
        {QStringLiteral("a22500b1c20260304d0800e1f.int"), "earlier intervals"},
        {QStringLiteral("a22500b1c20260304d0800e1f.ini"), "earlier note"},
        {QStringLiteral("a22500b1c20260304d0815e2f.ptg"), "a pulse file alone"},
        {QStringLiteral("a22500b2c20260305d0910e1f.ptg"), "another person, the same minute"},
    };

    void putEarlierFiles()
    {
        for (const auto& [name, bytes] : earlier) {
            QFile file(QDir(dataFolderPath()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        }
    }

    void expectEarlierFilesAsTheyWere()
    {
        for (const auto& [name, bytes] : earlier) {
            QFile file(QDir(dataFolderPath()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes) << name.toStdString();
        }
    }

    // Every entry of the data folder of this person in the recording's minute, hidden ones too.
    static QStringList entriesOfTheRecordingsMinute()
    {
        return QDir(dataFolderPath())
            .entryList({QStringLiteral("*b1c20260305d0910*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // What the result pop-up, the history screens, the pages and the workbook list.
    QStringList listedPulseFiles()
    {
        QStringList names;
        for (const auto& info : files.loadResultList(*state.selectedUserInfo, QStringLiteral("ptg")))
            names << info->filename;
        return names;
    }

    bool measureTimeRecorded()
    {
        return people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value();
    }

    // The recording run until only its pulse file is stored, on the disk described above.
    MeasureViewController& halfSavedRecording(SensorSimulator& sensor)
    {
        MeasureViewController& measure = recordUntilPending(sensor);
        EXPECT_EQ(alertTexts().size(), 1u);
        EXPECT_TRUE(alertTexts().at(0).endsWith(intervalFile + QStringLiteral(": ") + systemErrorText(ENOSPC)))
            << alertTexts().at(0).toStdString();
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{pulseFile});
        return measure;
    }

    static const QStringList kChoices;
    std::unique_ptr<SmallTmpfs> disk;
};

const QStringList MeasureHalfSavedTest::kChoices{QStringLiteral("Save Again"), QStringLiteral("Discard"),
                                                 QStringLiteral("Cancel")};

class MeasureHalfSavedAnswerTest : public MeasureHalfSavedTest,
                                   public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MeasureHalfSavedAnswerTest, EachAnswerTouchesOnlyTheRecordingsOwnFiles)
{
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = halfSavedRecording(sensor);
    const auto sent = sensor.sentPackets();

    const Answer answer = GetParam().answer;
    if (answer == Answer::SaveAgain) {
        ASSERT_TRUE(disk->grow(kRoomMade));
    }
    alerts.answer(int(answer));
    measure.btnBack()->click();
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[1].informativeText, text("IDS_MEASURE_UNSAVED"));
    EXPECT_EQ(alerts.shown()[1].buttonTitles, kChoices);

    switch (answer) {
    case Answer::SaveAgain: {
        EXPECT_FALSE(measure.isSavePending());
        EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
        EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kApgResultTab));
        // Both files under one time and index, the interval file beside its own pulse file.
        EXPECT_EQ(entriesOfTheRecordingsMinute(), (QStringList{intervalFile, pulseFile}));
        const auto stored = storedFiles();
        EXPECT_EQ(stored.at(pulseFile), expectedPulse(sent, 22500));
        EXPECT_EQ(stored.at(intervalFile), expectedIntervals(sent, 22500));
        EXPECT_EQ(listedPulseFiles().value(0), pulseFile);
        EXPECT_TRUE(measureTimeRecorded());
        break;
    }
    case Answer::Discard:
        EXPECT_FALSE(measure.isSavePending());
        EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("userInfoTab")});
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{});
        EXPECT_EQ(listedPulseFiles(),
                  (QStringList{QStringLiteral("a22500b1c20260304d0815e2f.ptg"), QStringLiteral("a22500b1c20260304d0800e1f.ptg")}));
        EXPECT_FALSE(measureTimeRecorded());
        break;
    case Answer::Cancel:
        EXPECT_TRUE(measure.isSavePending());
        EXPECT_TRUE(selectedTabs.empty());
        EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kMeasureTab));
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{pulseFile});
        EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
        EXPECT_FALSE(measureTimeRecorded());
        break;
    }
    EXPECT_EQ(alerts.shown().size(), 2u);
    expectEarlierFilesAsTheyWere();
    EXPECT_EQ(sensor.streamsStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(, MeasureHalfSavedAnswerTest,
                         ::testing::Values(AnswerCase{"SaveAgainOnceThereIsRoom", Answer::SaveAgain},
                                           AnswerCase{"Discard", Answer::Discard},
                                           AnswerCase{"Cancel", Answer::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of the recording that cannot be removed (the disk turned read-only): the discard
// names it with the system's reason and keeps the recording, which is then saved whole.
TEST_F(MeasureHalfSavedTest, AFileThatCannotBeRemovedIsNamedAndTheRecordingStaysWhole)
{
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = halfSavedRecording(sensor);
    const auto sent = sensor.sentPackets();

    ASSERT_TRUE(disk->setReadOnly(true));
    alerts.answer(1).answer(0); // Discard, then OK to the notice
    measure.btnBack()->click();
    ASSERT_EQ(alerts.shown().size(), 3u);
    const auto& told = alerts.shown()[2];
    EXPECT_EQ(told.informativeText, text("IDS_MEASURE_DISCARD_FAIL") + QStringLiteral("\n\n") + pulseFile
                                        + QStringLiteral(": ") + systemErrorText(EROFS));
    EXPECT_EQ(told.buttonTitles, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kMeasureTab));
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{pulseFile});

    ASSERT_TRUE(disk->setReadOnly(false));
    ASSERT_TRUE(disk->grow(kRoomMade));
    alerts.answer(0);
    measure.btnBack()->click();
    EXPECT_EQ(alerts.shown().size(), 4u);
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    const auto stored = storedFiles();
    EXPECT_EQ(stored.at(pulseFile), expectedPulse(sent, 22500));
    EXPECT_EQ(stored.at(intervalFile), expectedIntervals(sent, 22500));
    expectEarlierFilesAsTheyWere();
}

// The person's measurement time is the last part of the save: refused by the database (a
// trigger another connection put in), it is told with the database's words and the recording
// waits; the next press records the time and writes no file again.
TEST_F(MeasureScreenTest, AMeasurementTimeTheDatabaseRefusesIsToldAndSavedByTheNextPress)
{
    sql::SqlDatabase other(folder.filePath(QStringLiteral("people.db")));
    const auto run = [&](std::string_view statement) {
        return other.prepare(statement).step() == sql::SqlStatement::Step::Done;
    };
    ASSERT_TRUE(run("CREATE TRIGGER refuse_for_now BEFORE UPDATE ON USERINFO "
                    "BEGIN SELECT RAISE(ABORT, 'the people table refuses for now'); END"));
    alerts.answer(1);
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown().empty() || !selectedTabs.empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_MEASURE_SAVE_FAIL")
                                                 + QStringLiteral("\n\nthe people table refuses for now")});
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    const auto stored = storedFiles();
    EXPECT_EQ(stored.size(), 2u);

    ASSERT_TRUE(run("DROP TRIGGER refuse_for_now"));
    measure.clickMeasure();
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    EXPECT_TRUE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    EXPECT_EQ(storedFiles(), stored);
    EXPECT_EQ(alerts.shown().size(), 1u);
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
    EXPECT_TRUE(measure.btnBack()->isEnabled());
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_save"));
    EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));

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
