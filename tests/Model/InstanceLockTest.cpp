// The data folder's lock against what a start may find in tessarin.lock: nothing, the file of
// a copy that ended (empty, odd, naming a process that is gone), a copy that is just starting
// (its file made, not yet locked), a live copy however old or odd its file, and what is no
// lock file at all (a pipe, a socket, a link, a folder). The cases where the file system says
// no (an unreadable lock, one that cannot be removed) are in FilePermissionTest.
#include "Console.h"
#include "DataFolder.h"
#include "InstanceLock.h"
#include "ModelTestCase.h"
#include "StoreWorkerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QProcess>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <ostream>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessarin {

void PrintTo(InstanceLock::Outcome outcome, std::ostream* out)
{
    constexpr const char* kNames[] = {"Held", "HeldByAnother", "Refused", "Failed"};
    *out << kNames[static_cast<int>(outcome)];
}

namespace {

class InstanceLockTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        ConsoleCapture quiet;   // the folder's "successfully created" line
        m_path = instanceLockPath();
    }

    // A lock file as a start finds it, last modified `ageMs` before now (negative: later).
    void leaveLockFile(const QByteArray& bytes, qint64 ageMs) const
    {
        ASSERT_TRUE(writeFile(m_path, bytes));
        dateLockFile(ageMs);
    }

    void dateLockFile(qint64 ageMs) const
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ageMs), QFileDevice::FileModificationTime));
    }

    static mode_t modeOf(const QString& path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    static QByteArray ownProcessLine() { return QByteArray::number(QCoreApplication::applicationPid()) + '\n'; }

    QString m_path;
};

// A copy that ended, however it ended, holds no flock() any more: its file is taken over
// whatever it says. An empty one is taken only once it is a second old, since it may be that
// of a copy making it just now (the race itself: ACopyMakingItsLockJustNowKeepsIt).
TEST_F(InstanceLockTest, ALockNobodyHoldsIsTakenOverWhateverItSays)
{
    constexpr qint64 kHour = 3600 * 1000;
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 ageMs;
    };
    const Case cases[] = {
        {"an empty lock just made", "", 0},
        {"an empty lock half a second old", "", 500},
        {"an empty lock two seconds old", "", 2000},
        {"an empty lock a power cut left a day ago", "", 24 * kHour},
        {"an empty lock dated ahead of a clock set back", "", -kHour},
        {"a lock of bytes that are no process number", QByteArray(40, '\0'), kHour},
        {"a lock naming a process of this machine that is gone, just made",
         "2147483646\ntessarin\n" + QSysInfo::machineHostName().toUtf8() + '\n', 0},
        {"a lock naming a process that runs but holds nothing (its number given again)",
         QByteArray::number(qint64(::getppid())) + "\ntessarin\n", kHour},
        {"a lock of a megabyte without a line break", QByteArray(1 << 20, '7'), kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaveLockFile(c.bytes, c.ageMs);
        InstanceLock lock(m_path);
        EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::Held);
        EXPECT_TRUE(lock.isHeld());
        EXPECT_TRUE(readFile(m_path).startsWith(ownProcessLine())) << readFile(m_path).left(80).toStdString();
        EXPECT_EQ(modeOf(m_path), 0600u);
    }
}

// A start that comes between another copy's making of its file and its flock() waits for it
// instead of taking the empty file.
TEST_F(InstanceLockTest, ACopyMakingItsLockJustNowKeepsIt)
{
    const QByteArray name = QFile::encodeName(m_path);
    const int starting = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(starting, 0) << std::strerror(errno);
    std::thread lockItLater([starting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The start's look holds the file for a moment while it judges it, as it would a
        // real copy's: that copy tries again, and so does this one, for a bounded while.
        int locked = -1;
        int error = 0;
        for (int tries = 0; tries < 200; ++tries) {
            locked = ::flock(starting, LOCK_EX | LOCK_NB);
            error = errno;
            if (locked == 0 || error != EWOULDBLOCK)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(locked, 0) << "the starting copy could not lock its file: " << std::strerror(error);
        const QByteArray line = ownProcessLine();
        EXPECT_EQ(::write(starting, line.constData(), std::size_t(line.size())), line.size());
    });
    InstanceLock lock(m_path);
    const InstanceLock::Outcome outcome = lock.acquire();
    lockItLater.join();
    EXPECT_EQ(outcome, InstanceLock::Outcome::HeldByAnother);
    EXPECT_EQ(lock.holderProcess(), QCoreApplication::applicationPid());
    EXPECT_EQ(readFile(m_path), ownProcessLine()) << "the starting copy's file was replaced";
    ::close(starting);
}

// Another process that holds the lock keeps it, however long ago its file was written and
// even when its file reads empty (a copy stopped between making its file and writing it).
TEST_F(InstanceLockTest, ALiveHolderKeepsTheLockWhateverItsFileSays)
{
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(testing::startStoreWorker(holder, {QStringLiteral("hold-lock")}, "held\n"));

    InstanceLock lock(m_path);
    dateLockFile(24 * 3600 * 1000);
    EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::HeldByAnother);
    EXPECT_EQ(lock.holderProcess(), holder.processId());

    // Emptied, its file no longer names the holder: the kernel's list of locks does.
    ASSERT_TRUE(writeFile(m_path, QByteArray()));
    dateLockFile(24 * 3600 * 1000);
    EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::HeldByAnother);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(lock.holderProcess(), holder.processId());
    EXPECT_TRUE(QFile::exists(m_path)) << "the live holder's lock file was removed";

    holder.kill();
    holder.waitForFinished();
}

