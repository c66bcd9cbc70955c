// The data folder's lock against what a start may find in tessarin.lock: nothing, a file a
// power cut left empty or unreadable, a copy that is just starting (its file made, not yet
// written), and a live copy however old or odd its file.
#include "Console.h"
#include "DataFolder.h"
#include "InstanceLock.h"
#include "ModelTestCase.h"
#include "StoreWorkerProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QSysInfo>

#include <ostream>

namespace tessarin {

void PrintTo(InstanceLock::Outcome outcome, std::ostream* out)
{
    constexpr const char* kNames[] = {"Held", "HeldByAnother", "Failed"};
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

    static QByteArray ownProcessLine() { return QByteArray::number(QCoreApplication::applicationPid()) + '\n'; }

    QString m_path;
};

TEST_F(InstanceLockTest, ALockThatNamesNoRunningProcessIsTakenOverUnlessItMayBeACopyJustStarting)
{
    constexpr qint64 kHour = 3600 * 1000;
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 ageMs;
        bool takenOver;
    };
    const Case cases[] = {
        // A starting copy makes its file empty and writes its process number a moment later.
        {"an empty lock just made", "", 0, false},
        {"an empty lock half a second old", "", 500, false},
        {"an empty lock two seconds old", "", 2000, true},
        {"an empty lock a power cut left a day ago", "", 24 * kHour, true},
        {"an empty lock dated ahead of a clock set back", "", -kHour, true},
        {"a lock of bytes that are no process number", QByteArray(40, '\0'), kHour, true},
        {"a lock naming a process of this machine that is gone, just made",
         "2147483646\ntessarin\n" + QSysInfo::machineHostName().toUtf8() + '\n', 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaveLockFile(c.bytes, c.ageMs);
        InstanceLock lock(m_path);
        if (c.takenOver) {
            EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::Held);
            EXPECT_TRUE(lock.isHeld());
            EXPECT_TRUE(readFile(m_path).startsWith(ownProcessLine())) << readFile(m_path).toStdString();
        } else {
            EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::HeldByAnother);
            EXPECT_FALSE(lock.isHeld());
            EXPECT_EQ(lock.holderProcess(), std::nullopt);
            EXPECT_TRUE(readFile(m_path) == c.bytes) << "the lock file was changed";
        }
    }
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

    ASSERT_TRUE(writeFile(m_path, QByteArray()));
    dateLockFile(24 * 3600 * 1000);
    EXPECT_EQ(lock.acquire(), InstanceLock::Outcome::HeldByAnother);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(QFile::exists(m_path)) << "the live holder's lock file was removed";

    holder.kill();
    holder.waitForFinished();
}

} // namespace
} // namespace tessarin
