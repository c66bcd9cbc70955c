#include "UserManager.h"

#include "Console.h"
#include "DataFolder.h"
#include "Localize.h"
#include "ModelTestCase.h"
#include "NameForms.h"
#include "PPGResultInfo.h"
#include "TimeZoneScope.h"

#include <QElapsedTimer>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

namespace tessarin {
namespace {

UserInfo person(const QString& id, const QString& name, GanderType gender = GanderType::Female, std::int64_t year = 1980,
                std::int64_t month = 5, std::int64_t day = 17)
{
    UserInfo user;
    user.strID = id;
    user.strName = name;
    user.genderType = gender;
    user.yearBirth = year;
    user.monthBirth = month;
    user.dayBirth = day;
    return user;
}

// The names in order; one marker name when the store could not answer.
QStringList names(const UserListAnswer& users)
{
    if (!users)
        return {"<the store did not answer>"};
    QStringList result;
    for (const auto& user : *users)
        result << user->strName;
    return result;
}

class UserManagerTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        QDir().mkpath(product());
        m_path = product() + "/tessarin.db";
    }

    std::unique_ptr<UserManager> open()
    {
        auto manager = std::make_unique<UserManager>(m_path);
        manager->createTable();
        return manager;
    }

    // Writes a row the store itself would refuse, as a damaged or foreign database may hold.
    void rawInsert(const char* statement)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Measurement files in the data folder, of the people numbered: one recording each.
    static void storeMeasurementsOf(const std::vector<std::int64_t>& numbers)
    {
        const QDateTime time(QDate(2024, 3, 5), QTime(9, 10));
        for (const std::int64_t number : numbers)
            for (const char* extension : {"int", "ptg"})
                ASSERT_TRUE(writeFile(dataFolderLocation() + '/'
                                          + PPGResultInfo::sampleFileName(22500, number, time, 1, extension),
                                      "0000"));
    }

    QString m_path;
    ConsoleCapture m_console;
};

TEST_F(UserManagerTest, SecondStartKeepsTheTableAndPrintsTheError)
{
    {
        auto manager = open();
        EXPECT_EQ(m_console.text(), "Created User Table!!\n");
        EXPECT_EQ(manager->insertUser(person("A1", "Ahn")), 1);
    }
    m_console.clear();
    auto manager = open();
    EXPECT_EQ(m_console.text(), "table \"USERINFO\" already exists\n");
    EXPECT_EQ(names(manager->getAllUsers()), QStringList{"Ahn"});
}

TEST_F(UserManagerTest, InsertReturnsNumbersThatAreNeverGivenAgain)
{
    auto manager = open();
    m_console.clear();
    EXPECT_EQ(manager->insertUser(person("A", "One")), 1);
    EXPECT_EQ(manager->insertUser(person("B", "Two", GanderType::Male)), 2);
    EXPECT_EQ(m_console.text(), "Inserted UserInfo!!\nInserted UserInfo!!\n");
    EXPECT_TRUE(manager->deleteUser(2));
    // The deleted person's files can never attach to the next one.
    EXPECT_EQ(manager->insertUser(person("C", "Three")), 3);

    m_console.clear();
    EXPECT_EQ(manager->insertUser(person("D", "Nobody", GanderType::All)), -1);
    EXPECT_EQ(m_console.text(), "");
    EXPECT_EQ(names(manager->getAllUsers()), (QStringList{"One", "Three"}));
}

TEST_F(UserManagerTest, ListsReadTheMeasurementTimeWhereTheyShould)
{
    auto manager = open();
    const std::int64_t number = manager->insertUser(person("P7", "Park", GanderType::Male, 1975, 2, 29));
    const QDateTime measured(QDate(2024, 3, 5), QTime(9, 10));
    EXPECT_TRUE(manager->updateSaveTime(number, measured));

    const UserList all = manager->getAllUsers().value();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0]->measureTime.has_value());
    EXPECT_EQ(all[0]->userNO, number);
    EXPECT_EQ(all[0]->strID, "P7");
    EXPECT_EQ(all[0]->genderType, GanderType::Male);
    EXPECT_EQ(all[0]->yearBirth, 1975);
    EXPECT_EQ(all[0]->monthBirth, 2);
    EXPECT_EQ(all[0]->dayBirth, 29);

    const UserList found = manager->searchUsers("", "", GanderType::All, 0, 0, 0).value();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->measureTime, measured);
    ASSERT_NE(manager->findUserByID("P7").user, nullptr);
    EXPECT_EQ(manager->findUserByID("P7").user->measureTime, measured);
}

