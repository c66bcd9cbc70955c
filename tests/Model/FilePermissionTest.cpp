// The stores where the file system says no: a read-only folder, an unreadable file, files
// that cannot be removed. Root is not refused any of these, so as root the cases skip here
// and the test command runs them again as an unprivileged user (FilePermissionsAsAnotherUser,
// tests/Model/run-as-unprivileged.sh); they are checked on every run either way.
#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "SettingsArchive.h"
#include "UserInfo.h"

#include <QDir>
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
        EXPECT_FALSE(store.saveMeasurement(person(7), std::vector<std::int32_t>(10, 1), 10, "ptg"));
        EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos) << console.text();

        SetInfo changed = SetInfo::archiveDefaults();
        changed.user_name = "changed";
        EXPECT_FALSE(writeSettingsArchive(changed, settings));
    }
    EXPECT_EQ(info.loadComment(), "kept");
    EXPECT_EQ(readFile(settings), settingsBefore);
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{"a22500b7c20240305d0910e2f.ini"});
}

} // namespace
} // namespace tessarin
