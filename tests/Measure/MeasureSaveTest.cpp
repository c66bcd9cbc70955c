// The save at the end of a recording, and what happens to a recording whose save failed: the
// alerts, the pending look, the question before leaving and each of its answers, on disks
// that refuse (a file where the data folder belongs, a full disk, a disk turned read-only, a
// file that cannot be removed) and with a database that refuses the measurement time.
#include "EarlierFiles.h"
#include "MeasureScreenFixture.h"
#include "RefusingPeopleTable.h"
#include "SmallTmpfs.h"
#include "WidgetScreenshot.h"

#include "BarGraphView.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "SystemError.h"

#include <QLabel>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::measuretest {
namespace {

using sim::SensorSimulator;
using testing::saveScreenshot;

// A file where the data folder belongs (permissions would not stop root): nothing can be
// listed or stored until the folder is made again, at the latest when this ends.
class BlockedDataFolder {
public:
    BlockedDataFolder() : data_(QDir::cleanPath(dataFolderPath())) // asking makes the folder
    {
        QDir(data_).removeRecursively();
        QFile standIn(data_);
        blocked_ = standIn.open(QIODevice::WriteOnly);
    }
    ~BlockedDataFolder()
    {
        if (QFileInfo(data_).isFile())
            mend();
    }
    BlockedDataFolder(const BlockedDataFolder&) = delete;
    BlockedDataFolder& operator=(const BlockedDataFolder&) = delete;

    bool blocked() const { return blocked_; }
    bool mend() const { return QFile::remove(data_) && QDir().mkpath(data_); }

    // What the store says while the folder is blocked: its path and the system's words.
    QString reason() const { return data_ + QStringLiteral(": ") + systemErrorText(ENOTDIR); }

private:
    QString data_;
    bool blocked_ = false;
};

// A file that not even root can remove while it is marked immutable (chattr +i), which needs
// CAP_LINUX_IMMUTABLE and a file system that keeps the flag (tmpfs does since Linux 6.0).
class ImmutableFile {
public:
    explicit ImmutableFile(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        marked_ = fd_ >= 0 && setFlag(true);
        if (!marked_)
            whyNot_ = systemErrorText(errno);
    }
    ~ImmutableFile()
    {
        if (marked_)
            setFlag(false);
        if (fd_ >= 0)
            ::close(fd_);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool marked() const { return marked_; }
    const QString& whyNot() const { return whyNot_; }

private:
    bool setFlag(bool on)
    {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_;
    bool marked_ = false;
    QString whyNot_;
};

// A full disk: nothing is written, the alert carries the store's reason word for word, and
// once there is room the same press stores the recording.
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
    const std::vector<std::int32_t> samples(22500);
    ASSERT_FALSE(files.saveRecording(*state.selectedUserInfo, {samples, samples, 22500, Clock::now()}, {}, &reason)
                     .isWhole());
    EXPECT_TRUE(reason.startsWith(QStringLiteral("a22500b1c20260305d0910e1f.int: "))) << reason.toStdString();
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
    BlockedDataFolder data;
    ASSERT_TRUE(data.blocked());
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
    // The recording left pending: the data folder cannot take it, and the operator chose to
    // save later.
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

    std::size_t seen = 0;
};

TEST_P(MeasureLeaveTest, LeavingAPendingRecordingAsksAndDoesWhatTheAnswerSays)
{
    BlockedDataFolder data;
    ASSERT_TRUE(data.blocked());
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

    // Save again while the folder still refuses: the failure says why, and the screen stays.
    EXPECT_FALSE(leave(measure, {0, 1}));
    asked = newAlerts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].informativeText, text("IDS_MEASURE_UNSAVED"));
    EXPECT_EQ(asked[1].informativeText, text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n") + data.reason());
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());

