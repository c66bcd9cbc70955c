#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace tessarin {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(AtomicFileTest, WritesAndReplacesLeavingNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/a22500b7c20240305d0910e1f.ptg";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    EXPECT_EQ(contents(path), "first");
    ASSERT_TRUE(writeFileAtomically(path, QByteArray()));
    EXPECT_EQ(contents(path), "");
    ASSERT_TRUE(writeFileAtomically(path, QByteArray(100000, 'x')));
    EXPECT_EQ(contents(path).size(), 100000);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a22500b7c20240305d0910e1f.ptg"});
}

TEST(AtomicFileTest, StoredFilesAreTheOwnersOnlyAndOthersKeepTheUsualMode)
{
    QTemporaryDir folder;
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777;
    };
    for (const mode_t mask : {mode_t(000), mode_t(022), mode_t(077)}) {
        const mode_t previous = ::umask(mask);
        const QString stored = folder.path() + "/setup";
        const QString elsewhere = folder.path() + "/export.xlsx";
        EXPECT_TRUE(writeFileAtomically(stored, "x"));
        EXPECT_TRUE(writeFileAtomically(elsewhere, "x", nullptr, FileAccess::Usual));
        ::umask(previous);
        EXPECT_EQ(modeOf(stored), 0600u) << "umask " << mask;
        EXPECT_EQ(modeOf(elsewhere), 0666u & ~mask) << "umask " << mask;
        // Replacing a file that others could read gives the new one the writer's mode.
        ASSERT_EQ(::chmod(QFile::encodeName(stored).constData(), 0644), 0);
    }
}