TEST_F(UserManagerTest, SearchFollowsTheRulesOfLike)
{
    auto manager = open();
    for (const char* name : {"Kim", "kang", "Lee", "Okim", "100% Kim", "K_9"})
        manager->insertUser(person(QString("ID-") + name, name));
    manager->insertUser(person("M1", "Kwon", GanderType::Male, 1990, 1, 2));
    const auto byName = [&](const char* text) { return names(manager->searchUsers("", text, GanderType::All, 0, 0, 0)); };
    EXPECT_EQ(byName("k"), (QStringList{"Kim", "kang", "K_9", "Kwon"}));   // prefix, ASCII case ignored
    EXPECT_EQ(byName("_"), (QStringList{"Kim", "kang", "Lee", "Okim", "100% Kim", "K_9", "Kwon"}));
    EXPECT_EQ(byName("%kim"), (QStringList{"Kim", "Okim", "100% Kim"}));
    EXPECT_EQ(byName("K_"), (QStringList{"Kim", "kang", "K_9", "Kwon"}));
    EXPECT_EQ(byName("im"), QStringList{});
    EXPECT_EQ(names(manager->searchUsers("id-k", "", GanderType::All, 0, 0, 0)), (QStringList{"Kim", "kang", "K_9"}));
    EXPECT_EQ(names(manager->searchUsers("", "K", GanderType::Male, 0, 0, 0)), QStringList{"Kwon"});
    EXPECT_EQ(names(manager->searchUsers("", "", GanderType::All, 1990, 1, 0)), QStringList{"Kwon"});
    EXPECT_EQ(names(manager->searchUsers("", "", GanderType::All, 1990, 1, 3)), QStringList{});
    EXPECT_EQ(names(manager->searchUsers("", "", GanderType::All, -1, -5, 0)).size(), 7);   // <= 0 means any
}

// Each name stored composed and stored decomposed, as the people screen searches (the name
// field alone) and as the backup window does (its Name condition, over measured people): the
// start of either form finds both, and each stays stored as it was typed.
TEST_F(UserManagerTest, ANameIsFoundByTheStartOfEitherFormWhicheverFormItIsStoredIn)
{
    using testing::kNameForms;
    auto manager = open();
    const QDateTime measured(QDate(2024, 3, 5), QTime(9, 0));
    for (const auto& name : kNameForms)
        for (const QString& stored : {name.composed, name.decomposed()})
            manager->updateSaveTime(manager->insertUser(person("P", stored)), measured);
    const auto screenSearch = [&](const QString& typed) {
        return names(manager->searchUsers("", typed, GanderType::All, 0, 0, 0));
    };
    const auto windowSearch = [&](const QString& typed) { return names(manager->searchUsersInRange({.name = typed})); };

    for (const auto& name : kNameForms) {
        const QStringList both{name.composed, name.decomposed()};
        for (const QString& typed : {name.start(), name.decomposedStart(), name.composed, name.decomposed()}) {
            SCOPED_TRACE(std::string(name.what) + (typed == name.start() || typed == name.composed ? ", composed"
                                                                                                   : ", decomposed"));
            EXPECT_EQ(screenSearch(typed), both);
            EXPECT_EQ(windowSearch(typed), both);
        }
    }

    // LIKE's rules hold in the composed form: "_" is one character as drawn, "%" any run,
    // ASCII letters match in either case, other letters only as typed, and only a start.
    const QStringList spanish{kNameForms[0].composed, kNameForms[0].decomposed()};
    const QString acute = QStringLiteral("\u0301");   // a separate mark
    for (const QString& typed : QStringList{"Mar_a del", "%córdoba", "%co" + acute + "rdoba y F", "MARía DEL",
                                            "mari" + acute + "a_del"}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(screenSearch(typed), spanish);
        EXPECT_EQ(windowSearch(typed), spanish);
    }
    for (const QString& typed : QStringList{"MARÍA", "ía del", "Mari"}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(screenSearch(typed), QStringList{});
        EXPECT_EQ(windowSearch(typed), QStringList{});
    }
    EXPECT_EQ(names(manager->getAllUsers())[1], kNameForms[0].decomposed());   // stored as typed
}

TEST_F(UserManagerTest, HostileAndForeignTextIsStoredAndFoundLiterally)
{
    auto manager = open();
    const QString texts[] = {
        "x' OR '1'='1", "O'Brien", R"(Robert"); DROP TABLE "USERINFO"; --)", "semi;colon", "김철수", "北京", "",
        QString(QChar(0xFEFF)) + "Kim",   // a leading U+FEFF is part of the text, not a byte-order mark
    };
    for (const QString& text : texts)
        ASSERT_GT(manager->insertUser(person(text, text)), 0) << text.toStdString();
    const UserList all = manager->getAllUsers().value();
    ASSERT_EQ(all.size(), std::size(texts));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->strName, texts[i]);
        EXPECT_EQ(all[i]->strID, texts[i]);
        if (texts[i].isEmpty())
            continue;
        const auto found = manager->findUserByID(texts[i]).user;
        ASSERT_NE(found, nullptr) << texts[i].toStdString();
        EXPECT_EQ(found->userNO, all[i]->userNO);
        EXPECT_EQ(names(manager->searchUsers("", texts[i], GanderType::All, 0, 0, 0)).front(), texts[i]);
    }
    EXPECT_EQ(manager->findUserByID("x' OR 'a'='a").user, nullptr);
    EXPECT_EQ(manager->findUserByID("o'brien").user, nullptr);   // exact, case and all
    EXPECT_EQ(names(manager->searchUsers("' OR 1=1 --", "", GanderType::All, 0, 0, 0)), QStringList{});

    UserInfo edited = *all[0];
    edited.strName = "'; DELETE FROM \"USERINFO\"; --";
    EXPECT_TRUE(manager->updateUser(edited));
    EXPECT_EQ(manager->getAllUsers()->size(), std::size(texts));
    EXPECT_EQ(manager->getAllUsers()->front()->strName, edited.strName);
}