    const auto sent = sensor.sentPackets();
    if (GetParam().answer == Finally::SaveAgain) {
        ASSERT_TRUE(data.mend());
        // Stored: the result comes in place of the tab asked for; a close goes on and closes.
        EXPECT_EQ(leave(measure, {0}), GetParam().way == LeaveBy::Quitting);
        EXPECT_EQ(newAlerts().size(), 1u);
        if (GetParam().way != LeaveBy::Quitting) {
            EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kApgResultTab));
            EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
        }
        const auto stored = storedFiles();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.ptg"), expectedPulse(sent, 22500));
        EXPECT_EQ(stored.at("a22500b1c20260305d0910e1f.int"), expectedIntervals(sent, 22500));
        EXPECT_TRUE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
        EXPECT_TRUE(state.selectedResults.empty());
    } else {
        EXPECT_TRUE(leave(measure, {1}));
        EXPECT_EQ(newAlerts().size(), 1u);
        ASSERT_TRUE(data.mend());
        EXPECT_TRUE(storedFiles().empty());
        EXPECT_FALSE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
        EXPECT_EQ(state.selectedResults.size(), 1u); // nothing it lists changed
    }
    EXPECT_FALSE(measure.isSavePending());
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

// A disk with room for the recording's first file, its interval file, and not for its pulse
// file, holding the person's earlier files (EarlierFiles.h). Each answer to the question
// before leaving touches nothing but the files of the recording itself.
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
    static constexpr qint64 kRoomForOneFile = 128 * 1024; // one 90000-byte file and the small ones
    static constexpr qint64 kRoomMade = 1024 * 1024;

    void SetUp() override
    {
        disk = std::make_unique<SmallTmpfs>(dataFolderPath(), kRoomForOneFile);
        if (!disk->mounted())
            GTEST_SKIP() << disk->whyNot().toStdString();
        ASSERT_NO_FATAL_FAILURE(earlier.put());
    }

    // The recording's own files: one more than the person's highest pulse index, in the
    // recording's minute.
    const QString pulseFile = QStringLiteral("a22500b1c20260305d0910e3f.ptg");
    const QString intervalFile = QStringLiteral("a22500b1c20260305d0910e3f.int");
    const EarlierFiles earlier;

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

    // The listing once the recording is stored: after the file timed after it, before the rest.
    QStringList listedWithTheRecording() const
    {
        QStringList names = EarlierFiles::listed();
        names.insert(1, pulseFile);
        return names;
    }

    // Every write of a file makes a new one (a temporary file moved into place).
    static ino_t inodeOf(const QString& name)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(QDir(dataFolderPath()).filePath(name)).constData(), &info) == 0 ? info.st_ino
                                                                                                         : 0;
    }

    bool measureTimeRecorded()
    {
        return people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value();
    }

    // Stored whole, byte for byte, and the result tab opens on it.
    void expectStoredWhole(const std::vector<sim::SensorPacket>& sent)
    {
        EXPECT_EQ(entriesOfTheRecordingsMinute(), (QStringList{intervalFile, pulseFile}));
        const auto stored = storedFiles();
        ASSERT_EQ(stored.count(pulseFile), 1u);
        ASSERT_EQ(stored.count(intervalFile), 1u);
        EXPECT_EQ(stored.at(pulseFile), expectedPulse(sent, 22500));
        EXPECT_EQ(stored.at(intervalFile), expectedIntervals(sent, 22500));
        EXPECT_EQ(listedPulseFiles(), listedWithTheRecording());
        EXPECT_EQ(listedPulseFiles().value(qsizetype(state.selectedResultIndex)), pulseFile);
        EXPECT_TRUE(measureTimeRecorded());
    }

    // Back's question answered Save Again, after a discard that failed: the recording is stored
    // whole, the result tab opens on it, and nothing else of the person's changed.
    void saveAgainFromBack(MeasureViewController& measure, const std::vector<sim::SensorPacket>& sent)
    {
        alerts.answer(0); // Save Again
        measure.btnBack()->click();
        EXPECT_EQ(alerts.shown().size(), 4u);
        EXPECT_FALSE(measure.isSavePending());
        EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
        expectStoredWhole(sent);
        earlier.expectAsTheyWere();
    }

    // The recording run until only its interval file is stored, on the disk described above.
    MeasureViewController& halfSavedRecording(SensorSimulator& sensor)
    {
        MeasureViewController& measure = recordUntilPending(sensor);
        EXPECT_EQ(alertTexts().size(), 1u);
        EXPECT_EQ(alertTexts().at(0), text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n") + pulseFile
                                          + QStringLiteral(": ") + systemErrorText(ENOSPC));
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{intervalFile});
        EXPECT_EQ(listedPulseFiles(), EarlierFiles::listed());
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
    case Answer::SaveAgain:
        EXPECT_FALSE(measure.isSavePending());
        EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
        EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kApgResultTab));
        // Both files under one time and index, the pulse file beside its own interval file.
        expectStoredWhole(sent);
        break;
    case Answer::Discard:
        EXPECT_FALSE(measure.isSavePending());
        EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("userInfoTab")});
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{});
        EXPECT_EQ(listedPulseFiles(), EarlierFiles::listed());
        EXPECT_FALSE(measureTimeRecorded());
        break;
    case Answer::Cancel:
        EXPECT_TRUE(measure.isSavePending());
        EXPECT_TRUE(selectedTabs.empty());
        EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kMeasureTab));
        EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{intervalFile});
        EXPECT_EQ(listedPulseFiles(), EarlierFiles::listed());
        EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
        EXPECT_FALSE(measureTimeRecorded());
        break;
    }
    EXPECT_EQ(alerts.shown().size(), 2u);
    earlier.expectAsTheyWere();
    EXPECT_EQ(sensor.streamsStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(, MeasureHalfSavedAnswerTest,
                         ::testing::Values(AnswerCase{"SaveAgainOnceThereIsRoom", Answer::SaveAgain},
                                           AnswerCase{"Discard", Answer::Discard},
                                           AnswerCase{"Cancel", Answer::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed save keeps the recording, says why each time it is tried, and shows that it waits;
// once there is room the press stores what is missing, the pulse file beside the interval file
// it stored before, which is not written again.
TEST_F(MeasureHalfSavedTest, AFailedSaveKeepsTheRecordingAndSavesOnlyWhatIsMissing)
{
    alerts.answer(0).answer(1); // try again at once, then later
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    EXPECT_FALSE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_FALSE(measure.lbSaveAgain()->isVisibleTo(&measure));
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return alerts.shown().size() == 2; }));
    for (const auto& alert : alerts.shown()) {
        // The store's reason: the file's name and the system's own words.
        EXPECT_EQ(alert.informativeText, text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n") + pulseFile
                                             + QStringLiteral(": ") + systemErrorText(ENOSPC));
        EXPECT_EQ(alert.buttonTitles, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    }
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{intervalFile});
    EXPECT_EQ(state.selectedResults.size(), 1u); // an interval file alone is not listed: the list still matches
    EXPECT_FALSE(measureTimeRecorded());
    const ino_t intervalsWritten = inodeOf(intervalFile);

    // What waits shows: the button saves again, a line says the recording is not saved, and
    // Back (which asks) can be pressed.
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_save"));
    EXPECT_TRUE(measure.lbSaveAgain()->isVisibleTo(&measure));
    EXPECT_EQ(measure.lbSaveAgain()->text(), text("IDS_MEASURE_SAVE_AGAIN"));
    EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_EQ(measure.lbUnsaved()->text(), text("IDS_MEASURE_UNSAVED"));
    EXPECT_TRUE(measure.btnBack()->isEnabled());

    ASSERT_TRUE(disk->grow(kRoomMade));
    measure.clickMeasure(); // saves again, starts nothing
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_FALSE(measure.isStart());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    expectStoredWhole(sensor.sentPackets());
    EXPECT_EQ(inodeOf(intervalFile), intervalsWritten) << "the interval file was written again";
    EXPECT_EQ(sensor.streamsStarted(), 1);
    EXPECT_EQ(alerts.shown().size(), 2u);
    EXPECT_TRUE(showsImage(*measure.btnMeasure(), "measure_btn_start"));
    EXPECT_FALSE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_FALSE(measure.lbSaveAgain()->isVisibleTo(&measure));
    earlier.expectAsTheyWere();
}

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
    EXPECT_EQ(told.informativeText, text("IDS_MEASURE_DISCARD_FAIL") + QStringLiteral("\n\n") + intervalFile
                                        + QStringLiteral(": ") + systemErrorText(EROFS));
    EXPECT_EQ(told.buttonTitles, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(tabs.selectedIdentifier(), QLatin1String(tessarin::tabs::kMeasureTab));
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(measure.lbUnsaved()->isVisibleTo(&measure));
    EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{intervalFile});

    ASSERT_TRUE(disk->setReadOnly(false));
    ASSERT_TRUE(disk->grow(kRoomMade));
    saveAgainFromBack(measure, sent);
}

