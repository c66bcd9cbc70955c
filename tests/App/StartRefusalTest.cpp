// What the operator is told when the start cannot go on, and that nothing is touched then: a
// folder standing at the lock's name, a file standing where the data folder belongs, a
// read-only mount, a mark only the administrator can lift; and that the real program ends
// at a refused data folder before it tries its lock. (The running copy's alert is in
// OneCopyTest; another account's files in AnotherAccountTest.)
#include "Application.h"
#include "Console.h"
#include "DataFolder.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "PrivateMount.h"
#include "ShellTestCase.h"
#include "StartupWork.h"
#include "StderrCapture.h"
#include "SystemError.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "VncKeyboard.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCannotStartExit = 4;
constexpr char kLeftoverLock[] = "2147483646\ntessarin\nelsewhere\n";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A string table as compiled in ("Base", "ko", ...), read apart from the lookup under test.
QJsonObject stringTable(const QString& code)
{
    QFile file(":/i18n/" + code + ".lproj/Localizable.json");
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The placeholders of a table text ("%1$@", "%3$d"), each with the times it stands there: a
// text that names a path twice and a translation that names it once differ.
std::map<std::string, int> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(%[0-9]+\$[@dsif])"));
    std::map<std::string, int> found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        ++found[match.next().captured().toStdString()];
    return found;
}

// A person as the stores keep one; only the chart ID and the name tell them apart here.
UserInfo womanBornIn1970(const QString& id, const QString& name)
{
    UserInfo person;
    person.strID = id;
    person.strName = name;
    person.genderType = GanderType::Female;
    person.yearBirth = 1970;
    person.monthBirth = person.dayBirth = 1;
    return person;
}

// Every entry of a folder as it stands: name, mode and bytes, and the folder's own mode.
std::map<QString, QByteArray> folderAsItStands(const QString& folder)
{
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? QByteArray::number(info.st_mode, 8)
                                                                          : QByteArray("none");
    };
    std::map<QString, QByteArray> entries{{QStringLiteral("."), mode(folder)}};
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries[name] = mode(folder + '/' + name) + ' ' + readFile(folder + '/' + name);
    return entries;
}

constexpr char kRecordingOfPersonOne[] = "a22500b1c20240305d0910e1f";
constexpr char kLaterRecordingOfPersonOne[] = "a22500b1c20240306d0800e2f";

// Person 1's two recordings with a note, and a leftover of a save a crash interrupted, which
// the preparation of the stores would remove.
void storePersonOnesMeasurements()
{
    const QString folder = dataFolderLocation();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* recording : {kRecordingOfPersonOne, kLaterRecordingOfPersonOne})
        for (const char* extension : {".int", ".ptg"})
            ASSERT_TRUE(writeFile(folder + '/' + recording + extension, QByteArray(16, char(0x11))));
    ASSERT_TRUE(writeFile(folder + '/' + kRecordingOfPersonOne + ".ini", "[COMMENT]\nRESULT=seen\n"));
    ASSERT_TRUE(writeFile(folder + "/.tmp-a22500b1c20240307d0800e3f.ptg.5E0C0A11", "half"));
}

// The people database as an old copy holds it: persons 1 and 2, made before any measurement
// came into the data folder.
void storePersonsOneAndTwo()
{
    ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
    UserManager store(databasePath());
    store.createTable();
    for (const char* id : {"A", "B"})
        ASSERT_GT(store.insertUser(womanBornIn1970(QString::fromLatin1(id), QStringLiteral("Kim"))), 0);
}

// The people database as a start may find it beside measurements.
enum class Found { Missing, ZeroBytes, AnotherProgramsDatabase };

void leavePeopleDatabase(Found found)
{
    ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
    const QString path = productFolderLocation() + "/tessarin.db";
    switch (found) {
    case Found::Missing:
        return;
    case Found::ZeroBytes:
        ASSERT_TRUE(writeFile(path, {}));
        return;
    case Found::AnotherProgramsDatabase: {
        sql::SqlDatabase database(path);
        ASSERT_TRUE(database.execute({R"(CREATE TABLE "NOTES" ("TEXT" TEXT))", {}}));
        return;
    }
    }
}

class StartRefusalTest : public testing::ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        forgetStoresAndTheirFiles();
    }

    // Runs the real program on a screen of its own, answers its alerts as the operator would,
    // and expects it to end refused, with exit code 4. Call it through ASSERT_NO_FATAL_FAILURE.
    static void runRefusedStart(QProcess& copy)
    {
        const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
        ASSERT_NE(port, 0) << copy.errorString().toStdString();
        EXPECT_TRUE(testing::answerAlertsUntilItEnds(copy, port)) << "the program never ended";
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), kCannotStartExit);
    }
};

