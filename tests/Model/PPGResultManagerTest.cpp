/*
 * Exercises the shared PPGResultManager against a real data folder under the product directory. It
 * covers saving a recording as a pulse file and an interval file, named from the sample count, the
 * person's number, the recording's minute and a per-person index. It also covers listing and
 * loading those files, removing recordings, single files and all of a person's files, and clearing
 * interval files left without their pulse file. Each test lays out files, folders, links or raw
 * byte names with the fixture's helpers, then calls the store. It then compares the folder's full
 * sorted entry list, file contents and console or stderr text. A StoredRecording returned by one
 * save or removal is handed to the next call, which carries on from the files it says are left.
 */
#include "PPGResultManager.h"

#include "AtomicFile.h"
#include "Console.h"
#include "ModelTestCase.h"
#include "SampleFile.h"
#include "StderrCapture.h"
#include "SystemError.h"
#include "UserInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

// The recording time most tests save with: its minute shows up in the expected names, and saves
// take the name from it rather than from the clock.
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 10));

// Builds a person with only the number that matters here set; that number is what follows 'b' in
// the file names, and 0 or a negative number counts as not stored yet.
UserInfo person(std::int64_t number)
{
    UserInfo user;
    user.userNO = number;
    user.genderType = GanderType::Female;
    return user;
}

// Gives every test the shared store and helpers that build paths inside the product's Data folder,
// where the store keeps its files.
class PPGResultManagerTest : public testing::ModelTestCase {
protected:
    // A reference to the single shared instance, so every test drives the same store object.
    PPGResultManager& store = PPGResultManager::shared();

    static QString data() { return product() + QStringLiteral("/Data"); }
    static QString inData(const QString& name) { return data() + QLatin1Char('/') + name; }
    // Writes a file into the data folder holding a single 'x' unless other bytes are given, so a
    // test can later check that the file was left untouched.
    static bool put(const QString& name, const QByteArray& bytes = "x") { return writeFile(inData(name), bytes); }

    // Reduces a listing to its file names in the order the store gave them, so listings compare as
    // plain string lists.
    static QStringList names(const PPGResultList& list)
    {
        QStringList result;
        for (const auto& info : list)
            result << info->filename;
        return result;
    }