TEST_F(UserManagerTest, RangeSearchWithAndWithoutBounds)
{
    auto manager = open();
    const std::int64_t early = manager->insertUser(person("E", "Early", GanderType::Female, 1960));
    const std::int64_t late = manager->insertUser(person("L", "Late", GanderType::Male, 1995));
    manager->insertUser(person("N", "Never", GanderType::Male, 1970));
    manager->updateSaveTime(early, QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    manager->updateSaveTime(late, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));

    const auto range = [&](UserRangeFilter filter) { return names(manager->searchUsersInRange(filter)); };
    EXPECT_EQ(range({}), (QStringList{"Early", "Late"}));   // only the measured
    EXPECT_EQ(range({.gender = GanderType::Male}), QStringList{"Late"});
    EXPECT_EQ(range({.gender = GanderType::All}), (QStringList{"Early", "Late"}));
    EXPECT_EQ(range({.fromYear = 1950, .toYear = 1970}), QStringList{"Early"});
    EXPECT_EQ(range({.fromYear = 0, .toYear = 1970}), (QStringList{"Early", "Late"}));   // no year condition
    EXPECT_EQ(range({.fromYear = 1990, .toYear = 1950}), QStringList{});                  // reversed: nobody
    const QDateTime dayStart(QDate(2024, 3, 5), QTime(0, 0));
    const QDateTime dayEnd(QDate(2024, 3, 5), QTime(23, 59, 59));
    EXPECT_EQ(range({.fromDate = dayStart, .toDate = dayEnd}), QStringList{"Late"});   // the whole last day
    EXPECT_EQ(range({.fromDate = dayEnd, .toDate = dayStart}), QStringList{});
    EXPECT_EQ(range({.name = "ea", .fromDate = dayStart}), (QStringList{"Early"}));
    EXPECT_EQ(range({.id = "L", .fromDate = dayStart}), (QStringList{"Late"}));   // one date bound: none applied
}

TEST_F(UserManagerTest, RangeSearchLeavesOutOnlyAnEmptyOrMissingTime)
{
    auto manager = open();
    rawInsert(R"(INSERT INTO "USERINFO" ("ID", "Name", "Gender", "Birth_Year", "Birth_Month", "Birth_Day", "SaveTime")
                 VALUES ('a', 'Stored', 0, 1980, 1, 1, '2024-03-05T09:10:00'),
                        ('b', 'OtherForm', 1, 1980, 1, 1, '2024-03-05 09:10'),
                        ('c', 'Empty', 1, 1980, 1, 1, ''),
                        ('d', 'Missing', 1, 1980, 1, 1, NULL))");
    const UserListAnswer found = manager->searchUsersInRange({});
    EXPECT_EQ(names(found), (QStringList{"Stored", "OtherForm"}));
    ASSERT_EQ(found->size(), 2u);
    EXPECT_TRUE((*found)[0]->measureTime.has_value());
    EXPECT_FALSE((*found)[1]->measureTime.has_value());   // shown empty, never dropped
}

TEST_F(UserManagerTest, UpdatesReportWhetherAPersonChanged)
{
    auto manager = open();
    const std::int64_t number = manager->insertUser(person("U", "Before"));
    const QDateTime measured(QDate(2023, 12, 31), QTime(18, 0));
    EXPECT_TRUE(manager->updateSaveTime(number, measured));
    UserInfo edited = person("U2", "After", GanderType::Male, 1999, 12, 31);
    edited.userNO = number;
    EXPECT_TRUE(manager->updateUser(edited));
    const auto stored = manager->findUserByID("U2").user;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->strName, "After");
    EXPECT_EQ(stored->yearBirth, 1999);
    EXPECT_EQ(stored->measureTime, measured);   // untouched by an edit

    edited.userNO = 99;
    EXPECT_FALSE(manager->updateUser(edited));
    EXPECT_FALSE(manager->updateSaveTime(99, measured));
    m_console.clear();
    edited.userNO = number;
    edited.genderType = GanderType::All;
    EXPECT_FALSE(manager->updateUser(edited));
    EXPECT_EQ(m_console.text(), "");
    EXPECT_FALSE(manager->deleteUser(99));
    EXPECT_EQ(m_console.text(), "deleted error!!\n");
}

TEST_F(UserManagerTest, StoredGenderOutsideTheRange)
{
    auto manager = open();
    rawInsert(R"(INSERT INTO "USERINFO" ("ID", "Name", "Gender", "Birth_Year", "Birth_Month", "Birth_Day")
                 VALUES ('a', 'Seven', 7, 1980, 1, 1), ('b', 'Two', 2, 1980, 1, 1), ('c', 'One', 1, 1980, 1, 1))");
    const UserList all = manager->getAllUsers().value();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->genderType, GanderType::Male);
    EXPECT_EQ(all[1]->genderType, GanderType::All);
    EXPECT_EQ(all[2]->genderType, GanderType::Female);
    const UserList searched = manager->searchUsers("", "", GanderType::All, 0, 0, 0).value();
    EXPECT_EQ(searched[0]->genderType, GanderType::All);   // reads as the gender asked for
    EXPECT_EQ(names(manager->searchUsers("", "", GanderType::Male, 0, 0, 0)), QStringList{});
}