// Both files stored and the measurement time refused, so the recording waits whole. The
// discard takes its pulse file and cannot take its interval file: it names that file, and the
// recording waits with nothing of it listed. Save Again then writes the pulse file anew
// beside it and records the time.
TEST_F(MeasureHalfSavedTest, AHalfFailedDiscardThenSaveAgainStoresTheRecordingWhole)
{
    ASSERT_TRUE(disk->grow(kRoomMade));
    RefusingPeopleTable table(folder.filePath(QStringLiteral("people.db")));
    ASSERT_TRUE(table.refusing());
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = recordUntilPending(sensor);
    const auto sent = sensor.sentPackets();
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n")
                                                 + RefusingPeopleTable::reason()});
    EXPECT_EQ(entriesOfTheRecordingsMinute(), (QStringList{intervalFile, pulseFile}));

    ImmutableFile kept(QDir(dataFolderPath()).filePath(intervalFile));
    if (!kept.marked())
        GTEST_SKIP() << "no immutable file here: " << kept.whyNot().toStdString();
    alerts.answer(1).answer(0); // Discard, then OK to the notice
    measure.btnBack()->click();
    ASSERT_EQ(alerts.shown().size(), 3u);
    EXPECT_EQ(alerts.shown()[2].informativeText, text("IDS_MEASURE_DISCARD_FAIL") + QStringLiteral("\n\n")
                                                     + intervalFile + QStringLiteral(": ") + systemErrorText(EPERM));
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    EXPECT_EQ(entriesOfTheRecordingsMinute(), QStringList{intervalFile});
    EXPECT_EQ(listedPulseFiles(), EarlierFiles::listed());
    EXPECT_TRUE(state.selectedResults.empty()); // its pulse file went from the listing
    earlier.expectAsTheyWere();

    ASSERT_TRUE(table.drop());
    saveAgainFromBack(measure, sent);
}

