// The start while another program holds the people database: the window comes after one
// busy wait, and the people table is made once that program lets go, unless the data folder
// holds measurements.
#include "Application.h"
#include "Console.h"
#include "DataFolder.h"
#include "Localize.h"
#include "MainWindowController.h"
#include "ShellTestCase.h"
#include "SleptTime.h"
#include "SqlDatabase.h"
#include "StartupWork.h"
#include "StoreWorkerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>

namespace tessarin {
namespace {

class StartupHeldDatabaseTest : public testing::ShellTestCase {};

UserInfo someone()
{
    UserInfo person;
    person.strID = QStringLiteral("A1");
    person.strName = QStringLiteral("Ahn");
    person.genderType = GanderType::Female;
    person.yearBirth = 1980;
    person.monthBirth = 5;
    person.dayBirth = 17;
    return person;
}

// A second process holds the database, on a later start and on a first one (a database that
// program made, still empty). What is measured is what runs before the window shows: the
// composition root, which prepares the stores and builds the screens, and its show(); the
// program's main() adds only its data-folder lock. The held database may add one busy wait,
// and the operator is asked nothing. The waits are counted where they happen, as the time the
// main thread sleeps: the same start on the same files without the holder, and one store
// operation while the lock holds, are measured alike in this run. The wall-clock time of the
// rest of the start (seconds in a sanitizer build beside other work, and as many seconds
// apart from one start to the next) is no part of the bound. Once the lock is gone the store
// works, the table made at its next use.
TEST_F(StartupHeldDatabaseTest, TheWindowShowsAfterOneBusyWait)
{
    struct Case {
        const char* what;
        bool tableBefore;
        const char* printedAtNextUse;
    };
    const Case cases[] = {
        {"a later start", true, "Inserted UserInfo!!\n"},
        {"a first start", false, "Created User Table!!\nInserted UserInfo!!\n"},
    };
    const auto prepareDatabase = [this](const Case& c) {
        people.reset();
        QFile::remove(databasePath());
        ASSERT_TRUE(QFile(databasePath()).open(QIODevice::WriteOnly));
        if (c.tableBefore) {
            ConsoleCapture quiet;
            UserManager(databasePath()).createTable();
        }
        people = std::make_unique<UserManager>(databasePath());
    };
    struct Measured {
        long long sleptMs;
        qint64 wallMs;
    };
    const auto measuredStart = [this] {
        QElapsedTimer timer;
        timer.start();
        const testing::SleptTime slept;
        Application application(services());
        application.show();
        const Measured measured {slept.elapsedMs(), timer.elapsed()};
        EXPECT_TRUE(application.window().isVisible());
        return measured;
    };
    ASSERT_TRUE(testing::SleptTime().known()) << "the kernel keeps no scheduler statistics (/proc/thread-self/schedstat)";
    {
        // The first window of the process reads from the disk what every later one finds in memory.
        ConsoleCapture quiet;
        measuredStart();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(prepareDatabase(c));
        Measured free {};
        {
            ConsoleCapture quiet;
            free = measuredStart();
        }

        ASSERT_NO_FATAL_FAILURE(prepareDatabase(c));
        testing::HeldPeopleDatabase held;
        ASSERT_NO_FATAL_FAILURE(held.hold());
        long long oneWaitMs = 0;
        {
            ConsoleCapture quiet;
            const testing::SleptTime slept;
            EXPECT_FALSE(UserManager(databasePath()).getAllUsers().has_value());
            oneWaitMs = slept.elapsedMs();
        }
        // SQLite's busy handler sleeps its timeout away; a wait spent otherwise would not be counted.
        EXPECT_GE(oneWaitMs, sql::SqlDatabase::kBusyTimeoutMilliseconds * 2 / 3);

        ConsoleCapture console;
        const Measured withHolder = measuredStart();
        EXPECT_LE(withHolder.sleptMs - free.sleptMs, oneWaitMs * 3 / 2)
            << "one busy wait slept " << oneWaitMs << " ms; the start slept " << withHolder.sleptMs << " ms with the holder ("
            << withHolder.wallMs << " ms in all), " << free.sleptMs << " ms without (" << free.wallMs << " ms in all)";
        EXPECT_THAT(console.text(), ::testing::HasSubstr("database is locked\n"));
        EXPECT_EQ(alerts.shown().size(), 0u);

        held.release();
        console.clear();
        EXPECT_EQ(people->insertUser(someone()), 1);
        EXPECT_EQ(console.text(), c.printedAtNextUse);
    }
}

// A zero-byte database that a second process holds while the start looks at it, beside person
// 1's measurements: the look cannot read it and the start goes on, as main() does it. Once that
// process has let go, the first registration is refused with the file, the folder and what to
// do, and makes no table: the file keeps its zero bytes. A start that finds the way free by
// the time it makes the table, after a look that could not read the file, is refused there.
TEST_F(StartupHeldDatabaseTest, BesideMeasurementsNoTableIsMadeOnceTheHolderLetsGo)
{
    const auto leaveZeroBytesBesideMeasurements = [this] {
        people.reset();
        QFile::remove(databasePath());
        ASSERT_TRUE(QFile(databasePath()).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(dataFolderLocation()));
        for (const char* name : {"a22500b1c20240305d0910e1f.ptg", "a22500b1c20240305d0910e1f.int"})
            ASSERT_TRUE(QFile(dataFolderLocation() + '/' + name).open(QIODevice::WriteOnly));
        people = std::make_unique<UserManager>(databasePath());
    };
    ASSERT_NO_FATAL_FAILURE(leaveZeroBytesBesideMeasurements());
    {
        testing::HeldPeopleDatabase held;
        ASSERT_NO_FATAL_FAILURE(held.hold());
        ConsoleCapture console;
        ASSERT_TRUE(checkPeopleDatabaseFile());
        ASSERT_TRUE(checkPeopleDatabaseBesideMeasurements()) << "the look read a file another process holds";
        Application application(services());
        EXPECT_TRUE(checkPeopleDatabase(*people));
        EXPECT_EQ(alerts.shown().size(), 0u);

        held.release();
        EXPECT_EQ(people->insertUser(someone()), -1);
        EXPECT_EQ(people->failureReason(),
                  localizedFormat(QLatin1String(kPeopleTableNotMadeBesideMeasurementsKey),
                                  {databasePath(), dataFolderLocation(), 2, 1}));
        EXPECT_THAT(console.text(), ::testing::Not(::testing::HasSubstr("Created User Table!!")));
        EXPECT_EQ(QFileInfo(databasePath()).size(), 0);
    }

    ASSERT_NO_FATAL_FAILURE(leaveZeroBytesBesideMeasurements());
    ConsoleCapture console;
    Application application(services());
    EXPECT_FALSE(checkPeopleDatabase(*people));
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText,
              localizedFormat(QLatin1String(kPeopleDatabaseWithoutPeopleKey), {databasePath(), dataFolderLocation(), 2, 1}));
    EXPECT_THAT(console.text(), ::testing::Not(::testing::HasSubstr("Created User Table!!")));
    EXPECT_EQ(QFileInfo(databasePath()).size(), 0);
}

} // namespace
} // namespace tessarin