TEST_F(UserManagerTest, DatabaseThatCannotBeOpenedFailsEveryOperationCleanly)
{
    ASSERT_TRUE(QDir().mkpath(m_path));   // a folder where the file belongs
    UserManager manager(m_path);
    EXPECT_FALSE(manager.isOpen());
    EXPECT_FALSE(m_console.text().empty());
    m_console.clear();
    manager.createTable();
    EXPECT_EQ(manager.insertUser(person("A", "B")), -1);
    // No connection is no answer, never an empty one.
    EXPECT_FALSE(manager.getAllUsers().has_value());
    EXPECT_FALSE(manager.searchUsers("", "", GanderType::All, 0, 0, 0).has_value());
    EXPECT_FALSE(manager.searchUsersInRange({}).has_value());
    EXPECT_TRUE(manager.findUserByID("A").failed);
    EXPECT_EQ(manager.findUserByID("A").user, nullptr);
    EXPECT_FALSE(manager.updateSaveTime(1, QDateTime::currentDateTime()));
    EXPECT_FALSE(manager.updateUser(person("A", "B")));
    EXPECT_FALSE(manager.deleteUser(1));
    EXPECT_EQ(m_console.text(), "");
}

TEST_F(UserManagerTest, GarbageTruncatedAndEmptyDatabaseFiles)
{
    ASSERT_TRUE(writeFile(m_path, QByteArray(5000, 'g')));
    {
        auto manager = open();
        EXPECT_EQ(m_console.text(), "file is not a database\n");
        EXPECT_EQ(manager->insertUser(person("A", "B")), -1);
        EXPECT_FALSE(manager->getAllUsers().has_value());
    }
    EXPECT_EQ(readFile(m_path), QByteArray(5000, 'g'));   // nothing overwritten

    // A database cut short after its first page.
    QFile::remove(m_path);
    {
        auto manager = open();
        for (int i = 0; i < 200; ++i)
            manager->insertUser(person(QString::number(i), QString(300, 'n')));
    }
    QFile::resize(m_path, 4096 + 100);
    {
        auto manager = open();
        EXPECT_FALSE(manager->getAllUsers().has_value());
        EXPECT_TRUE(manager->findUserByID("5").failed);
    }

    // An empty file beside a data folder without measurements is an empty database (beside
    // measurements the start refuses it before any store opens it: StartRefusalTest).
    ASSERT_TRUE(writeFile(m_path, QByteArray()));
    ASSERT_FALSE(QFileInfo::exists(dataFolderLocation()));
    m_console.clear();
    auto manager = open();
    EXPECT_EQ(m_console.text(), "Created User Table!!\n");
    EXPECT_EQ(manager->insertUser(person("A", "B")), 1);
}

// The store's own columns (without NOT NULL, so that a row of nothing but its number can
// be put in), to be changed one at a time.
constexpr char kOwnColumns[] = R"("NO" INTEGER PRIMARY KEY AUTOINCREMENT, "ID" TEXT, "Name" TEXT, "Gender" INTEGER,
    "Birth_Year" INTEGER, "Birth_Month" INTEGER, "Birth_Day" INTEGER, "SaveTime" TEXT)";

// Makes the file a database with the statements given, as another program would.
void makeDatabase(const QString& path, const QString& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Overwrites the pages that hold the rows of USERINFO, as a disk that lost them would.
void damageTheRows(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'USERINFO'", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const qint64 rootPage = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, char(0xA5))), pageSize);
}

// The database's count, whatever it says, never hands out a number that a measurement in the
// data folder carries: an empty file (an interrupted copy), a copy from before the last people
// were added, a table that counts nothing. A number handed out that way is counted like any
// other, so it is not given again after its person is deleted either.
TEST_F(UserManagerTest, ANewPersonIsNumberedAboveEveryMeasurementInTheDataFolder)
{
    struct Case {
        const char* what;
        std::function<void()> makeDatabase;
        std::vector<std::int64_t> measured;
        std::int64_t next;
        bool counted;   // AUTOINCREMENT: a deleted number is not given again
    };
    const Case cases[] = {
        {"no measurements", [this] { writeFile(m_path, {}); }, {}, 1, true},
        {"a table without people, made before the measurements came", [this] { open(); }, {1, 5}, 6, true},
        {"a copy from before the last two people",
         [this] {
             auto manager = open();
             for (const char* id : {"A", "B", "C"})
                 ASSERT_GT(manager->insertUser(person(id, id)), 0);
         },
         {1, 2, 3, 4, 5}, 6, true},
        {"numbers handed out above the measurements",
         [this] {
             auto manager = open();
             for (int i = 1; i <= 8; ++i)
                 ASSERT_EQ(manager->insertUser(person(QString::number(i), "N")), i);
             ASSERT_TRUE(manager->deleteUser(8));
             ASSERT_TRUE(manager->deleteUser(7));
         },
         {1, 2, 5}, 9, true},
        {"a table that counts no numbers",
         [this] {
             makeDatabase(m_path, R"(CREATE TABLE USERINFO ("NO" INTEGER PRIMARY KEY NOT NULL, "ID" TEXT NOT NULL,
                 "Name" TEXT NOT NULL, "Gender" INTEGER NOT NULL, "Birth_Year" INTEGER NOT NULL,
                 "Birth_Month" INTEGER NOT NULL, "Birth_Day" INTEGER NOT NULL, "SaveTime" TEXT);
                 INSERT INTO USERINFO VALUES (2, 'A', 'Ahn', 1, 1970, 1, 2, NULL);)");
         },
         {4}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_path);
        QDir(dataFolderLocation()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.makeDatabase());
        ASSERT_NO_FATAL_FAILURE(storeMeasurementsOf(c.measured));
        auto manager = open();
        m_console.clear();
        EXPECT_EQ(manager->insertUser(person("N1", "New")), c.next);
        EXPECT_EQ(manager->insertUser(person("N2", "Newer")), c.next + 1);
        EXPECT_EQ(m_console.text(), "Inserted UserInfo!!\nInserted UserInfo!!\n");
        if (!c.counted)
            continue;
        // Once the measurements are gone, the numbers handed out still count.
        QDir(dataFolderLocation()).removeRecursively();
        ASSERT_TRUE(manager->deleteUser(c.next + 1));
        EXPECT_EQ(manager->insertUser(person("N3", "Newest")), c.next + 2);
    }
}