TEST_F(StartRefusalTest, AFolderWithFilesAtTheLocksNameKeepsTheStartOutAndIsLeftAsItIs)
{
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        useLanguage(QString::fromLatin1(language));
        const std::size_t before = alerts.shown().size();
        const QString lock = instanceLockPath();
        ASSERT_TRUE(QDir().mkpath(lock + "/kept"));
        InstanceLock claim(lock);
        EXPECT_EQ(claimDataFolder(claim), StartDecision::CannotStart);
        ASSERT_EQ(alerts.shown().size(), before + 1);
        EXPECT_EQ(alerts.shown().back().informativeText,
                  localizedFormat(QStringLiteral("IDS_LOCK_CANNOT_BE_REMOVED"),
                                  {lock, QString::fromLocal8Bit(std::strerror(ENOTEMPTY))}));
        EXPECT_TRUE(alerts.shown().back().informativeText.contains(lock));
        EXPECT_TRUE(QFileInfo(lock + "/kept").isDir());
        QDir(lock).removeRecursively();
    }
}

TEST_F(StartRefusalTest, AFileWhereTheDataFolderBelongsIsToldBeforeAnythingIsMade)
{
    ASSERT_TRUE(QDir().mkpath(documentsFolderPath()));
    const QString product = productFolderLocation();
    ASSERT_TRUE(writeFile(product, "a file of the operator's"));
    EXPECT_FALSE(checkDataFolderAccess());
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText,
              localizedFormat(QStringLiteral("IDS_DATA_FOLDER_NOT_A_FOLDER"), {product}));
    EXPECT_EQ(QDir(documentsFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tessarin"});
    EXPECT_EQ(readFile(product), "a file of the operator's");
}

// The real program, refused by its data folder, ends there: it never tries its lock (which
// would say "could not make the lock" and try to make the folder on the way), writes nothing
// and ends with exit code 4 once the operator has read the alert.
TEST_F(StartRefusalTest, TheRealProgramRefusedByItsDataFolderEndsBeforeItsLock)
{
    ASSERT_TRUE(QDir().mkpath(documentsFolderPath()));
    const QString product = productFolderLocation();
    ASSERT_TRUE(writeFile(product, "a file of the operator's"));
    QProcess copy;
    ASSERT_NO_FATAL_FAILURE(runRefusedStart(copy));
    const std::string said = copy.readAllStandardError().toStdString();
    EXPECT_THAT(said, HasSubstr(product.toStdString() + ", where the data belongs, is not a folder"));
    EXPECT_THAT(said, Not(HasSubstr("the lock ")));
    EXPECT_EQ(copy.readAllStandardOutput().toStdString(), "") << "a store was reached";
    EXPECT_EQ(QDir(documentsFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tessarin"});
    EXPECT_EQ(readFile(product), "a file of the operator's");
}

// A people database that sqlite3 cannot read, whether it never was one or was damaged, is told
// at start with the file and what helps, never as a failure to try again; the file keeps
// every byte. A sound database, even an empty one, lets the start go on.
TEST_F(StartRefusalTest, ADamagedPeopleDatabaseIsToldWithItsFileAndWhatHelpsAndStaysAsItIs)
{
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray& sound)> damage;   // from a sound file with people in it
        bool refused;
    };
    const Case cases[] = {
        {"random bytes",
         [](const QByteArray&) {
             QByteArray bytes(8192, Qt::Uninitialized);
             for (qsizetype i = 0; i < bytes.size(); ++i)
                 bytes[i] = char((i * 7919 + 13) % 251);
             return bytes;
         },
         true},
        {"a database whose pages after the first are overwritten",
         [](const QByteArray& sound) {
             QByteArray bytes = sound;
             for (qsizetype i = 100 + 4; i < bytes.size(); ++i)
                 bytes[i] = char(0x5A);
             return bytes;
         },
         true},
        {"a sound database", [](const QByteArray& sound) { return sound; }, false},
        {"an empty file", [](const QByteArray&) { return QByteArray(); }, false},
    };
    // A sound file with people in it, to damage.
    QByteArray sound;
    {
        ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
        UserManager store(databasePath());
        store.createTable();
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("Kim %1").arg(i).repeated(8);
            ASSERT_GT(store.insertUser(womanBornIn1970(QStringLiteral("C%1").arg(i), name)), 0);
        }
    }
    sound = readFile(databasePath());
    ASSERT_GT(sound.size(), 4096);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray stored = c.damage(sound);
        ASSERT_TRUE(writeFile(databasePath(), stored));
        for (const char* language : {"en", "ko"}) {
            SCOPED_TRACE(language);
            useLanguage(QString::fromLatin1(language));
            const std::size_t before = alerts.shown().size();
            UserManager store(databasePath());
            prepareStores(store);
            EXPECT_EQ(checkPeopleDatabase(store), !c.refused);
            if (!c.refused) {
                EXPECT_EQ(alerts.shown().size(), before);
                continue;
            }
            ASSERT_EQ(alerts.shown().size(), before + 1);
            // The text of the language, with the file, the database's words and the folder to
            // move with it, whatever the translation makes of its placeholders.
            const QString shown = alerts.shown().back().informativeText;
            const QString table = stringTable(QString::fromLatin1(language))[kPeopleDatabaseDamagedKey].toString();
            EXPECT_TRUE(shown.startsWith(table.left(table.indexOf('%')))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(databasePath())) << shown.toStdString();
            EXPECT_TRUE(shown.contains(store.failureReason())) << shown.toStdString();
            EXPECT_TRUE(shown.contains(dataFolderLocation())) << shown.toStdString();
            EXPECT_THAT(store.failureReason().toStdString(), ::testing::AnyOf(HasSubstr("not a database"), HasSubstr("malformed")));
            EXPECT_EQ(alerts.shown().back().buttonTitles, QStringList{"OK"});
        }
        if (c.refused) {
            EXPECT_EQ(readFile(databasePath()), stored) << "the damaged file was changed";
        }
    }
}