    // Lists every entry, with hidden dot files, links, folders and FIFOs included, sorted by name;
    // tests compare against it to show nothing beyond the expected files was created or removed.
    static QStringList folderNames()
    {
        return QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Lists a person's files of one extension with the console captured, so the listing's messages
    // stay out of the test log.
    PPGResultList listQuietly(std::int64_t number, const char* extension)
    {
        ConsoleCapture quiet;
        return store.loadResultList(person(number), QString::fromLatin1(extension));
    }
};

// The first `count` of samples that differ from one to the next, from `first` on.
std::vector<std::int32_t> counting(std::int32_t first, std::size_t count = 22500)
{
    std::vector<std::int32_t> samples(count);
    // With first at -100 the samples run -100, -99, -98 and so on, so a file holding them shifted
    // or reordered would not compare equal.
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// Person 7's highest index among these files is 5, so the new recording gets 6 and indexes 2 to 4
// stay unused; the 9s belong to persons 17 and 71, whose numbers merely contain a 7.
TEST_F(PPGResultManagerTest, ARecordingIsTwoFilesNamedWithItsTimeAndOneMoreThanTheHighestPulseIndex)
{
    FixedClock clock(kMarch5.addSecs(60)); // the recording's own time names it, not the clock's
    // Three measurements were removed: the gap they left is never filled.
    for (const char* name : {"a22500b7c20240101d0800e1f.ptg", "a22500b7c20240102d0800e5f.ptg",
                             "a22500b7c20240102d0800e5f.int", "a22500b7c20240102d0800e5f.ini",
                             "a22500b17c20240102d0800e9f.ptg", "a22500b71c20240102d0800e9f.ptg"})
        ASSERT_TRUE(put(name));

    // Both streams hold 22600 samples while the save asks for 22500, so the files must stop at the
    // requested count rather than at the stream's end.
    const std::vector<std::int32_t> pulse = counting(-100, 22600);
    const std::vector<std::int32_t> intervals = counting(800, 22600);
    ConsoleCapture console;
    // No earlier StoredRecording is passed, so the store picks a fresh index.
    const StoredRecording stored = store.saveRecording(person(7), {pulse, intervals, 22500, kMarch5});
    EXPECT_TRUE(stored.isWhole());
    EXPECT_EQ(stored.pulseFile, QStringLiteral("a22500b7c20240305d0910e6f.ptg"));
    EXPECT_EQ(stored.intervalFile(), QStringLiteral("a22500b7c20240305d0910e6f.int"));
    // One 'File Saved OK' line for each of the two files written.
    EXPECT_TRUE(console.text().ends_with("File Saved OK\nFile Saved OK\n")) << console.text();
    // Only the first `count` samples of each.
    EXPECT_EQ(readFile(inData("a22500b7c20240305d0910e6f.ptg")), encodeSamples(std::span(pulse).first(22500)));
    EXPECT_EQ(readFile(inData("a22500b7c20240305d0910e6f.int")), encodeSamples(std::span(intervals).first(22500)));
    // Being the newest, the new recording lists first for person 7.
    EXPECT_EQ(names(listQuietly(7, "ptg")).value(0), QStringLiteral("a22500b7c20240305d0910e6f.ptg"));
    // Saved again, a whole recording writes nothing.
    EXPECT_TRUE(store.saveRecording(person(7), {pulse, pulse, 22500, kMarch5}, stored).isWhole());
    // The interval file still holds the intervals, not the pulse samples passed as intervals this
    // time, so the second save did not write it.
    EXPECT_EQ(readFile(inData("a22500b7c20240305d0910e6f.int")), encodeSamples(std::span(intervals).first(22500)));
}

// Two recordings in one minute, the first one removed: the next recording of that minute
// keeps the second one's files and bytes, and both are listed.
TEST_F(PPGResultManagerTest, ASaveAfterARemovalInTheSameMinuteKeepsEveryStoredMeasurement)
{
    // With a fixed clock all three saves share one minute, so only their index tells them apart.
    FixedClock clock(kMarch5);
    const std::vector<std::int32_t> e1 = counting(1), e2 = counting(2), e3 = counting(3);
    ConsoleCapture quiet;
    const StoredRecording first = store.saveRecording(person(7), {e1, e1, 22500, Clock::now()});
    ASSERT_EQ(first.pulseFile, QStringLiteral("a22500b7c20240305d0910e1f.ptg"));
    ASSERT_TRUE(store.saveRecording(person(7), {e2, e2, 22500, Clock::now()}).isWhole());
    // Removing the first recording leaves the second's index 2 as the highest.
    ASSERT_EQ(store.removeRecording(first).files, StoredRecording::Files::None);

    // The third gets index 3, one more than the highest remaining, so it neither takes index 1
    // back nor overwrites the second recording's files.
    const StoredRecording third = store.saveRecording(person(7), {e3, e3, 22500, Clock::now()});
    EXPECT_EQ(third.pulseFile, QStringLiteral("a22500b7c20240305d0910e3f.ptg"));
    for (const char* extension : {"ptg", "int"})
        EXPECT_EQ(readFile(inData(QStringLiteral("a22500b7c20240305d0910e2f.") + extension)), encodeSamples(e2));
    // Within one minute the listing puts the higher index first.
    EXPECT_EQ(names(listQuietly(7, "ptg")),
              (QStringList{"a22500b7c20240305d0910e3f.ptg", "a22500b7c20240305d0910e2f.ptg"}));
}

// A name of the next index that something already has, whatever it is, moves the recording
// on, both files together; what has the name stays as it was.
TEST_F(PPGResultManagerTest, ANameThatIsTakenMovesTheRecordingToTheNextIndex)
{
    // One way the names at the next index can already be taken, and the index the recording then
    // lands on.
    struct Taken {
        const char* name;
        QStringList files;       // "x" in each
        QStringList folders;
        QStringList links;       // to person 17's file
        const char* recording;   // the pulse file the save gets
    };
    // The setup leaves person 7 with index 2 as the highest, so in the first three cases a single
    // entry at index 3 pushes the recording to 4; in the last case entries of different kinds at
    // 3, 4 and 5 push it to 6.
    const Taken cases[] = {
        {"AnIntervalFileThatACutSaveLeft", {"a22500b7c20240305d0910e3f.int"}, {}, {}, "a22500b7c20240305d0910e4f.ptg"},
        {"AFolder", {}, {"a22500b7c20240305d0910e3f.ptg"}, {}, "a22500b7c20240305d0910e4f.ptg"},
        {"ALink", {}, {}, {"a22500b7c20240305d0910e3f.ptg"}, "a22500b7c20240305d0910e4f.ptg"},
        {"BothKindsOneAfterTheOther",
         {"a22500b7c20240305d0910e3f.int"}, {"a22500b7c20240305d0910e4f.ptg"}, {"a22500b7c20240305d0910e5f.int"},
         "a22500b7c20240305d0910e6f.ptg"},
    };
    const std::vector<std::int32_t> pulse = counting(10), intervals = counting(900);
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so entries from one case cannot shift the index
        // in the next.
        ASSERT_TRUE(QDir(data()).removeRecursively());
        // Person 17's file, whose number contains a 7, is the link target and must not count as
        // person 7's.
        for (const char* name : {"a22500b7c20240304d0800e1f.ptg", "a22500b7c20240304d0800e1f.int",
                                 "a22500b7c20240304d0900e2f.ptg", "a22500b17c20240304d0800e1f.ptg"})
            ASSERT_TRUE(put(name));
        for (const QString& name : c.files)
            ASSERT_TRUE(put(name));
        for (const QString& name : c.folders)
            ASSERT_TRUE(QDir().mkpath(inData(name)));
        for (const QString& name : c.links)
            ASSERT_TRUE(QFile::link(inData("a22500b17c20240304d0800e1f.ptg"), inData(name)));
        // Snapshot before the save; afterwards the folder should differ from it only by the two
        // new files.
        const QStringList before = folderNames();

        ConsoleCapture quiet;
        const StoredRecording stored = store.saveRecording(person(7), {pulse, intervals, 22500, kMarch5});
        EXPECT_TRUE(stored.isWhole());
        EXPECT_EQ(stored.pulseFile, QLatin1String(c.recording));
        EXPECT_EQ(readFile(inData(stored.pulseFile)), encodeSamples(pulse));
        EXPECT_EQ(readFile(inData(stored.intervalFile())), encodeSamples(intervals));
        QStringList expected = before;
        expected << stored.pulseFile << stored.intervalFile();
        expected.sort();
        EXPECT_EQ(folderNames(), expected);
        // Whatever held a taken name keeps its contents, its kind and its link target.
        for (const QString& name : c.files)
            EXPECT_EQ(readFile(inData(name)), "x") << name.toStdString();
        for (const QString& name : c.folders)
            EXPECT_TRUE(QFileInfo(inData(name)).isDir()) << name.toStdString();
        for (const QString& name : c.links)
            EXPECT_EQ(QFileInfo(inData(name)).symLinkTarget(), inData("a22500b17c20240304d0800e1f.ptg"));
        // The save never wrote through the link into person 17's file.
        EXPECT_EQ(readFile(inData("a22500b17c20240304d0800e1f.ptg")), "x");
        EXPECT_EQ(readFile(inData("a22500b7c20240304d0900e2f.ptg")), "x");
    }
}

// A recording that holds its interval file stores only its pulse file, beside it; when that
// name was taken meanwhile, the interval file moves on with it, so both keep one index.
TEST_F(PPGResultManagerTest, ASaveAgainStoresThePulseFileBesideTheIntervalFileItHolds)
{
    const std::vector<std::int32_t> pulse = counting(10), intervals = counting(900);
    for (const bool pulseNameTaken : {false, true}) {
        SCOPED_TRACE(pulseNameTaken ? "the pulse file's name taken" : "the pulse file's name free");
        ASSERT_TRUE(QDir(data()).removeRecursively());
        ASSERT_TRUE(put("a22500b7c20240305d0910e1f.ptg"));
        // The interval file an earlier save left behind, given distinct contents so that a rewrite
        // would show.
        ASSERT_TRUE(put("a22500b7c20240305d0910e2f.int", "the intervals stored before"));
        if (pulseNameTaken) {
            // A folder takes the pulse file's name, so the save must move both files to the next
            // free index.
            ASSERT_TRUE(QDir().mkpath(inData("a22500b7c20240305d0910e2f.ptg")));
        }
        // Describes a save that wrote the interval file and stopped before the pulse file; passing
        // it makes the store write only the pulse file.
        const StoredRecording waiting{StoredRecording::Files::IntervalOnly, "a22500b7c20240305d0910e2f.ptg"};

        ConsoleCapture quiet;
        const StoredRecording stored = store.saveRecording(person(7), {pulse, intervals, 22500, kMarch5}, waiting);
        EXPECT_TRUE(stored.isWhole());
        // Index 2 when its pulse name is free; index 3 when the folder blocks index 2's pulse
        // name.
        const QString index = pulseNameTaken ? "e3f" : "e2f";
        EXPECT_EQ(stored.pulseFile, "a22500b7c20240305d0910" + index + ".ptg");
        EXPECT_EQ(readFile(inData(stored.pulseFile)), encodeSamples(pulse));
        // In both cases the stored intervals are kept, carried along when the index moves, and not
        // replaced by the intervals passed in.
        EXPECT_EQ(readFile(inData(stored.intervalFile())), "the intervals stored before");
        // When the index moves the interval file no longer sits at index 2; only the blocking
        // folder keeps that index.
        QStringList expected{"a22500b7c20240305d0910e1f.ptg", stored.intervalFile(), stored.pulseFile};
        if (pulseNameTaken)
            expected << "a22500b7c20240305d0910e2f.ptg";
        expected.sort();
        EXPECT_EQ(folderNames(), expected);
    }
}

// Every temporary name beside one of the recording's files is taken (the test fixes the
// names' digits): the save stops at that file and says why. Its name is free, so the recording
// never moves on to another index for it.
TEST_F(PPGResultManagerTest, NoTemporaryNameLeftStopsTheSaveAtThatFileAndSaysSo)
{
    using Files = StoredRecording::Files;
    struct Case {
        const char* file;   // whose temporary names are taken
        Files left;
    };
    const std::vector<std::int32_t> pulse = counting(10), intervals = counting(900);
    // Restores the system's temporary name digits however the test ends, so later tests write with
    // ordinary temporary names.
    const auto systemDigits = qScopeGuard([] { useTemporaryNameDigits({}); });
    // The interval file is written first: when its temporary name is blocked nothing is left, and
    // when the pulse file's is blocked the interval file is already written.
    for (const Case c : {Case{"a22500b7c20240305d0910e3f.int", Files::None}, Case{"a22500b7c20240305d0910e3f.ptg", Files::IntervalOnly}}) {
        SCOPED_TRACE(c.file);
        // Ordinary digits again before each case's setup writes.
        useTemporaryNameDigits({});
        ASSERT_TRUE(QDir(data()).removeRecursively());
        for (const char* name : {"a22500b7c20240304d0800e1f.ptg", "a22500b7c20240304d0800e1f.int", "a22500b7c20240304d0900e2f.ptg"})
            ASSERT_TRUE(put(name));
        // Takes the only temporary name the overridden digits can give beside that one file, with
        // another writer's contents that must stay.
        ASSERT_TRUE(put(QStringLiteral(".tmp-%1.ABC").arg(QLatin1String(c.file)), "another write's"));
        QStringList expected = folderNames();
        // From here every temporary name ends in the same digits, so the one beside c.file is
        // always taken and no retry can find a free name.
        useTemporaryNameDigits([] { return quint64(0xABC); });

        ConsoleCapture console;
        QString reason;
        const StoredRecording stored = store.saveRecording(person(7), {pulse, intervals, 22500, kMarch5}, {}, &reason);
        EXPECT_EQ(stored.files, c.left);
        EXPECT_EQ(reason, QLatin1String(c.file) + QStringLiteral(": no temporary name beside the file is free"));
        EXPECT_TRUE(console.text().ends_with("File Saved Error\n")) << console.text();
        // Only the interval file was written, and it sits under the index the recording kept.
        if (c.left == Files::IntervalOnly) {
            EXPECT_EQ(stored.pulseFile, QLatin1String(c.file));
            expected << stored.intervalFile();
            EXPECT_EQ(readFile(inData(stored.intervalFile())), encodeSamples(intervals));
        }
        // Apart from that interval file the folder is as before: the blocking temporary file stays
        // and no other temporary file is left.
        expected.sort();
        EXPECT_EQ(folderNames(), expected);
    }
}

// Refused before anything is written: a person not stored yet, more samples asked for than
// either stream holds, and a person whose highest index leaves no next one.
TEST_F(PPGResultManagerTest, RefusedSavesSayWhyAndWriteNothing)
{
    // Person 8's only measurement has the highest index an int64 can hold, so no next index
    // exists.
    ASSERT_TRUE(put("a10b8c20240305d0910e9223372036854775807f.ptg"));
    const std::vector<std::int32_t> hundred(100, 5), fifty(50, 5);
    struct Case {
        std::int64_t userNO;
        std::span<const std::int32_t> pulse;
        std::span<const std::int32_t> intervals;
        std::int64_t count;
        const char* reason;
    };
    // Each case breaks one rule: a number of -1 or 0, a count above either stream's length or
    // below zero, or person 8 out of indexes.
    for (const Case c : {Case{-1, hundred, hundred, 100, "the person has no number yet"},
                         Case{0, hundred, hundred, 100, "the person has no number yet"},
                         Case{7, hundred, hundred, 101, "101 samples asked for, 100 given"},
                         Case{7, hundred, fifty, 100, "100 samples asked for, 50 given"},
                         Case{7, hundred, hundred, -1, "-1 samples asked for, 100 given"},
                         Case{8, hundred, hundred, 10, "no index is left for a new measurement of the person"}}) {
        SCOPED_TRACE(c.reason);
        ConsoleCapture console;
        QString reason;
        const StoredRecording stored = store.saveRecording(person(c.userNO), {c.pulse, c.intervals, c.count, kMarch5}, {}, &reason);
        EXPECT_EQ(stored.files, StoredRecording::Files::None);
        EXPECT_EQ(reason, QLatin1String(c.reason));
        EXPECT_TRUE(console.text().ends_with("File Saved Error\n")) << console.text();
        // A refused save prints no success line at all.
        EXPECT_EQ(console.text().find("File Saved OK"), std::string::npos);
    }
    // No case wrote anything, so only person 8's file remains.
    EXPECT_EQ(folderNames(), QStringList{"a10b8c20240305d0910e9223372036854775807f.ptg"});
}

// Taking a recording back goes from the pulse file, which makes it listed, to the interval
// file; a file that stays is named, and what is left is told, so that the next removal or
// save goes on from there.
TEST_F(PPGResultManagerTest, RemovingARecordingTakesThePulseFileFirstAndTellsWhatIsLeft)
{
    using Files = StoredRecording::Files;
    // Person 7's index 2, with neighbours at indexes 1 and 3 and person 17's file at index 2, all
    // of which must survive.
    const QString pulse = "a10b7c20240305d0910e2f.ptg";
    const QString intervals = "a10b7c20240305d0910e2f.int";
    struct Case {
        const char* name;
        Files stored;
        QStringList blocked;   // a folder stands where the file is, so it cannot be removed
        Files left;
        QString reason;
    };
    // When the pulse file stays nothing after it is removed, so both files are reported left; when
    // only the interval file stays, the pulse file is already gone and IntervalOnly is reported.
    const Case cases[] = {
        {"BothGo", Files::Both, {}, Files::None, {}},
        {"TheIntervalFileAloneGoes", Files::IntervalOnly, {}, Files::None, {}},
        {"ThePulseFileStays", Files::Both, {pulse}, Files::Both, pulse + ": " + systemErrorText(EISDIR)},
        {"TheIntervalFileStays", Files::Both, {intervals}, Files::IntervalOnly, intervals + ": " + systemErrorText(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(data()).removeRecursively());
        for (const QString& name : {QString("a10b7c20240305d0910e1f.ptg"), QString("a10b7c20240305d0910e1f.int"),
                                    QString("a10b7c20240305d0910e3f.int"), QString("a10b17c20240305d0910e2f.ptg")})
            ASSERT_TRUE(put(name));
        // Lays out what the recording holds: a blocking folder where the case says so, otherwise
        // the interval file always and the pulse file only for a whole recording.
        for (const QString& name : {intervals, pulse}) {
            if (c.blocked.contains(name)) {
                ASSERT_TRUE(QDir().mkpath(inData(name + "/inside")));
            } else if (name == intervals || c.stored == Files::Both) {
                ASSERT_TRUE(put(name));
            }
        }
        ConsoleCapture quiet;
        QString reason;
        // Passes the recording as a save would have left it; the result is what remains, for a
        // later removal or save to carry on from.
        const StoredRecording left = store.removeRecording({c.stored, pulse}, &reason);
        EXPECT_EQ(left.files, c.left);
        // Once nothing is left, the pulse file name is cleared too.
        EXPECT_EQ(left.pulseFile, c.left == Files::None ? QString() : pulse);
        EXPECT_EQ(reason, c.reason);
        // Person 7's other indexes and person 17's file at the same index are never touched.
        QStringList expected{"a10b17c20240305d0910e2f.ptg", "a10b7c20240305d0910e1f.int", "a10b7c20240305d0910e1f.ptg",
                             "a10b7c20240305d0910e3f.int"};
        if (c.left != Files::None)
            expected << intervals;
        if (c.left == Files::Both)
            expected << pulse;
        expected.sort();
        EXPECT_EQ(folderNames(), expected);
    }
}

// Taking a recording back removes the one file named, and only that: a link itself, never
// its target; never a folder (told with the name and the system's reason); nothing there is
// nothing to do.
TEST_F(PPGResultManagerTest, RemovingAFileTakesExactlyThatFile)
{
    // The .ini and the temporary leftover share the removed file's index and stay, because only
    // the exact name given is removed.
    for (const char* name : {"a100b7c20240305d0910e3f.ptg", "a100b7c20240305d0910e3f.ini", "a100b7c20240305d0910e2f.ptg",
                             "a100b17c20240305d0910e3f.ptg", ".tmp-a100b7c20240305d0910e3f.ptg.1F"})
        ASSERT_TRUE(put(name));
    // A link at index 4 to the index 2 file: removing the link must leave its target.
    ASSERT_TRUE(QFile::link(inData("a100b7c20240305d0910e2f.ptg"), inData("a100b7c20240305d0910e4f.ptg")));
    ASSERT_TRUE(QDir().mkpath(inData("a100b7c20240305d0910e5f.ptg")));

    ConsoleCapture console;
    QString reason;
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e3f.ptg", &reason));
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e4f.ptg", &reason));
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e6f.ptg", &reason)); // never there
    // Neither the removals nor the absent name set a reason.
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_FALSE(store.removeMeasurementFile("a100b7c20240305d0910e5f.ptg", &reason));
    EXPECT_EQ(reason, QStringLiteral("a100b7c20240305d0910e5f.ptg: ") + systemErrorText(EISDIR));
    // An empty name, the folder itself, its parent, and a path that leaves the data folder are all
    // refused, even when that path leads back to an existing file inside it.
    for (const char* outside : {"", ".", "..", "../Data/a100b7c20240305d0910e2f.ptg"})
        EXPECT_FALSE(store.removeMeasurementFile(outside)) << outside;
    EXPECT_EQ(folderNames(), (QStringList{".tmp-a100b7c20240305d0910e3f.ptg.1F", "a100b17c20240305d0910e3f.ptg",
                                          "a100b7c20240305d0910e2f.ptg", "a100b7c20240305d0910e3f.ini",
                                          "a100b7c20240305d0910e5f.ptg"}));
    // The link's target still holds its contents.
    EXPECT_EQ(readFile(inData("a100b7c20240305d0910e2f.ptg")), "x");
}

// What the start does after a kill: an interval file whose pulse file is not there is what a
// cut save or discard left. It goes, named on stderr; nothing else does.
TEST_F(PPGResultManagerTest, AnIntervalFileWithoutItsPulseFileIsRemovedAndNamedAndNothingElse)
{
    enum class Kind { File, Folder, Link };
    struct Entry {
        const char* name;
        Kind kind;
        bool stays;
    };
    // Three entries go: two interval files with nothing at their pulse file's name, and one whose
    // only neighbour matches its pulse name in all but letter case. A pulse name whose extension
    // alone differs in case still keeps its interval file, and so does any entry at the pulse
    // name, even a folder or a link leading nowhere. An interval entry that is itself a link or a
    // folder is never removed.
    const Entry entries[] = {
        {"a22500b7c20240305d0910e3f.int", Kind::File, false},   // a save cut before its pulse file
        {"a150000b12c20231231d2359e10f.int", Kind::File, false},
        {"a22500b7c20240305d0910e1f.int", Kind::File, true},    // a whole recording
        {"a22500b7c20240305d0910e1f.ptg", Kind::File, true},
        {"a22500b7c20240305d0910e2f.ptg", Kind::File, true},    // a pulse file alone, as older folders hold
        {"a22500b7c20240305d0910e2f.ini", Kind::File, true},
        {"a22500b7c20240305d0910e4f.int", Kind::File, true},    // something else has the pulse file's name
        {"a22500b7c20240305d0910e4f.ptg", Kind::Folder, true},
        {"a22500b7c20240305d0910e5f.int", Kind::File, true},
        {"a22500b7c20240305d0910e5f.ptg", Kind::Link, true},    // leads nowhere
        {"a22500b7c20240305d0910e6f.int", Kind::Link, true},    // not a file the store made
        {"a22500b7c20240305d0910e7f.int", Kind::Folder, true},
        {"a22500b7c20240305d0910e11f.int", Kind::File, true},   // its pulse file in other letters
        {"a22500b7c20240305d0910e11f.PTG", Kind::File, true},
        {"a22500b7c20240305d0910e12f.int", Kind::File, true},
        {"a22500b7c20240305d0910e12f.pTg", Kind::Link, true},
        {"a22500b7c20240305d0910e13f.int", Kind::File, false},   // only a name like the pulse file's
        {"A22500B7C20240305D0910E13F.PTG", Kind::File, true},
        // Names of another form.
        {"a22500b7c20240305d0910e8f.int.bak", Kind::File, true},
        {".tmp-a22500b7c20240305d0910e8f.int.5E0C", Kind::File, true},
        {".a22500b7c20240305d0910e8f.int", Kind::File, true},
        {"A22500B7C20240305D0910E8F.INT", Kind::File, true},
        {"a022500b7c20240305d0910e8f.int", Kind::File, true},
        {"a22500b07c20240305d0910e8f.int", Kind::File, true},
        {"a22500b-1c20240305d0910e8f.int", Kind::File, true},
        {"a22500b7c2024030d0910e8f.int", Kind::File, true},
        {"a22500b7c20240305d910e8f.int", Kind::File, true},
        {"a22500b7c20240305d0910ef.int", Kind::File, true},
        {"a22500b7c20240305d0910e08f.int", Kind::File, true},
        {"a22500b7c20240305d0910e9f.int\n", Kind::File, true},   // a line end after the form
        {"a22500b7c٢٠٢٤٠٣٠٥d0910e8f.int", Kind::File, true},   // digits, but not ASCII ones
        {"intervals.int", Kind::File, true},
    };
    // The one link that leads to a real file points here; the others point to a name that does not
    // exist.
    ASSERT_TRUE(put("target", "what the link leads to"));
    for (const Entry& entry : entries) {
        const QString name = QString::fromUtf8(entry.name);
        switch (entry.kind) {
        case Kind::File:
            ASSERT_TRUE(put(name)) << entry.name;
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(inData(name))) << entry.name;
            break;
        case Kind::Link:
            ASSERT_TRUE(QFile::link(inData(name == "a22500b7c20240305d0910e6f.int" ? "target" : "nowhere"), inData(name)))
                << entry.name;
            break;
        }
    }
    // Everything expected to remain, target included, sorted as folderNames sorts.
    QStringList staying{"target"};
    for (const Entry& entry : entries)
        if (entry.stays)
            staying << QString::fromUtf8(entry.name);
    staying.sort();

    // The function reports each removal on stderr rather than through the console capture used
    // elsewhere.
    testing::StderrCapture told;
    // Returns how many entries it removed; three are marked to go.
    EXPECT_EQ(removeIntervalFilesWithoutPulseFile(data()), 3);
    const std::string text = told.text();
    EXPECT_EQ(folderNames(), staying);
    for (const Entry& entry : entries) {
        // Each removed entry gets exactly this line with its full path, and a staying entry must
        // not appear in one.
        const std::string line = "removed " + inData(QString::fromUtf8(entry.name)).toStdString()
                               + ", an interval file without its pulse file, left by an interrupted save or discard\n";
        EXPECT_EQ(text.find(line) != std::string::npos, !entry.stays) << entry.name << "\n" << text;
    }
    // Interval files that stay keep their contents as well as their names.
    for (const char* name : {"a22500b7c20240305d0910e1f.int", "a22500b7c20240305d0910e4f.int", "a22500b7c20240305d0910e5f.int",
                             "a22500b7c20240305d0910e11f.int"})
        EXPECT_EQ(readFile(inData(name)), "x") << name;
    // A second pass finds nothing left, and a folder that does not exist gives 0 rather than
    // failing.
    EXPECT_EQ(removeIntervalFilesWithoutPulseFile(data()), 0);
    EXPECT_EQ(removeIntervalFilesWithoutPulseFile(data() + QStringLiteral("/missing")), 0);
}

// Only names with exactly 'b7c' count as person 7's, and only entries that are regular files
// themselves; a leading dot alone does not exclude a name, but the temporary-write forms are left
// out.
TEST_F(PPGResultManagerTest, ListingTakesThePersonsRegularFilesOfTheKindOnly)
{
    for (const char* name : {"a22500b7c20240305d0910e1f.ptg", "a90000b7c20240306d0910e2f.ptg",
                             "a22500b7c20240305d0910e1f.ptg.bak",   // the kind is a substring test
                             "a22500b7c20240305d0910e1f.int", "a22500b7c20240305d0910e1f.ini",
                             "a22500b17c20240307d0910e1f.ptg", "a22500b77c20240307d0910e1f.ptg",
                             "a22500b1c20240307d0910e1f.ptg", "notes.txt", "ptg",
                             ".tmp-A22500B7C20240305D0910E1F",   // leftover of an interrupted write
                             ".tmp-a22500b7c20240305d0910e1f.ptg.5E0C3A",   // the writer's present form
                             ".a22500b7c20240101d0000e1f.ptg"})
        ASSERT_TRUE(put(name));
    // A folder, a link to a regular file, and a named pipe below each carry a valid person 7 name
    // but are not regular files, so none of them is listed.
    ASSERT_TRUE(QDir().mkpath(inData("a22500b7c20240308d0910e5f.ptg")));
    ASSERT_TRUE(QFile::link(inData("a22500b17c20240307d0910e1f.ptg"), inData("a22500b7c20240309d0910e6f.ptg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inData("a22500b7c20240310d0910e7f.ptg")).constData(), 0600), 0);

    // The newer day lists first; the .bak shares its neighbour's minute and index, and the dotted
    // name from an earlier day comes last.
    EXPECT_EQ(names(listQuietly(7, "ptg")),
              (QStringList{"a90000b7c20240306d0910e2f.ptg", "a22500b7c20240305d0910e1f.ptg",
                           "a22500b7c20240305d0910e1f.ptg.bak", ".a22500b7c20240101d0000e1f.ptg"}));
    EXPECT_EQ(names(listQuietly(7, "int")), QStringList{"a22500b7c20240305d0910e1f.int"});
    // Person 1 gets only the b1c name, not the b17 one that starts with the same digit.
    EXPECT_EQ(names(listQuietly(1, "ptg")), QStringList{"a22500b1c20240307d0910e1f.ptg"});
    EXPECT_TRUE(listQuietly(2, "ptg").empty());

    const auto list = listQuietly(7, "ptg");
    // The mode comes from the sample count in the name, 90000 here, and the index from the digits
    // between e and f.
    EXPECT_EQ(list[0]->measureMode, MeasureMode::HRVMode_3MIN);
    EXPECT_EQ(list[0]->userNO, 7);
    EXPECT_EQ(list[0]->resultIndex, 2);
}

TEST_F(PPGResultManagerTest, NamesThatAreNotUtf8AreLeftOutWithTheirBytesInHex)
{
    ASSERT_TRUE(put("a22500b12c20240305d0910e1f.ptg"));
    // Neither could be loaded, nor could a note be saved for it: the name it would be listed
    // under leads to another file.
    const QByteArray folder = QFile::encodeName(data());
    // One name holds a stray 0xFF byte, the other a lead byte followed by a byte that cannot
    // continue it; neither is valid UTF-8.
    const QByteArray rawNames[] = {"a22500b12c20240305d0910e2f\xff.ptg", "a22500b12c2024\xc3(.ptg"};
    // QDir cannot remove what it cannot name: the test takes them away itself.
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray& raw : rawNames)
            ::unlink((folder + '/' + raw).constData());
    });
    for (const QByteArray& raw : rawNames) {
        // O_EXCL makes the test fail rather than reuse an entry that is already there.
        const int fd = ::open((folder + '/' + raw).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ConsoleCapture console;
    EXPECT_EQ(names(store.loadResultList(person(12), "ptg")), QStringList{"a22500b12c20240305d0910e1f.ptg"});
    // The message spells out every byte of the name in uppercase hex separated by spaces, since no
    // text form of the name exists.
    EXPECT_NE(console.text().find("Not listed: the file name 61 32 32 35 30 30 62 31 32 63 32 30 32 34 30 33 30 35 64 30 "
                                  "39 31 30 65 32 66 FF 2E 70 74 67 is not UTF-8\n"),
              std::string::npos)
        << console.text();
    // The tail of the second name, showing its invalid bytes reported as they are.
    EXPECT_NE(console.text().find("C3 28 2E 70 74 67 is not UTF-8\n"), std::string::npos) << console.text();
    // Nothing else touches them.
    EXPECT_EQ(::access((folder + "/a22500b12c20240305d0910e2f\xff.ptg").constData(), F_OK), 0);
    // Other people's listings do not mention them.
    console.clear();
    EXPECT_TRUE(store.loadResultList(person(7), "ptg").empty());
    EXPECT_EQ(console.text().find("Not listed"), std::string::npos) << console.text();
    // The next index counts only what can be listed.
    const std::vector<std::int32_t> samples(10, 1);
    // The save gets index 2 although the 0xFF name carries index 2, so that name did not count
    // toward the highest index.
    EXPECT_EQ(store.saveRecording(person(12), {samples, samples, 10, kMarch5}).pulseFile,
              QStringLiteral("a10b12c20240305d0910e2f.ptg"));
}

TEST_F(PPGResultManagerTest, SameMinuteListsTheHigherIndexFirstWhateverTheCreationOrder)
{
    // Created in the opposite order of the expected listing.
    for (const char* name : {"a90000b7c20240305d0910e2f.ptg", "a22500b7c20240305d0910e2f.ptg",
                             "a22500b7c20240305d0910e3f.ptg", "a22500b7c20240305d0911e4f.ptg"})
        ASSERT_TRUE(put(name));
    // The later minute comes first, then index 3 before index 2 within the shared minute.
    EXPECT_EQ(names(listQuietly(7, "ptg")),
              (QStringList{"a22500b7c20240305d0911e4f.ptg", "a22500b7c20240305d0910e3f.ptg",
                           "a22500b7c20240305d0910e2f.ptg", "a90000b7c20240305d0910e2f.ptg"}));
}

TEST_F(PPGResultManagerTest, MissingFolderListsNothingAndTheFirstSaveGetsIndexOne)
{
    // A data folder that does not exist yet lists nothing, without failing.
    EXPECT_TRUE(listQuietly(7, "ptg").empty());
    ConsoleCapture quiet;
    const std::vector<std::int32_t> samples(10, 1);
    // The save creates the folder and, with no earlier files, starts at index 1.
    ASSERT_TRUE(store.saveRecording(person(7), {samples, samples, 10, kMarch5}).isWhole());
    EXPECT_EQ(folderNames(), (QStringList{"a10b7c20240305d0910e1f.int", "a10b7c20240305d0910e1f.ptg"}));
}

TEST_F(PPGResultManagerTest, UnlistableFolderListsNothingDeletesNothingAndSavesNothing)
{
    // A file where the data folder belongs: it cannot be listed, made or written into.
    ASSERT_TRUE(writeFile(data(), "not a folder"));
    {
        ConsoleCapture console;
        EXPECT_TRUE(store.loadResultList(person(7), "ptg").empty());
        // The listing prints the system's ENOTDIR text on the console.
        EXPECT_NE(console.text().find(std::strerror(ENOTDIR) + std::string("\n")), std::string::npos) << console.text();
    }
    ConsoleCapture console;
    // Deleting reports failure for a folder it cannot read, rather than success.
    EXPECT_FALSE(store.deleteUserFiles(person(7)));
    const std::vector<std::int32_t> samples(10, 1);
    QString reason;
    EXPECT_EQ(store.saveRecording(person(7), {samples, samples, 10, kMarch5}, {}, &reason).files,
              StoredRecording::Files::None);
    // The reason names the data path and gives the system's text, since the save stops before any
    // file is written.
    EXPECT_EQ(reason, data() + QStringLiteral(": ") + systemErrorText(ENOTDIR));
    EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
    EXPECT_FALSE(store.loadSamples("a10b7c20240305d0910e1f.ptg", MeasureMode::APGMode).has_value());
    // The file standing where the folder belongs keeps its contents.
    EXPECT_EQ(readFile(data()), "not a folder");
}

TEST_F(PPGResultManagerTest, SaveListLoadRoundTripOfEachMode)
{
    FixedClock clock(kMarch5);
    for (const MeasureMode mode : allCases<MeasureMode>()) {
        // The mode's raw value is its sample count, used both as the count saved and as the
        // vector's size.
        const auto count = rawValue(mode);
        std::vector<std::int32_t> samples(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int32_t(i * 7919 % 65536) - 32768;
        ConsoleCapture console;
        // Every mode saves for person 3 in one minute, so each save adds the next index.
        ASSERT_TRUE(store.saveRecording(person(3), {samples, samples, count, Clock::now()}).isWhole());
        const auto list = store.loadResultList(person(3), "ptg");
        ASSERT_FALSE(list.empty());
        const auto& newest = *list.front();
        EXPECT_EQ(newest.measureMode, mode);
        EXPECT_EQ(newest.resultTime, kMarch5);
        // Each pass adds one recording, so the newest index equals the number listed: 1 after the
        // first mode, 2 after the second.
        EXPECT_EQ(newest.resultIndex, std::int64_t(list.size()));
        const auto loaded = store.loadSamples(newest.filename, newest.measureMode);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, samples);
        EXPECT_NE(console.text().find("fileload OK\n"), std::string::npos);
    }
}

TEST_F(PPGResultManagerTest, LoadGivesTheModesCountFromShortLongAndEmptyFiles)
{
    std::vector<std::int32_t> big(100000);
    std::iota(big.begin(), big.end(), 1);
    ASSERT_TRUE(put("long.ptg", encodeSamples(big)));   // 400000 bytes
    // 1000 whole samples plus two stray bytes, too few to form another sample.
    ASSERT_TRUE(put("short.ptg", encodeSamples(std::span(big).first(1000)) + QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(put("empty.ptg", QByteArray()));

    ConsoleCapture console;
    const auto longFile = store.loadSamples("long.ptg", MeasureMode::HRVMode_3MIN);
    ASSERT_TRUE(longFile.has_value());
    // A file longer than the mode's 90000 samples is cut at that count.
    EXPECT_EQ(*longFile, std::vector<std::int32_t>(big.begin(), big.begin() + 90000));

    const auto shortFile = store.loadSamples("short.ptg", MeasureMode::APGMode);
    ASSERT_TRUE(shortFile.has_value());
    // A short file is filled out to the 22500 samples of APGMode.
    ASSERT_EQ(shortFile->size(), 22500u);
    EXPECT_EQ(std::vector<std::int32_t>(shortFile->begin(), shortFile->begin() + 1000),
              std::vector<std::int32_t>(big.begin(), big.begin() + 1000));
    // The filling is zeros; the two trailing bytes do not form a sample.
    EXPECT_TRUE(std::all_of(shortFile->begin() + 1000, shortFile->end(), [](auto v) { return v == 0; }));

    const auto emptyFile = store.loadSamples("empty.ptg", MeasureMode::HRVMode_5MIN);
    ASSERT_TRUE(emptyFile.has_value());
    // An empty file still loads, as 150000 zeros for the five-minute mode.
    EXPECT_EQ(*emptyFile, std::vector<std::int32_t>(150000, 0));
}

TEST_F(PPGResultManagerTest, UnreadableFileGivesNothingAndSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(inData("folder.ptg")));
    ASSERT_TRUE(put("outside-name.ptg"));
    // A missing file, a folder, an empty name, the parent name and a path that leaves the folder
    // and comes back all fail, each with some console message but no success line.
    for (const char* name : {"missing.ptg", "folder.ptg", "", "..", "../Data/outside-name.ptg"}) {
        ConsoleCapture console;
        EXPECT_FALSE(store.loadSamples(QString::fromLatin1(name), MeasureMode::APGMode).has_value()) << name;
        EXPECT_EQ(console.text().find("fileload OK"), std::string::npos) << name;
        EXPECT_FALSE(console.text().empty()) << name;
    }
    ConsoleCapture console;
    store.loadSamples("missing.ptg", MeasureMode::APGMode);
    // The file's errorString, in Qt's words for the error as QFile gives them.
    EXPECT_NE(console.text().find(qt_error_string(ENOENT).toStdString() + "\n"), std::string::npos) << console.text();
}

TEST_F(PPGResultManagerTest, DeleteRemovesEveryKindOfThePersonAndNoOneElse)
{
    for (const char* name : {"a22500b12c20240305d0910e1f.ptg", "a22500b12c20240305d0910e1f.int",
                             "a22500b12c20240305d0910e1f.ini", "a22500b12c20240306d0910e2f.ptg.bak",
                             "a22500b120c20240305d0910e1f.ptg", "a22500b112c20240305d0910e1f.ptg",
                             "a22500b1c20240305d0910e1f.ptg", ".tmp-B12C",
                             // leftovers of interrupted saves: the person's own go too
                             ".tmp-a22500b12c20240305d0910e1f.ptg.1F2E", ".tmp-a22500b120c20240305d0910e1f.ini.77"})
        ASSERT_TRUE(put(name));
    // A link of person 12 to a file of person 120: the link goes, its target stays.
    ASSERT_TRUE(QFile::link(inData("a22500b120c20240305d0910e1f.ptg"), inData("a22500b12c20240307d0910e3f.ptg")));
    // A folder whose name contains b12c is not a measurement of the form and stays.
    ASSERT_TRUE(QDir().mkpath(inData("b12c-folder")));

    ConsoleCapture console;
    // Person 12's names go whatever their extension, temporary leftovers in the person's lowercase
    // form included; b120c, b112c, b1c and the uppercase temporary name stay.
    EXPECT_TRUE(store.deleteUserFiles(person(12)));
    EXPECT_EQ(folderNames(), (QStringList{".tmp-B12C", ".tmp-a22500b120c20240305d0910e1f.ini.77",
                                          "a22500b112c20240305d0910e1f.ptg",
                                          "a22500b120c20240305d0910e1f.ptg", "a22500b1c20240305d0910e1f.ptg",
                                          "b12c-folder"}));
    // The link went, but its target, person 120's file, keeps its contents.
    EXPECT_EQ(readFile(inData("a22500b120c20240305d0910e1f.ptg")), "x");
    EXPECT_TRUE(store.deleteUserFiles(person(12)));   // nothing left to remove
}

TEST_F(PPGResultManagerTest, DeleteRemovesANameThatIsNotUtf8)
{
    // Such a name does not survive the way through a QString; the file must still go.
    ASSERT_TRUE(put("a22500b12c20240305d0910e1f.ptg"));
    // A raw byte path, since this name cannot be built through a QString.
    const QByteArray raw = QFile::encodeName(data()) + "/a22500b12c20240305d0910e2f\xff.ptg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ConsoleCapture console;
    EXPECT_TRUE(store.deleteUserFiles(person(12)));
    // The raw name no longer exists.
    EXPECT_NE(::access(raw.constData(), F_OK), 0);
    // The ordinary name and the raw one are both gone.
    EXPECT_EQ(folderNames(), QStringList{});
}

} // namespace
} // namespace tessarin