// A data folder that cannot be listed could hide the numbers its files carry: nobody is
// registered then, and the failure says why.
TEST_F(UserManagerTest, ADataFolderThatCannotBeListedRegistersNobody)
{
    auto manager = open();
    ASSERT_TRUE(writeFile(dataFolderLocation(), "not a folder"));
    m_console.clear();
    EXPECT_EQ(manager->insertUser(person("A", "Ahn")), -1);
    const QString reason = dataFolderLocation() + ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    EXPECT_EQ(manager->failureReason(), reason);
    EXPECT_EQ(m_console.text(), reason.toStdString() + "\n");
    EXPECT_EQ(names(manager->getAllUsers()), QStringList{});
}

TEST_F(UserManagerTest, ATableOfAnotherLayoutOrADamagedFileIsRefusedWithItsCauseAndKeepsEveryByte)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* cause;
    };
    const auto tableOf = [](QString columns) {
        return [columns](const QString& path) {
            makeDatabase(path, "CREATE TABLE USERINFO (" + columns + ");"
                               "INSERT INTO USERINFO (rowid) VALUES (1);");
        };
    };
    QString ownColumns = QString::fromLatin1(kOwnColumns);
    const Case cases[] = {
        {"a foreign table", tableOf("x TEXT, y INTEGER"), "table USERINFO has no column named NO"},
        {"no SaveTime", tableOf(QString(ownColumns).remove(QStringLiteral(", \"SaveTime\" TEXT"))),
         "table USERINFO has no column named SaveTime"},
        {"a birth year of text", tableOf(QString(ownColumns).replace("\"Birth_Year\" INTEGER", "\"Birth_Year\" TEXT")),
         "column Birth_Year of table USERINFO is declared TEXT, not as INTEGER"},
        // A number column would read the chart ID "007" back as "7".
        {"a chart ID of numbers", tableOf(QString(ownColumns).replace("\"ID\" TEXT", "\"ID\" NUMERIC")),
         "column ID of table USERINFO is declared NUMERIC, not as TEXT"},
        {"a name without a type", tableOf(QString(ownColumns).replace("\"Name\" TEXT", "\"Name\"")),
         "column Name of table USERINFO is declared without a type, not as TEXT"},
        // Inserts would leave the person number empty.
        {"a person number that is not the row number",
         tableOf(QString(ownColumns).remove(" PRIMARY KEY AUTOINCREMENT")),
         "column NO of table USERINFO is not its INTEGER PRIMARY KEY"},
        {"random bytes", [](const QString& path) { writeFile(path, QByteArray(8192, char(0x5A))); },
         "file is not a database"},
        {"damaged rows",
         [](const QString& path) {
             {
                 UserManager store(path);
                 store.createTable();
                 for (int i = 0; i < 20; ++i)
                     store.insertUser(person(QString::number(i), "Name"));
             }
             damageTheRows(path);
         },
         "database disk image is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_path);
        c.make(m_path);
        const QByteArray before = readFile(m_path);
        ASSERT_FALSE(before.isEmpty());
        m_console.clear();
        {
            auto manager = open();
            const auto saysTheCause = [&] { EXPECT_EQ(manager->failureReason().toStdString(), c.cause); };
            EXPECT_FALSE(manager->getAllUsers().has_value());
            saysTheCause();
            EXPECT_FALSE(manager->searchUsers("", "", GanderType::All, 0, 0, 0).has_value());
            saysTheCause();
            EXPECT_FALSE(manager->searchUsersInRange({}).has_value());
            saysTheCause();
            EXPECT_TRUE(manager->findUserByID("x").failed);
            saysTheCause();
            EXPECT_EQ(manager->insertUser(person("N1", "New")), -1);
            saysTheCause();
            UserInfo first = person("N1", "New");
            first.userNO = 1;
            EXPECT_FALSE(manager->updateUser(first));
            saysTheCause();
            EXPECT_FALSE(manager->updateSaveTime(1, QDateTime::currentDateTime()));
            saysTheCause();
            EXPECT_FALSE(manager->deleteUser(1));
            saysTheCause();
            EXPECT_THAT(m_console.text(), ::testing::HasSubstr(c.cause));
        }
        EXPECT_TRUE(readFile(m_path) == before) << "the file was changed";
    }
}