struct EntryState {
    QByteArray bytes;
    mode_t mode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const EntryState&) const = default;
};

// What a link points at, as far as a test can see: bytes, mode and time.
EntryState stateOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    QFile file(path);
    const QByteArray bytes = S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return {bytes, info.st_mode, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool makeSocketFile(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

// What stands at the lock's name and is no lock file is never opened, read or followed: a
// start replaces it (the entry itself goes, never what a link points at) or refuses, within
// two seconds. The claims run in the store worker, so that one that blocks fails here instead
// of hanging the suite.
TEST_F(InstanceLockTest, WhatIsNoLockFileIsNeverOpenedOrFollowed)
{
    const QString outside = QDir(documentsFolderPath()).filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString target = outside + QStringLiteral("/notes.txt");
    ASSERT_TRUE(writeFile(target, "someone's notes\n"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30), QFileDevice::FileModificationTime));
    }
    const QByteArray name = QFile::encodeName(m_path);
    struct Case {
        const char* what;
        std::function<bool()> make;
        QString linkTarget;   // left as it was
        const char* outcome;
    };
    const Case cases[] = {
        {"a named pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, {}, "held"},
        {"a socket", [&] { return makeSocketFile(m_path); }, {}, "held"},
        {"a link to /dev/zero", [&] { return ::symlink("/dev/zero", name.constData()) == 0; }, "/dev/zero", "held"},
        {"a link to a file outside the folder", [&] { return QFile::link(target, m_path); }, target, "held"},
        {"a link to a folder outside", [&] { return QFile::link(outside, m_path); }, outside, "held"},
        {"a link to a pipe outside",
         [&] { return ::mkfifo(QFile::encodeName(outside + "/pipe").constData(), 0600) == 0 && QFile::link(outside + "/pipe", m_path); },
         outside + "/pipe", "held"},
        {"a dangling link", [&] { return QFile::link(outside + "/nothing", m_path); }, {}, "held"},
        {"an empty folder", [&] { return QDir().mkdir(m_path); }, {}, "held"},
        {"a folder with a file in it", [&] { return QDir().mkdir(m_path) && writeFile(m_path + "/kept", "kept"); }, {},
         "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make()) << std::strerror(errno);
        const EntryState before = stateOf(c.linkTarget);
        const EntryState insideBefore = stateOf(target);

        QProcess claim;
        claim.start(QStringLiteral(TESSARIN_STORE_WORKER), {QStringLiteral("claim-lock")});
        ASSERT_TRUE(claim.waitForStarted()) << claim.errorString().toStdString();
        if (!claim.waitForFinished(20000)) {
            claim.kill();
            claim.waitForFinished();
            ADD_FAILURE() << "the claim did not end";
        }
        // "<outcome> <milliseconds>"
        const QString answer = QString::fromUtf8(claim.readAllStandardOutput()).trimmed();
        const qsizetype space = answer.lastIndexOf(QLatin1Char(' '));
        EXPECT_EQ(answer.left(space), QLatin1String(c.outcome));
        EXPECT_LT(answer.mid(space + 1).toLongLong(), 2000) << "milliseconds the claim took";

        if (!c.linkTarget.isEmpty()) {
            EXPECT_TRUE(stateOf(c.linkTarget) == before) << "what the link pointed at was changed";
        }
        EXPECT_TRUE(stateOf(target) == insideBefore);
        EXPECT_EQ(readFile(m_path + "/kept"), c.outcome == std::string_view("held") ? QByteArray() : QByteArray("kept"));
        QDir(m_path).removeRecursively();
        QFile::remove(m_path);
        QFile::remove(outside + "/pipe");
    }
    EXPECT_EQ(readFile(target), "someone's notes\n");
}

} // namespace
} // namespace tessarin
