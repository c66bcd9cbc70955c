#include "PPGResultManager.h"

#include "Console.h"
#include "ModelTestCase.h"
#include "SampleFile.h"
#include "SystemError.h"
#include "UserInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 10));

UserInfo person(std::int64_t number)
{
    UserInfo user;
    user.userNO = number;
    user.genderType = GanderType::Female;
    return user;
}

class PPGResultManagerTest : public testing::ModelTestCase {
protected:
    PPGResultManager& store = PPGResultManager::shared();

    static QString data() { return product() + QStringLiteral("/Data"); }
    static QString inData(const QString& name) { return data() + QLatin1Char('/') + name; }
    static bool put(const QString& name, const QByteArray& bytes = "x") { return writeFile(inData(name), bytes); }

    static QStringList names(const PPGResultList& list)
    {
        QStringList result;
        for (const auto& info : list)
            result << info->filename;
        return result;
    }

    static QStringList folderNames()
    {
        return QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    PPGResultList listQuietly(std::int64_t number, const char* extension)
    {
        ConsoleCapture quiet;
        return store.loadResultList(person(number), QString::fromLatin1(extension));
    }
};

TEST_F(PPGResultManagerTest, SaveNamesTheFileWithTimeAndNextIndexOfItsKind)
{
    FixedClock clock(kMarch5);
    for (const char* name : {"a22500b7c20240101d0800e1f.ptg", "a22500b7c20240102d0800e2f.ptg",
                             "a22500b7c20240102d0800e2f.int", "a22500b7c20240102d0800e2f.ini",
                             "a22500b17c20240102d0800e1f.ptg", "a22500b71c20240102d0800e1f.ptg"})
        ASSERT_TRUE(put(name));

    std::vector<std::int32_t> samples(22500);
    std::iota(samples.begin(), samples.end(), -100);
    ConsoleCapture console;
    ASSERT_TRUE(store.saveMeasurement(person(7), samples, 22500, "ptg"));
    EXPECT_NE(console.text().find("File Saved OK\n"), std::string::npos) << console.text();
    const QByteArray written = readFile(inData("a22500b7c20240305d0910e3f.ptg"));
    EXPECT_EQ(written.size(), 90000);
    EXPECT_EQ(written, encodeSamples(samples));

    // The interval file counts its own kind: two "int" files are not there yet, one is.
    ASSERT_TRUE(store.saveMeasurement(person(7), samples, 22500, "int"));
    EXPECT_TRUE(QFileInfo::exists(inData("a22500b7c20240305d0910e2f.int")));
    // Only the first `count` samples are written.
    ASSERT_TRUE(store.saveMeasurement(person(9), samples, 100, "ptg"));
    EXPECT_EQ(readFile(inData("a100b9c20240305d0910e1f.ptg")), encodeSamples(std::span(samples).first(100)));
}

TEST_F(PPGResultManagerTest, SaveWithAGivenTimeNamesTheFileWithThatTimeNotTheClocks)
{
    // The two files of one recording, saved on either side of a minute's change.
    FixedClock clock(kMarch5.addSecs(60));
    const std::vector<std::int32_t> samples(100, 5);
    ASSERT_TRUE(store.saveMeasurement(person(7), samples, 100, "ptg", kMarch5));
    ASSERT_TRUE(store.saveMeasurement(person(7), samples, 100, "int", kMarch5));
    EXPECT_TRUE(QFileInfo::exists(inData("a100b7c20240305d0910e1f.ptg")));
    EXPECT_TRUE(QFileInfo::exists(inData("a100b7c20240305d0910e1f.int")));
}

// A recording's files: the first names itself with the next index of its kind and tells the
// name; a later one is written under that name with its own extension, whatever its own kind
// counts (here a pulse file whose interval file is missing).
TEST_F(PPGResultManagerTest, ARecordingsLaterFilesTakeTheNameItsFirstFileGot)
{
    FixedClock clock(kMarch5.addSecs(60));
    for (const char* name : {"a100b7c20240101d0800e1f.ptg", "a100b7c20240101d0800e1f.int", "a100b7c20240102d0800e2f.ptg"})
        ASSERT_TRUE(put(name));
    std::vector<std::int32_t> samples(120);
    std::iota(samples.begin(), samples.end(), 1);
    ConsoleCapture console;
    const auto pulse = store.saveNewMeasurementFile(person(7), samples, 100, "ptg", kMarch5);
    ASSERT_EQ(pulse, QStringLiteral("a100b7c20240305d0910e3f.ptg"));
    EXPECT_EQ(readFile(inData(*pulse)), encodeSamples(std::span(samples).first(100)));

    const std::vector<std::int32_t> intervals(100, 812);
    ASSERT_TRUE(store.saveMeasurementFile("a100b7c20240305d0910e3f.int", intervals, 100));
    EXPECT_EQ(readFile(inData("a100b7c20240305d0910e3f.int")), encodeSamples(intervals));
    // Written again, it is replaced in one step.
    ASSERT_TRUE(store.saveMeasurementFile("a100b7c20240305d0910e3f.int", samples, 100));
    EXPECT_EQ(readFile(inData("a100b7c20240305d0910e3f.int")), encodeSamples(std::span(samples).first(100)));
    EXPECT_EQ(console.text().find("File Saved Error"), std::string::npos) << console.text();

    // Refused: a name that leaves the data folder, more samples than given, a failed write.
    ASSERT_TRUE(QDir().mkpath(inData("a100b7c20240305d0910e4f.int")));
    const QStringList before = folderNames();
    for (const auto& [name, count] : {std::pair{"../a100b7c20240305d0910e3f.int", 100}, std::pair{"", 100},
                                      std::pair{"a100b7c20240305d0910e5f.int", 121},
                                      std::pair{"a100b7c20240305d0910e4f.int", 100}}) {
        QString reason;
        EXPECT_FALSE(store.saveMeasurementFile(name, samples, count, &reason)) << name;
        EXPECT_FALSE(reason.isEmpty()) << name;
    }
    QString reason;
    EXPECT_FALSE(store.saveMeasurementFile("a100b7c20240305d0910e4f.int", samples, 100, &reason));
    EXPECT_EQ(reason, QStringLiteral("a100b7c20240305d0910e4f.int: ") + systemErrorText(EISDIR));
    EXPECT_EQ(folderNames(), before);
    EXPECT_FALSE(store.saveNewMeasurementFile(person(0), samples, 100, "ptg", kMarch5, &reason).has_value());
    EXPECT_EQ(folderNames(), before);
}

// Taking a recording back removes the one file named, and only that: a link itself, never
// its target; never a folder (told with the name and the system's reason); nothing there is
// nothing to do.
TEST_F(PPGResultManagerTest, RemovingAFileTakesExactlyThatFile)
{
    for (const char* name : {"a100b7c20240305d0910e3f.ptg", "a100b7c20240305d0910e3f.ini", "a100b7c20240305d0910e2f.ptg",
                             "a100b17c20240305d0910e3f.ptg", ".tmp-a100b7c20240305d0910e3f.ptg.1F"})
        ASSERT_TRUE(put(name));
    ASSERT_TRUE(QFile::link(inData("a100b7c20240305d0910e2f.ptg"), inData("a100b7c20240305d0910e4f.ptg")));
    ASSERT_TRUE(QDir().mkpath(inData("a100b7c20240305d0910e5f.ptg")));

    ConsoleCapture console;
    QString reason;
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e3f.ptg", &reason));
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e4f.ptg", &reason));
    EXPECT_TRUE(store.removeMeasurementFile("a100b7c20240305d0910e6f.ptg", &reason)); // never there
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_FALSE(store.removeMeasurementFile("a100b7c20240305d0910e5f.ptg", &reason));
    EXPECT_EQ(reason, QStringLiteral("a100b7c20240305d0910e5f.ptg: ") + systemErrorText(EISDIR));
    for (const char* outside : {"", ".", "..", "../Data/a100b7c20240305d0910e2f.ptg"})
        EXPECT_FALSE(store.removeMeasurementFile(outside)) << outside;
    EXPECT_EQ(folderNames(), (QStringList{".tmp-a100b7c20240305d0910e3f.ptg.1F", "a100b17c20240305d0910e3f.ptg",
                                          "a100b7c20240305d0910e2f.ptg", "a100b7c20240305d0910e3f.ini",
                                          "a100b7c20240305d0910e5f.ptg"}));
    EXPECT_EQ(readFile(inData("a100b7c20240305d0910e2f.ptg")), "x");
}

TEST_F(PPGResultManagerTest, RefusedSavesReportFailureAndWriteNothing)
{
    FixedClock clock(kMarch5);
    const std::vector<std::int32_t> samples(100, 5);
    struct Case {
        std::int64_t userNO;
        std::int64_t count;
    };
    for (const Case c : {Case{-1, 100}, Case{0, 100}, Case{7, 101}, Case{7, -1}}) {
        ConsoleCapture console;
        EXPECT_FALSE(store.saveMeasurement(person(c.userNO), samples, c.count, "ptg")) << c.userNO << " " << c.count;
        EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
        EXPECT_EQ(console.text().find("File Saved OK"), std::string::npos);
    }
    EXPECT_EQ(folderNames(), QStringList{});

    // A write that fails: a folder stands where the file belongs (folders are not listed,
    // so the new file gets index 1, the folder's name).
    ASSERT_TRUE(QDir().mkpath(inData("a100b7c20240305d0910e1f.ptg/inside")));
    ConsoleCapture console;
    EXPECT_FALSE(store.saveMeasurement(person(7), samples, 100, "ptg"));
    EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
    QString reason;   // what the operator is told
    EXPECT_FALSE(store.saveMeasurement(person(7), samples, 100, "ptg", Clock::now(), &reason));
    EXPECT_EQ(reason, QStringLiteral("a100b7c20240305d0910e1f.ptg: ") + systemErrorText(EISDIR));
    EXPECT_EQ(folderNames(), QStringList{"a100b7c20240305d0910e1f.ptg"});   // no temporary file left
}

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
    ASSERT_TRUE(QDir().mkpath(inData("a22500b7c20240308d0910e5f.ptg")));
    ASSERT_TRUE(QFile::link(inData("a22500b17c20240307d0910e1f.ptg"), inData("a22500b7c20240309d0910e6f.ptg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inData("a22500b7c20240310d0910e7f.ptg")).constData(), 0600), 0);

    EXPECT_EQ(names(listQuietly(7, "ptg")),
              (QStringList{"a90000b7c20240306d0910e2f.ptg", "a22500b7c20240305d0910e1f.ptg",
                           "a22500b7c20240305d0910e1f.ptg.bak", ".a22500b7c20240101d0000e1f.ptg"}));
    EXPECT_EQ(names(listQuietly(7, "int")), QStringList{"a22500b7c20240305d0910e1f.int"});
    EXPECT_EQ(names(listQuietly(1, "ptg")), QStringList{"a22500b1c20240307d0910e1f.ptg"});
    EXPECT_TRUE(listQuietly(2, "ptg").empty());

    const auto list = listQuietly(7, "ptg");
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
    const QByteArray rawNames[] = {"a22500b12c20240305d0910e2f\xff.ptg", "a22500b12c2024\xc3(.ptg"};
    // QDir cannot remove what it cannot name: the test takes them away itself.
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray& raw : rawNames)
            ::unlink((folder + '/' + raw).constData());
    });
    for (const QByteArray& raw : rawNames) {
        const int fd = ::open((folder + '/' + raw).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ConsoleCapture console;
    EXPECT_EQ(names(store.loadResultList(person(12), "ptg")), QStringList{"a22500b12c20240305d0910e1f.ptg"});
    EXPECT_NE(console.text().find("Not listed: the file name 61 32 32 35 30 30 62 31 32 63 32 30 32 34 30 33 30 35 64 30 "
                                  "39 31 30 65 32 66 FF 2E 70 74 67 is not UTF-8\n"),
              std::string::npos)
        << console.text();
    EXPECT_NE(console.text().find("C3 28 2E 70 74 67 is not UTF-8\n"), std::string::npos) << console.text();
    // Nothing else touches them.
    EXPECT_EQ(::access((folder + "/a22500b12c20240305d0910e2f\xff.ptg").constData(), F_OK), 0);
    // Other people's listings do not mention them.
    console.clear();
    EXPECT_TRUE(store.loadResultList(person(7), "ptg").empty());
    EXPECT_EQ(console.text().find("Not listed"), std::string::npos) << console.text();
    // The next index counts only what can be listed.
    FixedClock clock(kMarch5);
    ASSERT_TRUE(store.saveMeasurement(person(12), std::vector<std::int32_t>(10, 1), 10, "ptg"));
    EXPECT_TRUE(QFile::exists(inData("a10b12c20240305d0910e2f.ptg")));
}

TEST_F(PPGResultManagerTest, SameMinuteListsTheHigherIndexFirstWhateverTheCreationOrder)
{
    // Created in the opposite order of the expected listing.
    for (const char* name : {"a90000b7c20240305d0910e2f.ptg", "a22500b7c20240305d0910e2f.ptg",
                             "a22500b7c20240305d0910e3f.ptg", "a22500b7c20240305d0911e4f.ptg"})
        ASSERT_TRUE(put(name));
    EXPECT_EQ(names(listQuietly(7, "ptg")),
              (QStringList{"a22500b7c20240305d0911e4f.ptg", "a22500b7c20240305d0910e3f.ptg",
                           "a22500b7c20240305d0910e2f.ptg", "a90000b7c20240305d0910e2f.ptg"}));
}

TEST_F(PPGResultManagerTest, MissingFolderListsNothingAndTheFirstSaveGetsIndexOne)
{
    FixedClock clock(kMarch5);
    EXPECT_TRUE(listQuietly(7, "ptg").empty());
    ConsoleCapture quiet;
    ASSERT_TRUE(store.saveMeasurement(person(7), std::vector<std::int32_t>(10, 1), 10, "ptg"));
    EXPECT_EQ(folderNames(), QStringList{"a10b7c20240305d0910e1f.ptg"});
}

TEST_F(PPGResultManagerTest, UnlistableFolderListsNothingDeletesNothingAndSavesNothing)
{
    // A file where the data folder belongs: it cannot be listed, made or written into.
    ASSERT_TRUE(writeFile(data(), "not a folder"));
    {
        ConsoleCapture console;
        EXPECT_TRUE(store.loadResultList(person(7), "ptg").empty());
        EXPECT_NE(console.text().find(std::strerror(ENOTDIR) + std::string("\n")), std::string::npos) << console.text();
    }
    ConsoleCapture console;
    EXPECT_FALSE(store.deleteUserFiles(person(7)));
    EXPECT_FALSE(store.saveMeasurement(person(7), std::vector<std::int32_t>(10, 1), 10, "ptg"));
    EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
    EXPECT_FALSE(store.loadSamples("a10b7c20240305d0910e1f.ptg", MeasureMode::APGMode).has_value());
    EXPECT_EQ(readFile(data()), "not a folder");
}

TEST_F(PPGResultManagerTest, SaveListLoadRoundTripOfEachMode)
{
    FixedClock clock(kMarch5);
    for (const MeasureMode mode : allCases<MeasureMode>()) {
        const auto count = rawValue(mode);
        std::vector<std::int32_t> samples(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int32_t(i * 7919 % 65536) - 32768;
        ConsoleCapture console;
        ASSERT_TRUE(store.saveMeasurement(person(3), samples, count, "ptg"));
        const auto list = store.loadResultList(person(3), "ptg");
        ASSERT_FALSE(list.empty());
        const auto& newest = *list.front();
        EXPECT_EQ(newest.measureMode, mode);
        EXPECT_EQ(newest.resultTime, kMarch5);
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
    ASSERT_TRUE(put("short.ptg", encodeSamples(std::span(big).first(1000)) + QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(put("empty.ptg", QByteArray()));

    ConsoleCapture console;
    const auto longFile = store.loadSamples("long.ptg", MeasureMode::HRVMode_3MIN);
    ASSERT_TRUE(longFile.has_value());
    EXPECT_EQ(*longFile, std::vector<std::int32_t>(big.begin(), big.begin() + 90000));

    const auto shortFile = store.loadSamples("short.ptg", MeasureMode::APGMode);
    ASSERT_TRUE(shortFile.has_value());
    ASSERT_EQ(shortFile->size(), 22500u);
    EXPECT_EQ(std::vector<std::int32_t>(shortFile->begin(), shortFile->begin() + 1000),
              std::vector<std::int32_t>(big.begin(), big.begin() + 1000));
    EXPECT_TRUE(std::all_of(shortFile->begin() + 1000, shortFile->end(), [](auto v) { return v == 0; }));

    const auto emptyFile = store.loadSamples("empty.ptg", MeasureMode::HRVMode_5MIN);
    ASSERT_TRUE(emptyFile.has_value());
    EXPECT_EQ(*emptyFile, std::vector<std::int32_t>(150000, 0));
}

TEST_F(PPGResultManagerTest, UnreadableFileGivesNothingAndSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(inData("folder.ptg")));
    ASSERT_TRUE(put("outside-name.ptg"));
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
    ASSERT_TRUE(QDir().mkpath(inData("b12c-folder")));

    ConsoleCapture console;
    EXPECT_TRUE(store.deleteUserFiles(person(12)));
    EXPECT_EQ(folderNames(), (QStringList{".tmp-B12C", ".tmp-a22500b120c20240305d0910e1f.ini.77",
                                          "a22500b112c20240305d0910e1f.ptg",
                                          "a22500b120c20240305d0910e1f.ptg", "a22500b1c20240305d0910e1f.ptg",
                                          "b12c-folder"}));
    EXPECT_EQ(readFile(inData("a22500b120c20240305d0910e1f.ptg")), "x");
    EXPECT_TRUE(store.deleteUserFiles(person(12)));   // nothing left to remove
}

TEST_F(PPGResultManagerTest, DeleteRemovesANameThatIsNotUtf8)
{
    // Such a name does not survive the way through a QString; the file must still go.
    ASSERT_TRUE(put("a22500b12c20240305d0910e1f.ptg"));
    const QByteArray raw = QFile::encodeName(data()) + "/a22500b12c20240305d0910e2f\xff.ptg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ConsoleCapture console;
    EXPECT_TRUE(store.deleteUserFiles(person(12)));
    EXPECT_NE(::access(raw.constData(), F_OK), 0);
    EXPECT_EQ(folderNames(), QStringList{});
}

} // namespace
} // namespace tessarin
