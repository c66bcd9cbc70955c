// What the operator is told when the start cannot go on, and that nothing is touched then: a
// folder standing at the lock's name, a file standing where the data folder belongs, a
// read-only mount, a mark only the administrator can lift; and that the real program ends
// at a refused data folder before it tries its lock. (The running copy's alert is in
// OneCopyTest; another account's files in AnotherAccountTest.)
#include "DataFolder.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "PrivateMount.h"
#include "ShellTestCase.h"
#include "StartupWork.h"
#include "SystemError.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "VncKeyboard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <linux/fs.h>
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
            UserInfo person;
            person.strID = QStringLiteral("C%1").arg(i);
            person.strName = QStringLiteral("Kim %1").arg(i).repeated(8);
            person.genderType = GanderType::Female;
            person.yearBirth = 1970;
            person.monthBirth = person.dayBirth = 1;
            ASSERT_GT(store.insertUser(person), 0);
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
            EXPECT_EQ(alerts.shown().back().informativeText,
                      localizedFormat(QLatin1String(kPeopleDatabaseDamagedKey),
                                      {QDir::toNativeSeparators(databasePath()), store.failureReason(),
                                       QDir::toNativeSeparators(dataFolderLocation())}));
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

// The keys above are chosen at run time, so the string-table test cannot see them.
TEST_F(StartRefusalTest, EveryStartUpAlertHasATextInEveryLanguage)
{
    for (const char* key : {kAlreadyRunningKey, kAlreadyRunningAsKey, kLockOfAnotherAccountKey, kLockCannotBeRemovedKey,
                            kLockMarkedAgainstChangesKey, kDataFolderNotWritableKey,
                            kDataFolderNotWritableForThisAccountKey, kDataFolderOnReadOnlyFileSystemKey,
                            kDataFolderMarkedAgainstChangesKey, kDataFolderNotAFolderKey, kPeopleDatabaseDamagedKey}) {
        for (const QString& language : Localize::availableLanguages(true)) {
            useLanguage(language);
            EXPECT_NE(localized(QLatin1String(key)), QLatin1String(key)) << key << " in " << language.toStdString();
        }
    }
}

} // namespace
} // namespace tessarin