TEST(AtomicFileTest, FailureLeavesTheTargetAndSaysWhy)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(writeFileAtomically(folder.path() + "/missing/setup", "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder where the file belongs cannot be replaced by a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir("setup"));
    EXPECT_FALSE(writeFileAtomically(folder.path() + "/setup", "x", &error));
    EXPECT_TRUE(QFileInfo(folder.path() + "/setup").isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// A measurement file never replaces anything that has its name: a file, a link (even one
// that leads nowhere), a folder. Nothing is written then, not even a temporary file.
TEST(AtomicFileTest, ANewFileNeverReplacesWhatHasItsName)
{
    QTemporaryDir folder;
    const QString base = folder.path() + "/";
    QFile file(base + "a10b7c20240305d0910e1f.ptg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("stored") == 6);
    file.close();
    ASSERT_TRUE(QFile::link(base + "nowhere", base + "a10b7c20240305d0910e2f.ptg"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("a10b7c20240305d0910e3f.ptg"));
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const char* taken : {"a10b7c20240305d0910e1f.ptg", "a10b7c20240305d0910e2f.ptg", "a10b7c20240305d0910e3f.ptg"})
        EXPECT_EQ(writeNewFileAtomically(base + taken, "new"), EEXIST) << taken;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(contents(base + "a10b7c20240305d0910e1f.ptg"), "stored");
    EXPECT_EQ(QFileInfo(base + "a10b7c20240305d0910e2f.ptg").symLinkTarget(), base + "nowhere");
    EXPECT_FALSE(QFileInfo::exists(base + "nowhere"));

    EXPECT_EQ(writeNewFileAtomically(base + "a10b7c20240305d0910e4f.ptg", "new"), 0);
    EXPECT_EQ(contents(base + "a10b7c20240305d0910e4f.ptg"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(base + "a10b7c20240305d0910e4f.ptg").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(writeNewFileAtomically(base + "missing/a10b7c20240305d0910e5f.ptg", "new"), ENOENT);

    // A move follows the same rule, and leaves both files as they were when it cannot be made.
    EXPECT_EQ(moveFileWithoutReplacing(base + "a10b7c20240305d0910e4f.ptg", base + "a10b7c20240305d0910e1f.ptg"), EEXIST);
    EXPECT_EQ(contents(base + "a10b7c20240305d0910e4f.ptg"), "new");
    EXPECT_EQ(contents(base + "a10b7c20240305d0910e1f.ptg"), "stored");
    EXPECT_EQ(moveFileWithoutReplacing(base + "a10b7c20240305d0910e4f.ptg", base + "a10b7c20240305d0910e6f.ptg"), 0);
    EXPECT_FALSE(QFileInfo::exists(base + "a10b7c20240305d0910e4f.ptg"));
    EXPECT_EQ(contents(base + "a10b7c20240305d0910e6f.ptg"), "new");
}

// Every temporary name a write tries beside its target is taken (the test fixes the names'
// digits, and one file has the name): a failure of its own, never EEXIST, which would say that
// the target's name is taken. Nothing is written, and the file that has the name stays.
TEST(AtomicFileTest, EveryTemporaryNameTakenIsAFailureOfItsOwn)
{
    QTemporaryDir folder;
    const QString target = folder.path() + "/a10b7c20240305d0910e1f.ptg";
    const QString temporary = folder.path() + "/.tmp-a10b7c20240305d0910e1f.ptg.ABC";
    QFile taken(temporary);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly) && taken.write("another write's") == 15);
    taken.close();
    const auto systemDigits = qScopeGuard([] { useTemporaryNameDigits({}); });
    useTemporaryNameDigits([] { return quint64(0xABC); });

    EXPECT_EQ(writeNewFileAtomically(target, "new"), kNoTemporaryNameLeft);
    QString error;
    EXPECT_FALSE(writeFileAtomically(target, "new", &error));
    EXPECT_EQ(error, QStringLiteral("no temporary name beside the file is free"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{".tmp-a10b7c20240305d0910e1f.ptg.ABC"});
    EXPECT_EQ(contents(temporary), "another write's");

    useTemporaryNameDigits({});
    EXPECT_EQ(writeNewFileAtomically(target, "new"), 0);
    EXPECT_EQ(contents(target), "new");
}

// A removal takes the entry itself (a link, never what it leads to) and never a folder;
// nothing there is nothing to do.
TEST(AtomicFileTest, ARemovalTakesTheEntryItselfAndNeverAFolder)
{
    QTemporaryDir folder;
    const QString base = folder.path() + "/";
    QFile target(base + "target");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    ASSERT_TRUE(QFile::link(base + "target", base + "link"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    EXPECT_EQ(removeFileDurably(base + "link"), 0);
    EXPECT_EQ(removeFileDurably(base + "never-there"), 0);
    EXPECT_EQ(removeFileDurably(base + "folder"), EISDIR);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"folder", "target"}));
}

TEST(AtomicFileTest, TheTemporaryNameCarriesTheTargetAndIsNeverATargetItself)
{
    for (const char* name : {".tmp-a22500b7c20240305d0910e1f.ptg.1F2E", ".tmp-setup.AB", ".tmp-"})
        EXPECT_TRUE(isAtomicTemporaryName(QString::fromLatin1(name))) << name;
    for (const char* name : {"a22500b7c20240305d0910e1f.ptg", "setup", "x.tmp-a", ".tmp", "tmp-a"})
        EXPECT_FALSE(isAtomicTemporaryName(QString::fromLatin1(name))) << name;
}

TEST(AtomicFileTest, OnlyTheWritersOwnLeftoversAreRemoved)
{
    QTemporaryDir folder;
    const QString base = folder.path() + "/";
    for (const char* name : {".tmp-a22500b7c20240305d0910e1f.ptg.1F2E", ".tmp-setup.AB",
                             "a22500b7c20240305d0910e1f.ptg", "x.tmp-a", "outside"}) {
        QFile file(base + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(".tmp-folder"));
    ASSERT_TRUE(QFile::link(base + "outside", base + ".tmp-link"));   // the link's target is not ours
    EXPECT_EQ(removeTemporaryLeftovers(folder.path()), 2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".tmp-folder", ".tmp-link", "a22500b7c20240305d0910e1f.ptg", "outside", "x.tmp-a"}));
    EXPECT_EQ(removeTemporaryLeftovers(base + "missing"), 0);
}

} // namespace
} // namespace tessarin
