// Whatever stops the program while it stores or takes back a recording, the next start lists
// only recordings whose two files are both stored, and the person's other files stay as they
// were. A second process holds a recording as the measurement screen does (the store worker's
// "recording" mode); strace, attached once the worker is ready, kills it on entering the N-th
// call of one kind (-e inject=<call>:signal=KILL:when=N), for every kind of call that changes
// a file and every N, until the step ends by itself. The steps: a save; a save where the file
// system refuses RENAME_NOREPLACE (the injected EINVAL that NFS gives); a save again after a
// full disk stored the interval file alone; a discard of that; a save again and a discard
// after the database refused the measurement time, with both files stored. After each kill the
// next start's preparation of the stores runs, and leaves nothing of a recording that is not
// whole. Besides, SIGTERM while a recording waits, and a file system that calls every name
// taken.
#include "EarlierFiles.h"
#include "RefusingPeopleTable.h"
#include "SmallTmpfs.h"
#include "StderrCapture.h"
#include "StoreWorkerProcess.h"
#include "worker/WorkerRecording.h"

#include "Console.h"
#include "DataFolder.h"
#include "PPGResultManager.h"
#include "SampleFile.h"
#include "StartupWork.h"
#include "UserInfo.h"
#include "UserManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace tessarin::measuretest {
namespace {

// Every kind of call with which the worker changes a file or a folder, its database's
// included; those it never makes cost one run each.
const QStringList kFileCalls{"openat",    "mkdir",    "write",  "pwrite64", "fsync",  "fdatasync",
                             "ftruncate", "fchmod",   "rename", "renameat", "renameat2", "link",
                             "linkat",    "unlink",   "unlinkat"};
constexpr int kMostCallsOfOneKind = 100;

// What stood in the way of the worker's first save, before the step that is cut.
enum class Before { Nothing, FullDisk, RefusedTime };
enum class Step { Save, Discard };

std::ostream& operator<<(std::ostream& out, Before before)
{
    constexpr const char* kNames[] = {"Nothing", "FullDisk", "RefusedTime"};
    return out << kNames[static_cast<int>(before)];
}

struct KillCase {
    const char* name;
    Before before;
    Step step;
    bool noReplaceRefused = false;
};

std::ostream& operator<<(std::ostream& out, const KillCase& c)
{
    return out << c.name;
}

// The person's files besides the earlier ones: an interval file that a cut save left at the
// index the recording would take, so that the recording moves on to the next one.
const QString kLeftByACutSave = QStringLiteral("a22500b1c20260305d0910e3f.int");
const QString kRecordingPulse = QStringLiteral("a22500b1c20260305d0910e4f.ptg");
const QString kRecordingIntervals = QStringLiteral("a22500b1c20260305d0910e4f.int");

class RecordingCutFixture : public ::testing::Test {
protected:
    static constexpr qint64 kRoomForOneFile = 128 * 1024; // one 90000-byte file and the small ones
    static constexpr qint64 kRoomMade = 1024 * 1024;

    // From SetUp, first: a skip there skips the test.
    void useFolderFor(Before before)
    {
        before_ = before;
        if (before == Before::FullDisk) {
            disk_ = std::make_unique<SmallTmpfs>(dataFolderPath(), kRoomMade);
            if (!disk_->mounted())
                GTEST_SKIP() << disk_->whyNot().toStdString();
        }
    }

