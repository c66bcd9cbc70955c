// The start while another program holds the people database: the window comes after one
// busy wait, and the people table is made once that program lets go.
#include "Application.h"
#include "Console.h"
#include "MainWindowController.h"
#include "ShellTestCase.h"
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
// program made, still empty). What is timed is what runs before the window shows: the
// composition root, which prepares the stores and builds the screens, and its show(); the
// program's main() adds only its data-folder lock. It may take one busy wait, timed in this
// run as one store operation while the lock holds, and the operator is asked nothing. Once
// the lock is gone the store works, the table made at its next use.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(databasePath());
        ASSERT_TRUE(QFile(databasePath()).open(QIODevice::WriteOnly));
        if (c.tableBefore) {
            ConsoleCapture quiet;
            UserManager(databasePath()).createTable();
        }
        people = std::make_unique<UserManager>(databasePath());
        testing::HeldPeopleDatabase held;
        ASSERT_NO_FATAL_FAILURE(held.hold());

        QElapsedTimer timer;
        timer.start();
        {
            ConsoleCapture quiet;
            EXPECT_FALSE(UserManager(databasePath()).getAllUsers().has_value());
        }
        const qint64 oneWaitMs = timer.elapsed();

        ConsoleCapture console;
        timer.restart();
        Application application(services());
        application.show();
        const qint64 startMs = timer.elapsed();
        EXPECT_TRUE(application.window().isVisible());
        EXPECT_LE(startMs, oneWaitMs * 3 / 2) << "one busy wait took " << oneWaitMs << " ms";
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