// Another program's connection that holds a database locked (BEGIN EXCLUSIVE: nobody else
// reads or writes it) until it commits, or until it goes.
class LockedDatabase {
public:
    explicit LockedDatabase(const QString& path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_holder), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockedDatabase() { sqlite3_close(m_holder); }
    LockedDatabase(const LockedDatabase&) = delete;
    LockedDatabase& operator=(const LockedDatabase&) = delete;

    // Runs `statements` in the held transaction, then commits.
    void commit(const std::string& statements)
    {
        EXPECT_EQ(sqlite3_exec(m_holder, (statements + "COMMIT").c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_holder);
    }

private:
    sqlite3* m_holder = nullptr;
};

// A search while another program holds the database: it fails with the lock as its cause,
// and answers how long it took in milliseconds.
qint64 timedSearchWhileLocked(UserManager& manager)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(manager.searchUsers("K", "", GanderType::All, 0, 0, 0).has_value());
    const qint64 elapsed = timer.elapsed();
    EXPECT_EQ(manager.failureReason().toStdString(), "database is locked");
    return elapsed;
}

// Another program holds the database locked while the store starts, on a first start (a new,
// empty database: the table cannot be made then) and on a later one. The start waits once,
// and so does an operation while that lock still holds, like one on a store whose table was
// checked before a lock came (timed in this run); once the lock is gone the table is made at
// the store's next use, and what that program left in the file meanwhile is checked as at
// start-up: a foreign table is refused and left byte for byte.
TEST_F(UserManagerTest, ATableALockKeptFromBeingMadeIsMadeAtTheNextUse)
{
    const QString checkedPath = product() + "/checked.db";
    UserManager checked(checkedPath);
    checked.createTable();
    ASSERT_TRUE(checked.getAllUsers().has_value());
    qint64 oneWaitMs = 0;
    {
        LockedDatabase lock(checkedPath);
        oneWaitMs = timedSearchWhileLocked(checked);
    }

    struct Case {
        const char* what;
        bool tableBefore;
        const char* madeWhileLocked;
        bool usable;
        const char* printedAtNextUse;
    };
    const Case cases[] = {
        {"a first start, nothing made meanwhile", false, "", true, "Created User Table!!\nInserted UserInfo!!\n"},
        {"a first start, a foreign table made meanwhile", false, "CREATE TABLE USERINFO (x TEXT, y INTEGER);", false,
         ""},
        {"a later start", true, "", true, "Inserted UserInfo!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_path);
        ASSERT_TRUE(writeFile(m_path, QByteArray()));
        if (c.tableBefore)
            UserManager(m_path).createTable();
        auto holder = std::make_unique<LockedDatabase>(m_path);
        m_console.clear();
        UserManager manager(m_path);
        QElapsedTimer start;
        start.start();
        manager.createTable();
        const qint64 startMs = start.elapsed();
        EXPECT_LE(startMs, oneWaitMs * 3 / 2) << "one busy wait took " << oneWaitMs << " ms";
        EXPECT_EQ(m_console.text(), "database is locked\n");

        m_console.clear();
        const qint64 lockedMs = timedSearchWhileLocked(manager);
        EXPECT_LE(lockedMs, oneWaitMs * 3 / 2) << "one busy wait took " << oneWaitMs << " ms";
        EXPECT_EQ(m_console.text(), "database is locked\n");
        holder->commit(c.madeWhileLocked);
        holder.reset();
        const QByteArray left = readFile(m_path);

        m_console.clear();
        if (c.usable) {
            EXPECT_EQ(manager.insertUser(person("A1", "Ahn")), 1);
            EXPECT_EQ(names(manager.getAllUsers()), QStringList{"Ahn"});
            EXPECT_EQ(m_console.text(), c.printedAtNextUse);
        } else {
            EXPECT_EQ(manager.insertUser(person("A1", "Ahn")), -1);
            EXPECT_FALSE(manager.getAllUsers().has_value());
            EXPECT_EQ(manager.failureReason().toStdString(), "table USERINFO has no column named NO");
            EXPECT_TRUE(readFile(m_path) == left) << "the foreign table's file was changed";
        }
    }
}

TEST_F(UserManagerTest, ATableWithColumnsOfItsOwnOrOtherSpellingsOfTheTypesIsUsed)
{
    // The first program's table (no AUTOINCREMENT), types spelled otherwise, a name in
    // other letter case and a column of the file's own, which keeps its value.
    makeDatabase(m_path, R"(CREATE TABLE USERINFO ("NO" INTEGER PRIMARY KEY NOT NULL, "ID" VARCHAR(40) NOT NULL,
                            "Name" NVARCHAR(80) NOT NULL, "Gender" TINYINT NOT NULL, "Birth_Year" BIGINT NOT NULL,
                            "Birth_Month" INT NOT NULL, "Birth_Day" INT NOT NULL, "savetime" TEXT, "Note" TEXT);
                            INSERT INTO USERINFO VALUES (1, '007', 'Ahn', 1, 1970, 1, 2, NULL, 'kept');)");
    auto manager = open();
    EXPECT_EQ(m_console.text(), "table \"USERINFO\" already exists\n");
    const UserList all = manager->getAllUsers().value();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->strID, "007");
    EXPECT_EQ(manager->insertUser(person("B2", "Baek")), 2);
    UserInfo renamed = *all[0];
    renamed.strName = "Ahn Minho";
    EXPECT_TRUE(manager->updateUser(renamed));
    EXPECT_TRUE(manager->updateSaveTime(1, QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC)));
    EXPECT_EQ(names(manager->searchUsersInRange({})), QStringList{"Ahn Minho"});
    EXPECT_TRUE(manager->failureReason().isEmpty());
    manager.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Note FROM USERINFO ORDER BY NO", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "kept");
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(statement, 0), SQLITE_NULL);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Beside measurement files no people table is made: not at the start, once a program that
// held the database while the start looked at it has let go, nor at a later use. The operation
// fails with the file, the folder and what to do in the program's language, and the file keeps
// its zero bytes. Once the measurements are moved away the next use makes the table.
TEST_F(UserManagerTest, NoTableIsMadeBesideMeasurementFiles)
{
    struct Case {
        const char* what;
        bool heldAtStart;
    };
    const Case cases[] = {
        {"the start made nothing: another program held the database", true},
        {"the start found the way free", false},
    };
    const QString data = dataFolderLocation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_NO_FATAL_FAILURE(storeMeasurementsOf({1, 2}));
        QFile::remove(m_path);
        ASSERT_TRUE(writeFile(m_path, QByteArray()));
        auto holder = c.heldAtStart ? std::make_unique<LockedDatabase>(m_path) : nullptr;
        UserManager manager(m_path);
        manager.createTable();
        EXPECT_EQ(manager.measurementsKeepingTheTableOut().has_value(), !c.heldAtStart);
        holder.reset();

        m_console.clear();
        const QString refusal =
            localizedFormat(QLatin1String(kPeopleTableNotMadeBesideMeasurementsKey), {m_path, data, 4, 2});
        EXPECT_EQ(manager.insertUser(person("A1", "Ahn")), -1);
        EXPECT_EQ(manager.failureReason(), refusal);
        EXPECT_FALSE(manager.failureIsDamagedFile());
        EXPECT_FALSE(manager.getAllUsers().has_value());
        EXPECT_EQ(manager.failureReason(), refusal);
        ASSERT_TRUE(manager.measurementsKeepingTheTableOut().has_value());
        EXPECT_EQ(manager.measurementsKeepingTheTableOut()->files, 4);
        EXPECT_EQ(m_console.text(), "");
        EXPECT_EQ(QFileInfo(m_path).size(), 0);
        EXPECT_EQ(QDir(product()).entryList({"tessarin.db*"}, QDir::AllEntries | QDir::Hidden), QStringList{"tessarin.db"});

        ASSERT_TRUE(QDir(data).removeRecursively());
        EXPECT_EQ(manager.insertUser(person("A1", "Ahn")), 1);
        EXPECT_EQ(m_console.text(), "Created User Table!!\nInserted UserInfo!!\n");
        EXPECT_FALSE(manager.measurementsKeepingTheTableOut().has_value());
    }
}