    // The data folder and the people database as the worker finds them. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void prepare()
    {
        const QDir folder(dataFolderPath());
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::remove(folder.filePath(name))) << name.toStdString();
        if (disk_) {
            ASSERT_TRUE(disk_->grow(before_ == Before::FullDisk ? kRoomForOneFile : kRoomMade));
        }
        table_.reset();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(databasePath() + QLatin1String(suffix));
        {
            ConsoleCapture quiet;
            UserManager people(databasePath());
            people.createTable();
            UserInfo person;
            person.strID = QStringLiteral("W-1");
            person.strName = QStringLiteral("Worker Kim");
            person.genderType = GanderType::Female;
            person.yearBirth = 1980;
            person.monthBirth = 4;
            person.dayBirth = 2;
            ASSERT_EQ(people.insertUser(person), 1);
        }
        // The person before the files: beside person 1's earlier recording the store would
        // number a new person above it.
        ASSERT_NO_FATAL_FAILURE(earlier_.put());
        QFile cut(folder.filePath(kLeftByACutSave));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && cut.write("left by a cut save") == 18);
        cut.close();
        if (before_ == Before::RefusedTime) {
            table_ = std::make_unique<RefusingPeopleTable>(databasePath());
            ASSERT_TRUE(table_->refusing());
        }
    }

    // The worker started and ready, its first save refused by what stands in the way, which
    // is then taken out of the way when a save again comes next. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void startWorker(QProcess& worker, bool saveAgainNext)
    {
        ASSERT_NO_FATAL_FAILURE(testing::startStoreWorker(worker, {QStringLiteral("recording"), QStringLiteral("1")},
                                                          "ready\n"));
        if (before_ == Before::Nothing)
            return;
        worker.write("save\n");
        ASSERT_TRUE(worker.waitForReadyRead(60000)) << "the first save never ended";
        const QByteArray answer = worker.readLine();
        ASSERT_TRUE(answer.startsWith("pending ")) << answer.toStdString();
        if (saveAgainNext && disk_) {
            ASSERT_TRUE(disk_->grow(kRoomMade));
        }
        if (saveAgainNext && table_) {
            ASSERT_TRUE(table_->drop());
        }
    }

    // Whether the listing holds the earlier files and, besides them, only the recording when
    // it is whole; every other file of the person is as it was.
    void expectOnlyWholeRecordingsListed()
    {
        earlier_.expectAsTheyWere();
        EXPECT_EQ(contents(kLeftByACutSave), "left by a cut save");
        QStringList listed;
        {
            ConsoleCapture quiet;
            UserInfo person;
            person.userNO = 1;
            for (const auto& info : PPGResultManager::shared().loadResultList(person, QStringLiteral("ptg")))
                listed << info->filename;
        }
        for (const QString& name : EarlierFiles::listed())
            EXPECT_TRUE(listed.removeOne(name)) << name.toStdString() << " is no longer listed";
        EXPECT_TRUE(listed.isEmpty() || listed == QStringList{kRecordingPulse}) << listed.join(' ').toStdString();
        if (listed.contains(kRecordingPulse)) {
            EXPECT_EQ(contents(kRecordingPulse), encodeSamples(testing::workerPulse()));
            EXPECT_EQ(contents(kRecordingIntervals), encodeSamples(testing::workerIntervals()));
        }
    }

    // The next start's preparation of the stores: it removes the interval file of a recording
    // that is not whole, and the one a cut save left before, naming each; every other file of
    // the person stays as it was, and nothing else is left in the folder.
    void expectTheNextStartToLeaveOnlyWholeRecordings()
    {
        const bool whole = recordingIsListed();
        QStringList removed{kLeftByACutSave};
        if (!whole && intervalFileIsThere())
            removed << kRecordingIntervals;
        std::string told;
        {
            testing::StderrCapture errors;
            ConsoleCapture quiet;
            UserManager people(databasePath());
            prepareStores(people);
            told = errors.text();
        }
        earlier_.expectAsTheyWere();
        QStringList expected;
        for (const auto& [name, bytes] : earlier_.files)
            expected << name;
        if (whole)
            expected << kRecordingPulse << kRecordingIntervals;
        expected.sort();
        EXPECT_EQ(QDir(dataFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name),
                  expected);
        for (const QString& name : removed)
            EXPECT_THAT(told, ::testing::HasSubstr("removed " + QDir(dataFolderPath()).filePath(name).toStdString()
                                                   + ", an interval file without its pulse file, left by an "
                                                     "interrupted save or discard\n"));
    }

    bool recordingIsListed() const { return QFileInfo::exists(QDir(dataFolderPath()).filePath(kRecordingPulse)); }
    bool intervalFileIsThere() const
    {
        return QFileInfo::exists(QDir(dataFolderPath()).filePath(kRecordingIntervals));
    }

    static QByteArray contents(const QString& name)
    {
        QFile file(QDir(dataFolderPath()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    Before before_ = Before::Nothing;
    std::unique_ptr<SmallTmpfs> disk_;
    std::unique_ptr<RefusingPeopleTable> table_;
    const EarlierFiles earlier_;
};

// A worker whose file calls strace answers as the test says (-e inject=...).
class TracedWorkerFixture : public RecordingCutFixture {
protected:
    // From SetUp. Call through ASSERT_NO_FATAL_FAILURE.
    void findStrace()
    {
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        ASSERT_FALSE(strace_.isEmpty()) << "this test needs strace (the Debian package strace)";
    }

    // strace attached to the worker, with the injections `injected` ("renameat2:error=EEXIST"),
    // returning once the worker is traced. Call through ASSERT_NO_FATAL_FAILURE.
    void trace(QProcess& tracer, const QProcess& worker, const QStringList& injected)
    {
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), traceFile(),
                              QStringLiteral("-e"), QStringLiteral("trace=") + kFileCalls.join(QLatin1Char(','))};
        for (const QString& injection : injected)
            arguments << QStringLiteral("-e") << QStringLiteral("inject=") + injection;
        arguments << QStringLiteral("-p") << QString::number(worker.processId());
        tracer.start(strace_, arguments);
        ASSERT_TRUE(tracer.waitForStarted()) << tracer.errorString().toStdString();
        ASSERT_TRUE(waitUntilTraced(worker.processId())) << tracer.readAllStandardError().toStdString();
    }

    QString traceFile() const { return traces_.filePath(QStringLiteral("calls")); }

    static bool waitUntilTraced(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        for (int attempt = 0; attempt < 10000; ++attempt) {
            if (!status.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = status.readAll();
            status.close();
            if (!text.contains("TracerPid:\t0\n"))
                return true;
            QThread::usleep(1000);
        }
        return false;
    }

    static QString lastLines(const QString& path, int count)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).trimmed().split(QLatin1Char('\n'));
        return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
    }

    QString strace_;
    QTemporaryDir traces_;
};