// The person's measurement time is the last part of the save: refused by the database, it is
// told with the database's words and the recording waits; the next press records the time
// and writes no file again.
TEST_F(MeasureScreenTest, AMeasurementTimeTheDatabaseRefusesIsToldAndSavedByTheNextPress)
{
    RefusingPeopleTable table(folder.filePath(QStringLiteral("people.db")));
    ASSERT_TRUE(table.refusing());
    alerts.answer(1);
    SensorSimulator sensor(fastCounter());
    MeasureViewController& measure = showScreen(MeasureMode::APGMode, sensor.devicePath());
    measure.clickMeasure();
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown().empty() || !selectedTabs.empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<QString>{text("IDS_MEASURE_SAVE_FAIL") + QStringLiteral("\n\n")
                                                 + RefusingPeopleTable::reason()});
    EXPECT_TRUE(measure.isSavePending());
    EXPECT_TRUE(selectedTabs.empty());
    const auto stored = storedFiles();
    EXPECT_EQ(stored.size(), 2u);

    ASSERT_TRUE(table.drop());
    measure.clickMeasure();
    EXPECT_FALSE(measure.isSavePending());
    EXPECT_EQ(selectedTabs, std::vector<QString>{QStringLiteral("apgResultTab")});
    EXPECT_TRUE(people.findUserByID(QStringLiteral("C-17")).user->measureTime.has_value());
    EXPECT_EQ(storedFiles(), stored);
    EXPECT_EQ(alerts.shown().size(), 1u);
}

// A data folder that cannot take files: nothing is written until it is mended, then both
// files are.
TEST_F(MeasureScreenTest, ASaveIntoAnUnusableDataFolderWaitsForTheNextPress)
{
    BlockedDataFolder data;
    ASSERT_TRUE(data.blocked());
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

    ASSERT_TRUE(data.mend());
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
