// The save at the end of a recording, and what happens to a recording whose save failed: the
// alerts, the pending look, the question before leaving and each of its answers, on disks
// that refuse (a folder where a file belongs, a full disk, a disk turned read-only) and with a
// database that refuses the measurement time.
#include "MeasureScreenFixture.h"
#include "SmallTmpfs.h"
#include "WidgetScreenshot.h"

#include "BarGraphView.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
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

} // namespace
} // namespace tessarin::measuretest