class RecordingKillTest : public TracedWorkerFixture, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(findStrace());
        ASSERT_NO_FATAL_FAILURE(useFolderFor(GetParam().before));
    }

    struct Run {
        bool ended = false;        // the step ran to its end and answered
        QByteArray answer;
        QString lastCalls;         // the trace's last lines, to tell where the worker was killed
    };

    // The step, with the worker killed on entering the n-th `call` after it was ready. Call
    // through ASSERT_NO_FATAL_FAILURE.
    void runKilledAt(const QString& call, int n, Run& run)
    {
        ASSERT_NO_FATAL_FAILURE(prepare());
        QProcess worker;
        ASSERT_NO_FATAL_FAILURE(startWorker(worker, GetParam().step == Step::Save));

        QStringList injected{QStringLiteral("%1:signal=KILL:when=%2").arg(call).arg(n)};
        if (GetParam().noReplaceRefused)
            injected << QStringLiteral("renameat2:error=EINVAL");
        QProcess tracer;
        ASSERT_NO_FATAL_FAILURE(trace(tracer, worker, injected));

        worker.write(GetParam().step == Step::Save ? "save\n" : "discard\n");
        worker.closeWriteChannel();
        ASSERT_TRUE(worker.waitForFinished(60000)) << "the worker did not end";
        ASSERT_TRUE(tracer.waitForFinished(30000)) << "strace did not end";
        run.answer = worker.readAllStandardOutput();
        run.ended = worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0 && !run.answer.isEmpty();
        run.lastCalls = lastLines(traceFile(), 3);
    }

};

TEST_P(RecordingKillTest, AKillAtAnyFileCallLeavesOnlyWholeRecordingsListed)
{
    int kills = 0;
    for (const QString& call : kFileCalls) {
        if (GetParam().noReplaceRefused && call == QLatin1String("renameat2"))
            continue; // refused at every call already
        for (int n = 1;; ++n) {
            ASSERT_LE(n, kMostCallsOfOneKind) << call.toStdString() << " never let the step end";
            Run run;
            ASSERT_NO_FATAL_FAILURE(runKilledAt(call, n, run));
            SCOPED_TRACE(QStringLiteral("killed at %1 #%2; the last calls:\n%3").arg(call).arg(n).arg(run.lastCalls).toStdString());
            expectOnlyWholeRecordingsListed();
            if (HasFailure())
                return;
            if (!run.ended) {
                ++kills;
                expectTheNextStartToLeaveOnlyWholeRecordings();
                if (HasFailure())
                    return;
                continue;
            }
            if (GetParam().step == Step::Save) {
                EXPECT_EQ(run.answer, "saved\n");
                EXPECT_TRUE(recordingIsListed());
            } else {
                EXPECT_EQ(run.answer, "discarded\n");
                EXPECT_FALSE(recordingIsListed());
                EXPECT_FALSE(intervalFileIsThere());
            }
            expectTheNextStartToLeaveOnlyWholeRecordings();
            break;
        }
    }
    // Every step makes some of these calls: without kills the injection did not work.
    EXPECT_GE(kills, 2);
}

