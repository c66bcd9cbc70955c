// The stores where the file system says no: a read-only folder, an unreadable file, files
// that cannot be removed. Root is not refused any of these, so as root the cases skip here
// and the test command runs them again as an unprivileged user (FilePermissionsAsAnotherUser,
// tests/Model/run-as-unprivileged.sh); they are checked on every run either way.
#include "AccountName.h"
#include "Console.h"
#include "DataFolder.h"
#include "DataFolderAccess.h"
#include "InstanceLock.h"
#include "ModelTestCase.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "SettingsArchive.h"
#include "UserInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tessarin {
namespace {

constexpr QFileDevice::Permissions kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

class FilePermissionTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        if (::geteuid() == 0)
            GTEST_SKIP() << "root is refused nothing; as root, the test command runs these as another user";
        ConsoleCapture quiet;
        data = dataFolderPath();
    }

    // Read-only while the guard lives, so that the test's own clean-up can remove it again.
    static auto readOnly(const QString& folder)
    {
        EXPECT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder));
        return qScopeGuard([folder] { QFile::setPermissions(folder, kOwnFolder); });
    }

    static UserInfo person(std::int64_t number)
    {
        UserInfo user;
        user.userNO = number;
        user.genderType = GanderType::Female;
        return user;
    }

    QString data;
    PPGResultManager& store = PPGResultManager::shared();
};

TEST_F(FilePermissionTest, AnUnreadableSampleFileGivesNothing)
{
    ASSERT_TRUE(writeFile(data + "/locked.ptg", QByteArray(16, 1)));
    ASSERT_TRUE(QFile::setPermissions(data + "/locked.ptg", QFileDevice::Permissions()));
    ConsoleCapture console;
    EXPECT_FALSE(store.loadSamples("locked.ptg", MeasureMode::APGMode).has_value());
    EXPECT_EQ(console.text().find("fileload OK"), std::string::npos);
    // The file's errorString, in Qt's words for the error as QFile gives them.
    EXPECT_NE(console.text().find(qt_error_string(EACCES).toStdString()), std::string::npos) << console.text();
}

TEST_F(FilePermissionTest, DeletionGoesOnPastFilesThatCannotBeRemoved)
{
    ASSERT_TRUE(writeFile(data + "/a22500b12c20240305d0910e1f.ptg", "x"));
    ASSERT_TRUE(writeFile(data + "/a22500b12c20240305d0910e1f.int", "x"));
    // A sticky folder of someone else is not available to a test; a read-only data folder
    // makes every removal fail, and each one must be tried and reported.
    ConsoleCapture console;
    {
        const auto guard = readOnly(data);
        EXPECT_FALSE(store.deleteUserFiles(person(12)));
    }
    const std::string& text = console.text();
    std::size_t failures = 0;
    const std::string denied = std::strerror(EACCES);
    for (auto at = text.find(denied); at != std::string::npos; at = text.find(denied, at + 1))
        ++failures;
    EXPECT_EQ(failures, 2u) << text;
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FilePermissionTest, NothingIsSavedIntoAReadOnlyFolderAndNothingIsLeftThere)
{
    ConsoleCapture console;
    PPGResultInfo info(QStringLiteral("a22500b7c20240305d0910e2f.ptg"));
    ASSERT_TRUE(info.saveComment("kept"));
    const QString settings = setupFilePath();
    ASSERT_TRUE(writeSettingsArchive(SetInfo::archiveDefaults(), settings));
    const QByteArray settingsBefore = readFile(settings);
    {
        const auto dataGuard = readOnly(data);
        const auto productGuard = readOnly(product());
        QString error;
        console.clear();
        EXPECT_FALSE(info.saveComment("lost?", &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EACCES)));
        EXPECT_NE(console.text().find(std::strerror(EACCES)), std::string::npos) << console.text();

        console.clear();
        const std::vector<std::int32_t> samples(10, 1);
        EXPECT_FALSE(store.saveRecording(person(7), {samples, samples, 10, Clock::now()}).isWhole());
        EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos) << console.text();

        SetInfo changed = SetInfo::archiveDefaults();
        changed.user_name = "changed";
        EXPECT_FALSE(writeSettingsArchive(changed, settings));
    }
    EXPECT_EQ(info.loadComment(), "kept");
    EXPECT_EQ(readFile(settings), settingsBefore);
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{"a22500b7c20240305d0910e2f.ini"});
}

// Unreadable, a lock file names nobody: the kernel's list of locks tells whether a copy
// holds it. A copy that ended leaves it to be taken over; a live one keeps it, and is named.
TEST_F(FilePermissionTest, AnUnreadableLockIsTakenOverUnlessALiveCopyHoldsIt)
{
    const QString path = instanceLockPath();
    {
        InstanceLock live(path);
        ASSERT_EQ(live.acquire(), InstanceLock::Outcome::Held);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        InstanceLock second(path);
        EXPECT_EQ(second.acquire(), InstanceLock::Outcome::HeldByAnother);
        EXPECT_EQ(second.holderProcess(), QCoreApplication::applicationPid());
    }
    ASSERT_TRUE(writeFile(path, "2147483646\n"));
    {
        QFile dated(path);
        ASSERT_TRUE(dated.open(QIODevice::Append));
        ASSERT_TRUE(dated.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    InstanceLock next(path);
    EXPECT_EQ(next.acquire(), InstanceLock::Outcome::Held);
    EXPECT_TRUE(readFile(path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

// A leftover that cannot be removed keeps the start out, with the reason: never "held by
// another", since no copy runs.
TEST_F(FilePermissionTest, ALockThatCannotBeRemovedIsRefusedWithItsOwner)
{
    const QString path = instanceLockPath();
    ASSERT_TRUE(writeFile(path, "2147483646\n"));
    const auto guard = readOnly(product());
    InstanceLock lock(path);
    EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::Refused);
    EXPECT_EQ(lock.problem().reason, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(lock.problem().owner, thisAccountName());
    EXPECT_EQ(lock.problem().cause, RefusalCause::Other);   // this account's own folder, told as such
    EXPECT_EQ(readFile(path), "2147483646\n");
}

// A data folder that this account cannot write is found before anything is made: the folder
// that is in the way is named, whichever it is.
TEST_F(FilePermissionTest, ADataFolderThisAccountCannotWriteIsNamed)
{
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    {
        const auto guard = readOnly(data);
        const auto problem = dataFolderProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->path, dataFolderLocation());
        EXPECT_EQ(problem->owner, thisAccountName());
        EXPECT_EQ(problem->reason, denied);
        EXPECT_EQ(problem->cause, RefusalCause::Other);   // nothing to give back: its own folder
    }
    {
        const auto guard = readOnly(product());
        const auto problem = dataFolderProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->path, productFolderLocation());
    }
    // Missing, the product folder would be made in Documents.
    ASSERT_TRUE(QDir(product()).removeRecursively());
    {
        const auto guard = readOnly(documentsFolderPath());
        const auto problem = dataFolderProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->path, documentsFolderPath());
        EXPECT_FALSE(problem->notAFolder);
    }
    EXPECT_FALSE(QFileInfo::exists(product()));
    EXPECT_EQ(dataFolderProblem(), std::nullopt);
}

} // namespace
} // namespace tessarin