// The real program ends at a damaged people database before its window, with exit code 4, once
// the operator has read the alert, and leaves the file as it found it.
TEST_F(StartRefusalTest, TheRealProgramWithADamagedPeopleDatabaseEndsBeforeItsWindow)
{
    ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
    const QByteArray damaged(4096, char(0x42));
    ASSERT_TRUE(writeFile(databasePath(), damaged));
    QProcess copy;
    ASSERT_NO_FATAL_FAILURE(runRefusedStart(copy));
    EXPECT_THAT(copy.readAllStandardError().toStdString(),
                HasSubstr("the people database " + databasePath().toStdString() + " is damaged (file is not a database)"));
    EXPECT_EQ(readFile(databasePath()), damaged);
}

// A people database that is missing, or holds no people (an empty file, as an interrupted copy
// or a full disk leaves it; another program's database), beside person 1's measurements: a new
// database would number the next person 1 and show them those recordings. The start is refused
// with what was found and the two steps that help, in the program's language, and nothing is
// changed: the file stays as it was (a missing one missing), the data folder byte for byte.
TEST_F(StartRefusalTest, APeopleDatabaseMissingOrWithoutPeopleBesideMeasurementsIsToldAndNothingIsTouched)
{
    struct Case {
        const char* what;
        Found found;
    };
    const Case cases[] = {
        {"a missing file", Found::Missing},
        {"an empty file", Found::ZeroBytes},
        {"another program's database", Found::AnotherProgramsDatabase},
    };
    const QString database = productFolderLocation() + "/tessarin.db";
    const QString data = dataFolderLocation();
    // What each language says was found, and the two steps.
    struct Words {
        const char* language;
        QString counts, restoreMissing, replaceEmpty, moveAway;
    };
    const Words words[] = {
        {"en", "(measurement files: 4; people: 1)", "Put back tessarin.db from a backup copy at \"" + database + "\"",
         "Replace it with tessarin.db from a backup copy", "move the folder \"" + data + "\" away"},
        {"ko", "(측정 파일 4개, 회원 1명)", "백업해 둔 tessarin.db 사본을 \"" + database + "\"에 되돌려 놓으세요",
         "백업해 둔 tessarin.db 사본으로 이 파일을 바꾸세요", "폴더 \"" + data + "\"를 다른 곳으로 옮기세요"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(documentsFolderPath()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
        ASSERT_NO_FATAL_FAILURE(leavePeopleDatabase(c.found));
        const bool existed = QFileInfo::exists(database);
        const QByteArray databaseBefore = readFile(database);
        const auto dataBefore = folderAsItStands(data);
        for (const Words& w : words) {
            SCOPED_TRACE(w.language);
            useLanguage(QString::fromLatin1(w.language));
            const std::size_t before = alerts.shown().size();
            EXPECT_FALSE(checkPeopleDatabaseBesideMeasurements());
            ASSERT_EQ(alerts.shown().size(), before + 1);
            const QString shown = alerts.shown().back().informativeText;
            EXPECT_TRUE(shown.contains("\"" + database + "\"")) << shown.toStdString();
            EXPECT_TRUE(shown.contains(w.counts)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(c.found == Found::Missing ? w.restoreMissing : w.replaceEmpty)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(w.moveAway)) << shown.toStdString();
            EXPECT_EQ(alerts.shown().back().buttonTitles, QStringList{"OK"});
        }
        EXPECT_EQ(QFileInfo::exists(database), existed);
        EXPECT_TRUE(readFile(database) == databaseBefore) << "the database was changed";
        EXPECT_EQ(folderAsItStands(data), dataBefore);
    }
}

// Beside a data folder without measurements the start goes on, as it always did, and so it
// does beside a database with its people table, however few people it holds (a new person is
// numbered above the measurements then: UserManagerTest), and beside a damaged one, which the
// stores refuse themselves. The look changes nothing in any of them.
TEST_F(StartRefusalTest, APeopleDatabaseTheMeasurementsDoNotContradictLetsTheStartGoOn)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const QString database = productFolderLocation() + "/tessarin.db";
    const QString data = dataFolderLocation();
    const Case cases[] = {
        {"a missing file and no data folder", [] { leavePeopleDatabase(Found::Missing); }},
        {"a missing file beside an empty data folder",
         [&] {
             leavePeopleDatabase(Found::Missing);
             ASSERT_TRUE(QDir().mkpath(data));
         }},
        {"an empty file beside a note and a leftover",
         [&] {
             leavePeopleDatabase(Found::ZeroBytes);
             ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
             for (const char* recording : {kRecordingOfPersonOne, kLaterRecordingOfPersonOne})
                 for (const char* extension : {".int", ".ptg"})
                     ASSERT_TRUE(QFile::remove(data + '/' + recording + extension));
         }},
        {"a people table without people beside measurements",
         [&] {
             // Made before the measurements came: beside them no table is made.
             ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
             UserManager(database).createTable();
             ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
         }},
        {"a damaged file beside measurements",
         [&] {
             ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
             ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
             ASSERT_TRUE(writeFile(database, QByteArray(4096, char(0x42))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(documentsFolderPath()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.make());
        const bool existed = QFileInfo::exists(database);
        const QByteArray databaseBefore = readFile(database);
        const auto dataBefore = folderAsItStands(data);
        EXPECT_TRUE(checkPeopleDatabaseBesideMeasurements());
        EXPECT_EQ(alerts.shown().size(), 0u);
        EXPECT_EQ(QFileInfo::exists(database), existed);
        EXPECT_TRUE(readFile(database) == databaseBefore) << "the database was changed";
        EXPECT_EQ(folderAsItStands(data), dataBefore);
    }
}

// The real program, beside person 1's measurements with its people database missing or empty,
// ends with exit code 4 once the operator has read the alert, before any store is made: no
// table, no database file, and the leftover of an interrupted save still in the data folder.
TEST_F(StartRefusalTest, TheRealProgramWithoutItsPeopleBesideMeasurementsEndsBeforeAnyStore)
{
    const QString database = productFolderLocation() + "/tessarin.db";
    const QString data = dataFolderLocation();
    for (const Found found : {Found::Missing, Found::ZeroBytes}) {
        SCOPED_TRACE(found == Found::Missing ? "missing" : "empty");
        QDir(documentsFolderPath()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
        ASSERT_NO_FATAL_FAILURE(leavePeopleDatabase(found));
        const auto dataBefore = folderAsItStands(data);
        QProcess copy;
        ASSERT_NO_FATAL_FAILURE(runRefusedStart(copy));
        EXPECT_THAT(copy.readAllStandardError().toStdString(),
                    HasSubstr("the people database " + database.toStdString()
                              + (found == Found::Missing ? " is missing" : " holds no people table") + ", but the data folder "
                              + data.toStdString() + " holds measurements of the people it numbered (files: 4, person numbers: 1)"));
        EXPECT_THAT(copy.readAllStandardOutput().toStdString(), Not(HasSubstr("Created User Table!!")));
        EXPECT_EQ(QFileInfo::exists(database), found != Found::Missing);
        EXPECT_EQ(QFileInfo(database).size(), 0);
        EXPECT_EQ(folderAsItStands(data), dataBefore);
    }
}

// A recording as a file manager copies or renames it is still listed for its person, so it is
// counted like one the program saved: beside an empty people database the real program ends with
// exit code 4, the database still empty and the data folder as it was.
TEST_F(StartRefusalTest, TheRealProgramWithAnEmptyDatabaseBesideOnlyACopiedRecordingEndsBeforeAnyStore)
{
    const QString data = dataFolderLocation();
    for (const char* recording : {"a22500b1c20261218d1017e1f (1)", "a22500b1c20261218d1017e1F"}) {
        SCOPED_TRACE(recording);
        QDir(documentsFolderPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        for (const char* extension : {".ptg", ".int"})
            ASSERT_TRUE(writeFile(data + '/' + recording + extension, QByteArray(16, char(0x11))));
        ASSERT_NO_FATAL_FAILURE(leavePeopleDatabase(Found::ZeroBytes));
        const auto dataBefore = folderAsItStands(data);
        QProcess copy;
        ASSERT_NO_FATAL_FAILURE(runRefusedStart(copy));
        EXPECT_THAT(copy.readAllStandardError().toStdString(),
                    HasSubstr(" holds no people table, but the data folder " + data.toStdString()
                              + " holds measurements of the people it numbered (files: 2, person numbers: 1)"));
        EXPECT_EQ(QFileInfo(databasePath()).size(), 0);
        EXPECT_TRUE(QFileInfo(databasePath()).isFile());
        EXPECT_EQ(folderAsItStands(data), dataBefore);
    }
}

// A copy of the people database put back from before person 3 was registered, beside person 3's
// recording as a file manager copied it ("… - Copy.ptg"): the real program starts on it and keeps
// both files, and the next person is numbered past person 3 and shown no measurement.
TEST_F(StartRefusalTest, AfterADatabaseFromBeforePersonThreeTheNextPersonIsNumberedPastTheirCopiedRecording)
{
    ASSERT_NO_FATAL_FAILURE(storePersonsOneAndTwo());
    const QString data = dataFolderLocation();
    ASSERT_TRUE(QDir().mkpath(data));
    const QStringList copied{"a22500b3c20261218d1017e1f - Copy.int", "a22500b3c20261218d1017e1f - Copy.ptg"};
    for (const QString& name : copied)
        ASSERT_TRUE(writeFile(data + '/' + name, QByteArray(45000, char(0x11))));

    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
    ASSERT_NE(port, 0) << copy.errorString().toStdString();
    // The people store says its table is there once the start's clean-up has run before it.
    QByteArray said;
    const bool prepared = testing::answerAlertsUntil(copy, port, [&] {
        said += copy.readAllStandardOutput();
        return said.contains("table \"USERINFO\" already exists");
    });
    copy.kill();
    copy.waitForFinished();
    ASSERT_TRUE(prepared) << "the copy never prepared its stores: " << said.toStdString();
    EXPECT_EQ(QDir(data).entryList(QDir::Files), copied);

    UserManager people(databasePath());
    UserInfo next = womanBornIn1970(QStringLiteral("C"), QStringLiteral("Kim"));
    next.userNO = people.insertUser(next);
    EXPECT_EQ(next.userNO, 4);
    ConsoleCapture quiet;
    EXPECT_TRUE(PPGResultManager::shared().loadResultList(next, QStringLiteral("ptg")).empty());
}

// With nothing measured yet the real program starts with a new, empty people database, as it
// always did: it takes the data folder and makes the table.
TEST_F(StartRefusalTest, TheRealProgramStartsAFreshDatabaseBesideAnEmptyDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(dataFolderLocation()));
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
    ASSERT_NE(port, 0) << copy.errorString().toStdString();
    const InstanceLock lookingOn(instanceLockPath());
    const bool held = testing::answerAlertsUntil(copy, port, [&] {
        return lookingOn.holderProcess() == copy.processId()
            && UserManager::lookAtFile(productFolderLocation() + "/tessarin.db") == PeopleFileFinding::PeopleTable;
    });
    copy.kill();
    copy.waitForFinished();
    EXPECT_TRUE(held) << "the copy never started with its people table";
}

// A copy of the database put back from before the last two people were added counts two
// numbers fewer than the data folder's measurements carry. The start, as main() does it, goes
// on, and the next person is numbered above those measurements, never given their files.
TEST_F(StartRefusalTest, AfterADatabaseFromBeforeTheLastPeopleTheNextPersonIsNumberedAboveTheMeasurements)
{
    ASSERT_NO_FATAL_FAILURE(storePersonsOneAndTwo());
    ASSERT_TRUE(QDir().mkpath(dataFolderLocation()));
    const QDateTime time(QDate(2024, 3, 5), QTime(9, 10));
    for (const std::int64_t number : {1, 2, 3, 4})
        ASSERT_TRUE(writeFile(dataFolderLocation() + '/' + PPGResultInfo::sampleFileName(22500, number, time, 1, "ptg"),
                              QByteArray(90000, char(0x11))));

    ASSERT_TRUE(checkDataFolderAccess());
    InstanceLock lock(instanceLockPath());
    ASSERT_EQ(claimDataFolder(lock), StartDecision::GoOn);
    ASSERT_TRUE(checkPeopleDatabaseBesideMeasurements());
    people = std::make_unique<UserManager>(databasePath());
    state = std::make_unique<DataContainerSingleton>();
    Application application(services());
    ASSERT_TRUE(checkPeopleDatabase(*people));
    EXPECT_EQ(people->insertUser(womanBornIn1970(QStringLiteral("C"), QStringLiteral("Lee"))), 5);
    EXPECT_EQ(alerts.shown().size(), 0u);
}

// Every entry under `root` as it stands: its mode, a file's bytes and a link's target. Links
// are not followed, nor special files opened.
std::map<QString, QByteArray> treeAsItStands(const QString& root)
{
    std::map<QString, QByteArray> entries;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QByteArray seen = QByteArray::number(info.st_mode, 8);
        if (S_ISREG(info.st_mode))
            seen += ' ' + readFile(path);
        if (S_ISLNK(info.st_mode))
            seen += " -> " + QFile::encodeName(QFile::symLinkTarget(path));
        entries[path.mid(root.size())] = seen;
    }
    return entries;
}

// What can stand at the people database's name that no store can use, beside person 1's
// measurements; what the start says it found, on stderr and in the alert.
struct UnusableDatabase {
    const char* what;
    std::function<void(const QString& database, const QString& elsewhere)> make;
    std::string said;
    const char* key;
};

std::vector<UnusableDatabase> unusableDatabases()
{
    const QString elsewhere = documentsFolderPath() + "/elsewhere";
    const auto link = [](const QString& target, const QString& database) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(database).constData()), 0);
    };
    return {
        {"a link that leads nowhere",
         [link](const QString& database, const QString& away) { link(away + "/people.db", database); },
         "is a symbolic link to " + elsewhere.toStdString()
             + "/people.db, where there is no file (" + systemErrorText(ENOENT).toStdString() + "); nothing was made there",
         kPeopleDatabaseLinkToNothingKey},
        {"a link into a folder that is not there",
         [link](const QString& database, const QString& away) { link(away + "/gone/people.db", database); },
         "is a symbolic link to " + elsewhere.toStdString() + "/gone/people.db, where there is no file",
         kPeopleDatabaseLinkToNothingKey},
        {"a folder",
         [](const QString& database, const QString&) { ASSERT_TRUE(QDir().mkpath(database + "/kept")); },
         "is a folder, not a file", kPeopleDatabaseIsAFolderKey},
        {"a link to a folder",
         [link](const QString& database, const QString& away) {
             ASSERT_TRUE(QDir().mkpath(away + "/folder"));
             link(away + "/folder", database);
         },
         "is a folder, not a file", kPeopleDatabaseIsAFolderKey},
        {"a named pipe",
         [](const QString& database, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(database).constData(), 0600), 0);
         },
         "is a named pipe, a socket or a device, not a file", kPeopleDatabaseNotAFileKey},
    };
}

