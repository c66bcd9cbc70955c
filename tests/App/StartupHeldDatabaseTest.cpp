// The start while another program holds the people database: the window comes after one
// busy wait, and the people table is made once that program lets go.
#include "Application.h"
#include "Console.h"
#include "MainWindowController.h"
#include "ShellTestCase.h"
#include "SleptTime.h"
#include "SqlDatabase.h"
#include "StoreWorkerProcess.h"

#include <QElapsedTimer>
#include <QFile>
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

} // namespace
} // namespace tessarin