// A link where the database belongs is followed to the database it leads to; one that leads
// nowhere opens nothing, and no file is made where it leads, at the store's opening or at any
// operation.
TEST_F(UserManagerTest, ALinkLeadsToItsDatabaseAndNoFileIsEverMadeThroughIt)
{
    const QString elsewhere = documents() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/people.db";
    ASSERT_TRUE(QFile::link(target, m_path));
    {
        UserManager manager(m_path);
        EXPECT_FALSE(manager.isOpen());
        manager.createTable();
        EXPECT_EQ(manager.insertUser(person("A1", "Ahn")), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());

    {
        UserManager made(target);
        made.createTable();
        ASSERT_EQ(made.insertUser(person("A1", "Ahn")), 1);
    }
    auto linked = open();
    EXPECT_EQ(linked->insertUser(person("B2", "Bae")), 2);
    EXPECT_EQ(names(UserManager(target).getAllUsers()), (QStringList{"Ahn", "Bae"}));
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
}

TEST(UserInfoTest, BirthDateAndAge)
{
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
    FixedClock clock(now);
    const struct {
        std::int64_t year, month, day;
        QDate expected;
    } dates[] = {
        {1980, 2, 29, QDate(1980, 2, 29)},
        {1981, 2, 29, now.date()},
        {1990, 4, 31, now.date()},
        {-1, -1, -1, now.date()},
        {0, 1, 1, now.date()},
        {10000, 1, 1, now.date()},
        {2000, 13, 1, now.date()},
    };
    for (const auto& d : dates) {
        UserInfo user;
        user.yearBirth = d.year;
        user.monthBirth = d.month;
        user.dayBirth = d.day;
        EXPECT_EQ(user.birthDate(), d.expected) << d.year << "-" << d.month << "-" << d.day;
    }
    UserInfo user;
    EXPECT_EQ(user.age(), 2026);   // unset birth year: current year plus one
    user.yearBirth = 2025;
    EXPECT_EQ(user.age(), 0);
    user.yearBirth = 2030;
    EXPECT_EQ(user.age(), -5);
}

TEST(SaveTimeTest, StoredAsUtcTextInTimeOrder)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(9, 10, 7, 450));
    const QString text = UserManager::saveTimeText(local);
    EXPECT_EQ(text, local.toUTC().toString("yyyy-MM-ddTHH:mm:ss"));
    EXPECT_EQ(UserManager::saveTimeFromText(text), local.addMSecs(-450));
    EXPECT_LT(UserManager::saveTimeText(local), UserManager::saveTimeText(local.addSecs(1)));
    EXPECT_EQ(UserManager::saveTimeFromText("2024-13-01T00:00:00"), std::nullopt);
    EXPECT_EQ(UserManager::saveTimeFromText(""), std::nullopt);
}