// Only that, in a Documents folder of its own, with a folder "elsewhere" beside the data.
void leaveBesidePersonOnesMeasurements(const UnusableDatabase& unusable)
{
    QDir(documentsFolderPath()).removeRecursively();
    ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
    const QString elsewhere = documentsFolderPath() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_NO_FATAL_FAILURE(unusable.make(productFolderLocation() + "/tessarin.db", elsewhere));
}

// Each is told in the program's language with its path, what was found and what to do, and
// the look makes and changes nothing: no file appears where a link leads.
TEST_F(StartRefusalTest, APeopleDatabaseThatCannotBeUsedIsToldWithWhatWasFound)
{
    const QString database = productFolderLocation() + "/tessarin.db";
    for (const UnusableDatabase& c : unusableDatabases()) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(leaveBesidePersonOnesMeasurements(c));
        const auto before = treeAsItStands(documentsFolderPath());
        for (const char* language : {"en", "ko"}) {
            SCOPED_TRACE(language);
            useLanguage(QString::fromLatin1(language));
            const std::size_t shown = alerts.shown().size();
            testing::StderrCapture said;
            EXPECT_FALSE(checkPeopleDatabaseFile());
            EXPECT_THAT(said.text(), HasSubstr("the people database " + database.toStdString() + " " + c.said));
            ASSERT_EQ(alerts.shown().size(), shown + 1);
            const QString text = alerts.shown().back().informativeText;
            const QString table = stringTable(QString::fromLatin1(language))[c.key].toString();
            EXPECT_TRUE(text.startsWith(table.left(table.indexOf('%')))) << text.toStdString();
            EXPECT_TRUE(text.contains(database)) << text.toStdString();
            if (c.key == std::string_view(kPeopleDatabaseLinkToNothingKey))
                EXPECT_TRUE(text.contains(QFile::symLinkTarget(database))) << text.toStdString();
            else
                EXPECT_TRUE(text.contains(dataFolderLocation())) << text.toStdString();
            EXPECT_EQ(alerts.shown().back().buttonTitles, QStringList{"OK"});
        }
        EXPECT_EQ(treeAsItStands(documentsFolderPath()), before);
    }
}

