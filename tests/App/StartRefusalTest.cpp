// What the operator is told when the start cannot go on, and that nothing is touched then: a
// folder standing at the lock's name, a file standing where the data folder belongs. (The
// running copy's alert is in OneCopyTest; another account's files in AnotherAccountTest.)
#include "DataFolder.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "ShellTestCase.h"
#include "StartupWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace tessarin {
namespace {

class StartRefusalTest : public testing::ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        forgetStoresAndTheirFiles();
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
    {
        QFile file(product);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file of the operator's");
    }
    EXPECT_FALSE(checkDataFolderAccess());
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText,
              localizedFormat(QStringLiteral("IDS_DATA_FOLDER_NOT_A_FOLDER"), {product}));
    EXPECT_EQ(QDir(documentsFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tessarin"});
    QFile file(product);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a file of the operator's");
}

} // namespace
} // namespace tessarin