// A birth date is a calendar day: the days these zones skipped (Kiritimati moved to UTC+14
// at the end of 1994, Samoa crossed the date line at the end of 2011) have no start, and are
// birthdays all the same, written the same way in every zone.
TEST(UserInfoTest, ABirthDayTheZoneSkippedIsStillThatDay)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
    const struct {
        const char* zone;
        int year, month, day;
        const char* korean;
        const char* english;
        const char* german;
    } cases[] = {
        {"Pacific/Kiritimati", 1994, 12, 31, "1994-12-31", "Dec-31-1994", "31-Dez.-1994"},
        {"Pacific/Apia", 2011, 12, 30, "2011-12-30", "Dec-30-2011", "30-Dez.-2011"},
        {"Europe/Berlin", 1994, 12, 31, "1994-12-31", "Dec-31-1994", "31-Dez.-1994"},
        {"Asia/Seoul", 2024, 3, 31, "2024-03-31", "Mar-31-2024", "31-März-2024"},
    };
    for (const auto& c : cases) {
        testing::TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        UserInfo user;
        user.yearBirth = c.year;
        user.monthBirth = c.month;
        user.dayBirth = c.day;
        EXPECT_EQ(user.birthDate(), QDate(c.year, c.month, c.day)) << c.zone;
        EXPECT_EQ(resultDayText(user.birthDate(), LanguageType::KOREAN), QLatin1String(c.korean)) << c.zone;
        EXPECT_EQ(resultDayText(user.birthDate(), LanguageType::ENGLISH), QLatin1String(c.english)) << c.zone;
        EXPECT_EQ(resultDayText(user.birthDate(), LanguageType::GERMANY), QString::fromUtf8(c.german)) << c.zone;
    }
}

// The stored UTC text is read as UTC: times whose UTC clock reading falls into the local spring
// gap (an ordinary evening in Los Angeles, a morning in Berlin), and both showings of the
// repeated autumn hour, read back to the second from the store.
TEST_F(UserManagerTest, EveryStoredMeasurementTimeReadsBackToTheSecondInItsZone)
{
    const auto utc = [](int month, int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute, second), Qt::UTC);
    };
    const struct {
        const char* zone;
        const char* what;
        QDateTime time;
        const char* stored;
    } cases[] = {
        {"America/Los_Angeles", "18:00 PST", utc(3, 10, 2, 0), "2024-03-10T02:00:00"},
        {"America/Los_Angeles", "18:30 PST", utc(3, 10, 2, 30, 17), "2024-03-10T02:30:17"},
        {"America/Los_Angeles", "18:59 PST", utc(3, 10, 2, 59, 59), "2024-03-10T02:59:59"},
        {"Europe/Berlin", "04:30 CEST", utc(3, 31, 2, 30), "2024-03-31T02:30:00"},
        {"Europe/Berlin", "02:30 CEST", utc(10, 27, 0, 30), "2024-10-27T00:30:00"},
        {"Europe/Berlin", "02:30 CET", utc(10, 27, 1, 30), "2024-10-27T01:30:00"},
        {"Asia/Seoul", "09:00 KST", utc(3, 10, 0, 0), "2024-03-10T00:00:00"},
    };
    auto manager = open();
    for (const auto& c : cases) {
        testing::TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const QString id = QString::fromLatin1(c.zone) + QLatin1Char(' ') + QLatin1String(c.what);
        const QDateTime measured = c.time.toLocalTime();
        const std::int64_t number = manager->insertUser(person(id, "Measured"));
        ASSERT_TRUE(manager->updateSaveTime(number, measured));
        EXPECT_EQ(UserManager::saveTimeText(measured), QLatin1String(c.stored)) << id.toStdString();
        const std::shared_ptr<UserInfo> found = manager->findUserByID(id).user;
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->measureTime.has_value()) << id.toStdString() << ": the stored time read back as none";
        EXPECT_EQ(found->measureTime->toMSecsSinceEpoch(), c.time.toMSecsSinceEpoch()) << id.toStdString();
        EXPECT_EQ(found->measureTime->timeSpec(), Qt::LocalTime);
        EXPECT_EQ(UserManager::saveTimeText(*found->measureTime), QLatin1String(c.stored)) << id.toStdString();
    }
}

} // namespace
} // namespace tessarin