// The real program ends at each with exit code 4 once the operator has read the alert, before
// it takes its lock or opens a store: nothing is made anywhere, nothing where a link leads.
TEST_F(StartRefusalTest, TheRealProgramWithAPeopleDatabaseThatCannotBeUsedEndsAndMakesNothing)
{
    const QString database = productFolderLocation() + "/tessarin.db";
    for (const UnusableDatabase& c : unusableDatabases()) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(leaveBesidePersonOnesMeasurements(c));
        const auto before = treeAsItStands(documentsFolderPath());
        QProcess copy;
        ASSERT_NO_FATAL_FAILURE(runRefusedStart(copy));
        const std::string said = copy.readAllStandardError().toStdString();
        EXPECT_THAT(said, HasSubstr("the people database " + database.toStdString() + " " + c.said));
        EXPECT_THAT(said, Not(HasSubstr("the lock ")));
        EXPECT_EQ(copy.readAllStandardOutput().toStdString(), "") << "a store was reached";
        EXPECT_EQ(treeAsItStands(documentsFolderPath()), before);
    }
}

// A link to a usable database, elsewhere: the real program starts on it as on the file itself,
// and the link stays a link to it.
TEST_F(StartRefusalTest, TheRealProgramStartsOnALinkToAUsableDatabase)
{
    const QString database = productFolderLocation() + "/tessarin.db";
    const QString target = documentsFolderPath() + "/elsewhere/people.db";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    {
        UserManager store(target);
        store.createTable();
        ASSERT_EQ(store.insertUser(womanBornIn1970(QStringLiteral("A"), QStringLiteral("Ahn"))), 1);
    }
    ASSERT_NO_FATAL_FAILURE(storePersonOnesMeasurements());
    ASSERT_TRUE(QFile::link(target, database));
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
    ASSERT_NE(port, 0) << copy.errorString().toStdString();
    const InstanceLock lookingOn(instanceLockPath());
    // The start has prepared its stores once the interrupted save's leftover is gone.
    const QString leftover = dataFolderLocation() + "/.tmp-a22500b1c20240307d0800e3f.ptg.5E0C0A11";
    const bool started = testing::answerAlertsUntil(
        copy, port, [&] { return lookingOn.holderProcess() == copy.processId() && !QFile::exists(leftover); });
    copy.kill();
    copy.waitForFinished();
    EXPECT_TRUE(started) << "the copy never started on the linked database";
    EXPECT_EQ(QFile::symLinkTarget(database), target);
    UserManager linked(database);
    const UserListAnswer people = linked.getAllUsers();
    ASSERT_TRUE(people.has_value());
    ASSERT_EQ(people->size(), 1u);
    EXPECT_EQ(people->front()->strName, "Ahn");
}

