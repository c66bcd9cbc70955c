// Other people's health data readable by the operator's account only: the data folder and
// its folders 0700 and every file the system writes there 0600, whatever the umask; a data
// folder that was open to others narrowed at start-up; a mode that cannot be set told on the
// console without stopping anything.
#include "Application.h"
#include "AtomicFile.h"
#include "Console.h"
#include "InstanceLock.h"
#include "MainTabViewController.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "SettingsArchive.h"
#include "ShellTestCase.h"
#include "StartupWork.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

// lstat reads a link itself rather than its target. The 07777 mask keeps the permission, setuid,
// setgid and sticky bits and drops the file type. A path that cannot be read gives mode_t(-1).
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(-1);
}

std::string octal(mode_t mode)
{
    // The number is written in base 8 and padded to four digits, so 0700 gives "0700" and 022
    // gives "0022". mode_t(-1) gives a long string that matches no expected mode.
    return QString::number(mode, 8).rightJustified(4, QLatin1Char('0')).toStdString();
}

class PrivateDataTest : public testing::ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        // The stores and their files are forgotten, so each test starts with no product folder.
        forgetStoresAndTheirFiles();
    }

    // As main() starts.
    void start()
    {
        ASSERT_TRUE(checkDataFolderAccess());
        // The lock is kept as a member so that it stays held for the whole test, as it would be
        // for a running program.
        lock = std::make_unique<InstanceLock>(instanceLockPath());
        ASSERT_EQ(claimDataFolder(*lock), StartDecision::GoOn);
        people = std::make_unique<UserManager>(databasePath());
        state = std::make_unique<DataContainerSingleton>();
        application = std::make_unique<Application>(services());
    }

    void TearDown() override
    {
        // The application goes before the lock, so the data folder is never left unlocked while
        // the application still exists.
        application.reset();
        lock.reset();
        ShellTestCase::TearDown();
    }

    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<Application> application;
};

class PrivateDataUnderUmask : public PrivateDataTest, public ::testing::WithParamInterface<mode_t> {
protected:
    void SetUp() override
    {
        PrivateDataTest::SetUp();
        // The previous umask is kept so that TearDown can restore it for the tests that follow.
        m_previousUmask = ::umask(GetParam());
    }
    void TearDown() override
    {
        ::umask(m_previousUmask);
        PrivateDataTest::TearDown();
    }

private:
    mode_t m_previousUmask = 022;
};

TEST_P(PrivateDataUnderUmask, AFirstStartAndOneOfEachSaveAreTheOwnersOnly)
{
    ConsoleCapture quiet;
    start();
    UserInfo person;
    person.strID = "C-1";
    person.strName = "Kim";
    person.genderType = GanderType::Female;
    person.yearBirth = 1980;
    person.monthBirth = 5;
    person.dayBirth = 17;
    // One person, one recording, one note and one settings archive together make every kind of
    // file the system writes.
    person.userNO = people->insertUser(person);
    ASSERT_GT(person.userNO, 0);
    const QDateTime time(QDate(2024, 3, 5), QTime(9, 10));
    const std::vector<std::int32_t> samples(22500, 7);
    ASSERT_TRUE(PPGResultManager::shared().saveRecording(person, {samples, samples, 22500, time}).isWhole());
    const PPGResultList saved = PPGResultManager::shared().loadResultList(person, "ptg");
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved.front()->saveComment("a note"));
    ASSERT_TRUE(saveSettingsArchive(*state->setInfo));

    // The journal of a write under way takes the database's mode.
    sqlite3* other = nullptr;
    // A second connection holds an open write transaction, so the rollback journal exists on disk
    // while its mode is checked. The rollback afterwards leaves the table as it was and removes
    // the journal before the folder walk below.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM USERINFO;", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString journal = databasePath() + "-journal";
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_EQ(octal(modeOf(journal)), "0600");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const QString product = productFolderLocation();
    EXPECT_EQ(octal(modeOf(product)), "0700");
    EXPECT_EQ(octal(modeOf(dataFolderLocation())), "0700");
    QStringList files;
    // The walk goes through every file, hidden and system ones included, in all subfolders, and
    // each file must be 0600.
    for (QDirIterator it(product, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files << QDir(product).relativeFilePath(path);
        EXPECT_EQ(octal(modeOf(path)), "0600") << path.toStdString();
    }
    files.sort();
    // The exact list shows that no journal or temporary file was left behind: only the three
    // measurement files, the settings, the database and the lock remain.
    EXPECT_EQ(files, (QStringList{"Data/a22500b1c20240305d0910e1f.ini", "Data/a22500b1c20240305d0910e1f.int",
                                  "Data/a22500b1c20240305d0910e1f.ptg", "setup", "tessarin.db", "tessarin.lock"}));
    // The Documents folder is the account's own, not the program's: it keeps the usual mode.
    EXPECT_EQ(octal(modeOf(documentsFolderPath())), octal(0777 & ~GetParam()));
}