INSTANTIATE_TEST_SUITE_P(
    , RecordingKillTest,
    ::testing::Values(KillCase{"Save", Before::Nothing, Step::Save},
                      KillCase{"SaveWhereNoReplaceIsRefused", Before::Nothing, Step::Save, true},
                      KillCase{"SaveAgainAfterAFullDisk", Before::FullDisk, Step::Save},
                      KillCase{"DiscardAfterAFullDisk", Before::FullDisk, Step::Discard},
                      KillCase{"SaveAgainAfterTheTimeWasRefused", Before::RefusedTime, Step::Save},
                      KillCase{"DiscardAfterTheTimeWasRefused", Before::RefusedTime, Step::Discard}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordingTerminatedTest : public RecordingCutFixture, public ::testing::WithParamInterface<Before> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(useFolderFor(GetParam())); }
};

// SIGTERM (a logout, a shutdown) while the recording waits for a save again.
TEST_P(RecordingTerminatedTest, ATerminationWhileARecordingWaitsLeavesOnlyWholeRecordingsListed)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    QProcess worker;
    ASSERT_NO_FATAL_FAILURE(startWorker(worker, false)); // it waits with what it stored
    worker.terminate();
    ASSERT_TRUE(worker.waitForFinished(30000));
    EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit);
    expectOnlyWholeRecordingsListed();
    // A full disk held the pulse file back; a refused time came after both files.
    EXPECT_EQ(recordingIsListed(), GetParam() == Before::RefusedTime);
    expectTheNextStartToLeaveOnlyWholeRecordings();
}

INSTANTIATE_TEST_SUITE_P(, RecordingTerminatedTest, ::testing::Values(Before::FullDisk, Before::RefusedTime),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << "After" << info.param;
                             return name.str();
                         });

// A file system that calls every name taken, as an injected EEXIST of renameat2 does (or of
// link(2) where RENAME_NOREPLACE is refused): a name is taken only by an entry that has it, so
// the save tries no more names than the data folder holds of the person, ends saying why, and
// leaves nothing of the recording.
class RecordingNamesRefusedTest : public TracedWorkerFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(findStrace());
        ASSERT_NO_FATAL_FAILURE(useFolderFor(Before::Nothing));
    }

    // A sound save ends in well under a second, traced and sanitized as it is here.
    static constexpr int kAnswerMilliseconds = 30000;
};

TEST_P(RecordingNamesRefusedTest, ASaveWhereEveryNameIsRefusedEndsSayingWhy)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QStringList before = QDir(dataFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                    | QDir::NoDotAndDotDot, QDir::Name);
    const qsizetype personsNames = before.filter(QStringLiteral("b1c")).size();
    QProcess worker;
    ASSERT_NO_FATAL_FAILURE(startWorker(worker, false));
    QProcess tracer;
    ASSERT_NO_FATAL_FAILURE(trace(tracer, worker, QString::fromLatin1(GetParam()).split(QLatin1Char(' '))));

    worker.write("save\n");
    const bool answered = worker.waitForReadyRead(kAnswerMilliseconds);
    if (!answered) {
        worker.kill();
        worker.waitForFinished();
    }
    ASSERT_TRUE(answered) << "the save never ended; its last calls:\n" << lastLines(traceFile(), 3).toStdString();
    EXPECT_EQ(worker.readLine().toStdString(),
              QStringLiteral("pending no free name found: %1 names in a row were refused as taken, though the data "
                             "folder holds only %2 of the person's\n")
                  .arg(personsNames + 1)
                  .arg(personsNames)
                  .toStdString());
    worker.closeWriteChannel();
    EXPECT_TRUE(worker.waitForFinished(30000));
    EXPECT_TRUE(tracer.waitForFinished(30000));
    expectOnlyWholeRecordingsListed();
    EXPECT_EQ(QDir(dataFolderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name),
              before);
}

INSTANTIATE_TEST_SUITE_P(, RecordingNamesRefusedTest,
                         ::testing::Values("renameat2:error=EEXIST", "renameat2:error=EINVAL link:error=EEXIST"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "ByRenameat2" : "ByLinkWhereNoReplaceIsRefused");
                         });

} // namespace
} // namespace tessarin::measuretest