// A read-only mount and the immutable and append-only marks refuse root too, so these run as
// root, on a file system of the test's own at the Documents folder (PrivateMount.h).
class StartRefusalAsRootTest : public StartRefusalTest {
protected:
    void SetUp() override
    {
        StartRefusalTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can mount a file system or mark a file; the test command runs as root";
        ASSERT_TRUE(QDir().mkpath(documentsFolderPath()));
    }

    // The Documents folder on a new, empty file system, with a data folder holding a lock that
    // a copy left an hour ago.
    void mountDataFolderWithALeftoverLock(std::optional<testing::ScratchMount>& mount) const
    {
        mount.emplace(QFile::encodeName(documentsFolderPath()).toStdString());
        ASSERT_EQ(mount->problem(), "");
        ASSERT_TRUE(QDir().mkpath(productFolderLocation()));
        ASSERT_TRUE(writeFile(instanceLockPath(), kLeftoverLock));
        QFile dated(instanceLockPath());
        ASSERT_TRUE(dated.open(QIODevice::Append));
        ASSERT_TRUE(dated.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // The text of the one alert shown since `before`.
    std::string lastAlert(std::size_t before) const
    {
        EXPECT_EQ(alerts.shown().size(), before + 1);
        return alerts.shown().size() > before ? alerts.shown().back().informativeText.toStdString() : std::string();
    }
};

// A data folder on a read-only mount, run as root on root's folder, is told as a read-only
// mount, never as a folder to give back to its owner; so is its lock, which cannot be removed
// for the same reason.
TEST_F(StartRefusalAsRootTest, AReadOnlyMountIsToldAsOne)
{
    std::optional<testing::ScratchMount> mount;
    ASSERT_NO_FATAL_FAILURE(mountDataFolderWithALeftoverLock(mount));
    ASSERT_EQ(mount->makeReadOnly(), "");
    const QString product = productFolderLocation();
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        useLanguage(QString::fromLatin1(language));
        const std::string expected =
            localizedFormat(QLatin1String(kDataFolderOnReadOnlyFileSystemKey), {product, systemErrorText(EROFS)})
                .toStdString();
        std::size_t before = alerts.shown().size();
        EXPECT_FALSE(checkDataFolderAccess());
        EXPECT_EQ(lastAlert(before), expected);

        before = alerts.shown().size();
        InstanceLock claim(instanceLockPath());
        EXPECT_EQ(claimDataFolder(claim), StartDecision::CannotStart);
        EXPECT_EQ(lastAlert(before), expected);
    }
    EXPECT_EQ(readFile(instanceLockPath()), kLeftoverLock);
}

// An immutable or append-only lock, or a data folder so marked, cannot be removed or written
// by root either: the alert names what carries the mark, and the administrator's step. A
// marked folder is refused by the data-folder check, before the lock: an append-only one lets
// files be made in it, but no save can rename one into place.
TEST_F(StartRefusalAsRootTest, AMarkOnlyTheAdministratorCanLiftIsToldWithWhatCarriesIt)
{
    enum class Marked { Lock, ProductFolder, DataFolder };
    struct Case {
        const char* what;
        Marked marked;
        int marks;
    };
    const Case cases[] = {
        {"an immutable lock", Marked::Lock, FS_IMMUTABLE_FL},
        {"an append-only lock", Marked::Lock, FS_APPEND_FL},
        {"an append-only folder of the lock", Marked::ProductFolder, FS_APPEND_FL},
        {"an immutable folder of the lock", Marked::ProductFolder, FS_IMMUTABLE_FL},
        {"an append-only folder of the measurements", Marked::DataFolder, FS_APPEND_FL},
        {"an immutable folder of the measurements", Marked::DataFolder, FS_IMMUTABLE_FL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testing::ScratchMount> mount;
        ASSERT_NO_FATAL_FAILURE(mountDataFolderWithALeftoverLock(mount));
        ASSERT_TRUE(QDir().mkpath(dataFolderLocation()));
        const QString lock = instanceLockPath();
        const QString markedPath = c.marked == Marked::Lock            ? lock
                                 : c.marked == Marked::ProductFolder ? productFolderLocation()
                                                                     : dataFolderLocation();
        ASSERT_EQ(testing::markAgainstChanges(QFile::encodeName(markedPath).toStdString(), c.marks), "");
        const QString reason = systemErrorText(EPERM);
        for (const char* language : {"en", "ko"}) {
            SCOPED_TRACE(language);
            useLanguage(QString::fromLatin1(language));
            const std::size_t before = alerts.shown().size();
            if (c.marked != Marked::Lock) {
                EXPECT_FALSE(checkDataFolderAccess());
                EXPECT_EQ(lastAlert(before),
                          localizedFormat(QLatin1String(kDataFolderMarkedAgainstChangesKey), {markedPath, reason})
                              .toStdString());
                continue;
            }
            EXPECT_TRUE(checkDataFolderAccess());
            InstanceLock claim(lock);
            EXPECT_EQ(claimDataFolder(claim), StartDecision::CannotStart);
            EXPECT_EQ(lastAlert(before),
                      localizedFormat(QLatin1String(kLockMarkedAgainstChangesKey), {lock, reason}).toStdString());
        }
        EXPECT_EQ(readFile(lock), kLeftoverLock);
    }
}

// The keys above are chosen at run time, so the string-table test cannot see them. Each one has
// a text of its own in every table, with every placeholder of the English text, so that no
// translation leaves out the path or the count the English one shows (nor asks for one more).
TEST_F(StartRefusalTest, EveryStartUpAlertHasATextWithEveryPlaceholderInEveryLanguage)
{
    const QJsonObject english = stringTable(QStringLiteral("en"));
    for (const char* key : {kAlreadyRunningKey, kAlreadyRunningAsKey, kLockOfAnotherAccountKey, kLockCannotBeRemovedKey,
                            kLockMarkedAgainstChangesKey, kDataFolderNotWritableKey,
                            kDataFolderNotWritableForThisAccountKey, kDataFolderOnReadOnlyFileSystemKey,
                            kDataFolderMarkedAgainstChangesKey, kDataFolderNotAFolderKey, kPeopleDatabaseDamagedKey,
                            kPeopleDatabaseMissingKey, kPeopleDatabaseWithoutPeopleKey, kPeopleDatabaseLinkToNothingKey,
                            kPeopleDatabaseIsAFolderKey, kPeopleDatabaseNotAFileKey, kPeopleDatabaseOfAnotherAccountKey,
                            kPeopleDatabaseNotReadableAndWritableKey, kPeopleTableNotMadeBesideMeasurementsKey}) {
        SCOPED_TRACE(key);
        const auto wanted = placeholders(english[key].toString());
        for (const char* code : {"Base", "en", "ko", "zh-Hans", "ja", "de"}) {
            SCOPED_TRACE(code);
            const QString text = stringTable(QString::fromLatin1(code))[key].toString();
            EXPECT_FALSE(text.trimmed().isEmpty());
            EXPECT_EQ(placeholders(text), wanted) << text.toStdString();
        }
        for (const QString& language : Localize::availableLanguages(true)) {
            useLanguage(language);
            EXPECT_NE(localized(QLatin1String(key)), QLatin1String(key)) << language.toStdString();
        }
    }
}

} // namespace
} // namespace tessarin