// The suite runs once under umask 022 and once under 000. The cases are named "umask0022" and
// "umask0000".
INSTANTIATE_TEST_SUITE_P(Umask, PrivateDataUnderUmask, ::testing::Values(mode_t(022), mode_t(000)),
                         [](const auto& info) { return "umask" + octal(info.param); });

TEST_F(PrivateDataTest, AnExistingDataFolderOpenToOthersIsNarrowedOnceAndItsFilesKeptAsTheyAre)
{
    const QString product = productFolderLocation();
    ASSERT_TRUE(QDir().mkpath(product + "/Data"));
    // In Qt's permission flags, 0x7755 is rwx for owner and user and r-x for group and others. The
    // chmod calls below then set the exact modes.
    ASSERT_TRUE(QFile::setPermissions(product, QFileDevice::Permissions(0x7755)));
    {
        QFile old(product + "/Data/a22500b1c20240305d0910e1f.ptg");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(product + "/Data/a22500b1c20240305d0910e1f.ptg").constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(product).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(product + "/Data").constData(), 0755), 0);

    ConsoleCapture console;
    start();
    EXPECT_NE(console.text().find("The folder \"" + product.toStdString()
                                  + "\" was open to other users (mode 0755); it is now 0700, its owner's only.\n"),
              std::string::npos)
        << console.text();
    EXPECT_EQ(octal(modeOf(product)), "0700");
    // Only the product folder is narrowed. Data stays at 0755 and the file stays at 0644, since
    // others can no longer get past the 0700 folder above them.
    EXPECT_EQ(octal(modeOf(product + "/Data")), "0755");   // guarded by the folder above it now
    EXPECT_EQ(octal(modeOf(product + "/Data/a22500b1c20240305d0910e1f.ptg")), "0644");

    // Closed already: the next start says nothing.
    application.reset();
    lock.reset();
    // The capture is cleared so that only the second start's output is searched.
    console.clear();
    start();
    EXPECT_EQ(console.text().find("was open to other users"), std::string::npos) << console.text();
}

TEST_F(PrivateDataTest, AModeThatCannotBeChangedIsToldAndTheStartGoesOn)
{
    const QString product = productFolderLocation();
    ASSERT_TRUE(QDir().mkpath(product));
    ASSERT_EQ(::chmod(QFile::encodeName(product).constData(), 0755), 0);
    // A read-only file system refuses every chmod, root's too: the folder is bind-mounted
    // read-only onto itself, in a mount namespace of this thread's own.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only bind mount needs root: the refused chmod is not checked on this run";
    const QByteArray path = QFile::encodeName(product);
    // A private mount namespace keeps the read-only bind mount from reaching the rest of the
    // system. Any step that fails skips the test instead of failing it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "no read-only bind mount here (" << std::strerror(errno) << "): the refused chmod is not checked";
    // A lazy detach removes the mount when the test ends, even if a check fails.
    const auto unmount = qScopeGuard([&] { ::umount2(path.constData(), MNT_DETACH); });

    ConsoleCapture console;
    InstanceLock readOnly(instanceLockPath());
    EXPECT_EQ(claimDataFolder(readOnly), StartDecision::GoOn);   // no lock can be made; the start goes on
    people = std::make_unique<UserManager>(databasePath());
    state = std::make_unique<DataContainerSingleton>();
    Application started(services());
    EXPECT_NE(console.text().find("Could not set the mode of \"" + product.toStdString()
                                  + "\" to 0700: " + std::strerror(EROFS) + "\n"),
              std::string::npos)
        << console.text();
    // All 8 tabs exist, which shows that the application was fully built despite the refused
    // chmod.
    EXPECT_EQ(started.tabs().count(), 8);
    EXPECT_EQ(octal(modeOf(product)), "0755");
}

} // namespace
} // namespace tessarin
