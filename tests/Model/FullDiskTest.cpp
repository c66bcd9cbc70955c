// Saves onto a full file system: a tmpfs of 256 KiB mounted over the product folder, in a
// mount namespace of the test's own. Every store gives the system's reason ("No space left
// on device"), leaves no temporary file behind and keeps what was stored before. Mounting
// needs root; elsewhere the test skips and says so.
#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "SettingsArchive.h"
#include "StderrCapture.h"
#include "UserInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tessarin {
namespace {

using testing::StderrCapture;

class FullDiskTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        ASSERT_TRUE(QDir().mkpath(product()));
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root: the full-disk case is not checked on this run";
        // A namespace of this thread's own: the mount is gone when the test ends, whatever happens.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no private mount namespace here (" << std::strerror(errno) << "): the full-disk case is not checked";
        if (::mount("tessarin-full", QFile::encodeName(product()).constData(), "tmpfs", 0, "size=256k,mode=0700") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "): the full-disk case is not checked";
        m_mounted = true;
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(product()).constData(), MNT_DETACH);
        ModelTestCase::TearDown();
    }

    static QStringList temporaryFiles()
    {
        QStringList found;
        for (const QString& folder : {product(), product() + "/Data"})
            found << QDir(folder).entryList({".tmp-*"}, QDir::Files | QDir::Hidden);
        return found;
    }

    // Writes until the file system refuses.
    static void fillTheDisk()
    {
        QFile filler(product() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        for (int i = 0; i < 1000 && filler.write(block) == block.size(); ++i) {
        }
    }

    bool m_mounted = false;
};

TEST_F(FullDiskTest, EverySaveSaysNoSpaceLeftAndKeepsWhatWasThere)
{
    const std::string noSpace = std::strerror(ENOSPC);   // in the session's language
    ConsoleCapture console;
    PPGResultInfo info(QStringLiteral("a22500b7c20240305d0910e2f.ptg"));
    ASSERT_TRUE(info.saveComment("kept"));
    ASSERT_TRUE(writeSettingsArchive(SetInfo::archiveDefaults(), setupFilePath()));
    const QByteArray settingsBefore = readFile(setupFilePath());

    UserInfo person;
    person.userNO = 7;
    person.genderType = GanderType::Female;
    {
        // 600 KB of pulse samples on a 256 KiB disk.
        StderrCapture errors;
        const std::vector<std::int32_t> samples(150000, 1);
        EXPECT_FALSE(PPGResultManager::shared().saveRecording(person, {samples, samples, 150000, Clock::now()}).isWhole());
        EXPECT_NE(errors.text().find(": " + noSpace + "\n"), std::string::npos) << errors.text();
        EXPECT_NE(console.text().find("File Saved Error\n"), std::string::npos);
    }
    EXPECT_TRUE(PPGResultManager::shared().loadResultList(person, "ptg").empty());

    fillTheDisk();
    QString error;
    EXPECT_FALSE(info.saveComment(QString(20000, QLatin1Char('n')), &error));
    EXPECT_EQ(error, QString::fromStdString(noSpace));
    {
        StderrCapture errors;
        SetInfo changed = SetInfo::archiveDefaults();
        changed.user_name = "changed";
        EXPECT_FALSE(writeSettingsArchive(changed, setupFilePath()));
        EXPECT_NE(errors.text().find(noSpace), std::string::npos) << errors.text();
    }

    EXPECT_EQ(temporaryFiles(), QStringList{});
    EXPECT_EQ(info.loadComment(), "kept");
    EXPECT_EQ(readFile(setupFilePath()), settingsBefore);
}

} // namespace
} // namespace tessarin
