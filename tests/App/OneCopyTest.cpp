// The start of the application beside a running copy and after a crash: one running copy per
// data folder, the lock and the half-written files of a killed copy cleaned away (also a lock
// a power cut left empty, and an interval file a cut save left alone, but nothing by a start
// that could not take the lock), and the console lines of a first start in their order.
#include "Application.h"
#include "AtomicFile.h"
#include "Console.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "MainTabViewController.h"
#include "PPGResultInfo.h"
#include "PPGResultManager.h"
#include "ShellTestCase.h"
#include "StartupWork.h"
#include "StoreWorkerProcess.h"
#include "UserManager.h"
#include "VncKeyboard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <gmock/gmock.h>

#include <csignal>
#include <sys/types.h>

namespace tessarin {
namespace {

class OneCopyTest : public testing::ShellTestCase {
protected:
    // Starts the real application as the operator would, and waits until it holds the data
    // folder (its lock file names it). A refusal's alert, the only window it can show before,
    // is answered, so that a copy refused fails the test at once.
    static void startHoldingCopy(QProcess& copy)
    {
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
        ASSERT_NE(port, 0) << copy.errorString().toStdString();
        const InstanceLock lookingOn(instanceLockPath());
        if (testing::answerAlertsUntil(copy, port, [&] { return lookingOn.holderProcess() == copy.processId(); }))
            return;
        copy.kill();
        copy.waitForFinished();
        FAIL() << "the copy never took the data folder";
    }

    static QStringList temporaryFiles()
    {
        QStringList found;
        for (const QString& folder : {productFolderLocation(), dataFolderLocation()})
            found << QDir(folder).entryList({QStringLiteral(".tmp-*")}, QDir::Files | QDir::Hidden);
        return found;
    }

    static UserInfo personSeven()
    {
        UserInfo person;
        person.userNO = 7;
        person.genderType = GanderType::Female;
        return person;
    }
};

// The state letter of /proc/<pid>/stat: 'T' once a stop signal took effect.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
}

TEST_F(OneCopyTest, FirstStartPrintsTheTableLineBeforeAnyScreenAsksForPeople)
{
    forgetStoresAndTheirFiles();

    ConsoleCapture console;
    // As main() does it.
    ASSERT_TRUE(checkDataFolderAccess());
    InstanceLock lock(instanceLockPath());
    ASSERT_EQ(claimDataFolder(lock), StartDecision::GoOn);
    people = std::make_unique<UserManager>(databasePath());
    state = std::make_unique<DataContainerSingleton>();
    Application application(services());

    const QStringList lines = QString::fromStdString(console.text()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 5) << console.text();
    EXPECT_EQ(lines[0], "Tessarin folder successfully created");                          // the lock's folder
    EXPECT_TRUE(lines[1].startsWith("Could not create the folder")) << console.text();   // the database's
    EXPECT_EQ(lines[2], "en");                                                             // the settings' language
    EXPECT_TRUE(lines[3].startsWith("Could not create the folder")) << console.text();   // the settings'
    EXPECT_EQ(lines[4], "Created User Table!!");                                           // the store's first line
    EXPECT_FALSE(console.text().find("no such table") != std::string::npos) << console.text();
    EXPECT_EQ(alerts.shown().size(), 0u);
}

TEST_F(OneCopyTest, ASecondStartIsRefusedWhileTheFirstRunsAndTakesOverOnceItIsKilled)
{
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startHoldingCopy(first));
    InstanceLock second(instanceLockPath());
    EXPECT_EQ(claimDataFolder(second), StartDecision::AlreadyRunning);
    EXPECT_FALSE(second.isHeld());
    ASSERT_EQ(alerts.shown().size(), 1u);
    // The alert names the copy that runs.
    EXPECT_EQ(alerts.shown()[0].informativeText,
              localizedFormat(QStringLiteral("IDS_ALREADY_RUNNING_AS"), {first.processId()}));
    EXPECT_THAT(alerts.shown()[0].informativeText.toStdString(), ::testing::HasSubstr(std::to_string(first.processId())));
    EXPECT_EQ(alerts.shown()[0].buttonTitles, QStringList{"OK"});

    // kill -9 leaves the lock file behind; the next start takes it over without a word.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(instanceLockPath()));
    EXPECT_EQ(claimDataFolder(second), StartDecision::GoOn);
    EXPECT_TRUE(second.isHeld());
    EXPECT_EQ(alerts.shown().size(), 1u);
}

// A power cut between the lock file's making and its writing leaves it empty. The next start
// takes it over; a second copy beside that start is refused, names the copy that runs, and
// ends with its exit code once the operator has read the alert (Return presses its OK).
TEST_F(OneCopyTest, AnEmptyLockAPowerCutLeftIsTakenOverAndASecondCopyBesideThatStartIsRefused)
{
    {
        QFile left(instanceLockPath());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(
            left.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startHoldingCopy(first));

    QProcess second;
    const quint16 port = testing::startOnVncScreen(second, QStringLiteral(TESSARIN_EXECUTABLE));
    ASSERT_NE(port, 0) << second.errorString().toStdString();
    EXPECT_TRUE(testing::answerAlertsUntilItEnds(second, port)) << "the second copy never ended";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_THAT(second.readAllStandardError().toStdString(),
                ::testing::HasSubstr("the data folder is in use by process " + std::to_string(first.processId())));

    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST_F(OneCopyTest, AfterAKilledSaveLoopTheNextStartLeavesNoTemporaryFile)
{
    QProcess worker;
    ASSERT_NO_FATAL_FAILURE(testing::startStoreWorker(worker, {QStringLiteral("save-loop")}, "saving\n"));

    // Stop the loop at random moments until it is caught with a save half done, then kill it.
    const qint64 pid = worker.processId();
    bool caught = false;
    for (int attempt = 0; attempt < 500 && !caught; ++attempt) {
        ::kill(pid_t(pid), SIGSTOP);
        for (int wait = 0; wait < 20000 && processState(pid) != 'T'; ++wait)
            QThread::usleep(100);
        caught = processState(pid) == 'T' && !temporaryFiles().isEmpty();
        ::kill(pid_t(pid), caught ? SIGKILL : SIGCONT);
        if (!caught)
            QThread::usleep(QRandomGenerator::global()->bounded(3000));
    }
    worker.waitForFinished();
    ASSERT_TRUE(caught) << "the save loop was never stopped in the middle of a save";
    const QStringList left = temporaryFiles();
    ASSERT_FALSE(left.isEmpty());

    // Half-written files are never listed, before the start or after it: the listing is
    // exactly the complete measurements.
    const QStringList measurements = QDir(dataFolderLocation()).entryList({QStringLiteral("a*.ptg")}, QDir::Files);
    ASSERT_FALSE(measurements.isEmpty());
    const auto listed = [] {
        ConsoleCapture quiet;
        QStringList names;
        for (const auto& info : PPGResultManager::shared().loadResultList(personSeven(), QStringLiteral("ptg")))
            names << info->filename;
        names.sort();
        return names;
    };
    EXPECT_EQ(listed(), measurements);

    InstanceLock lock(instanceLockPath());
    ASSERT_EQ(claimDataFolder(lock), StartDecision::GoOn);
    Application application(services());
    EXPECT_EQ(temporaryFiles(), QStringList{}) << left.join(' ').toStdString();
    EXPECT_EQ(listed(), measurements);
    // A note is either all there or not there yet.
    ConsoleCapture quiet;
    for (const QString& measurement : measurements) {
        const auto note = PPGResultInfo(measurement).loadComment();
        EXPECT_TRUE(!note || *note == QString(200000, QLatin1Char('n'))) << measurement.toStdString();
    }
}

// The real program, started after a kill cut a save or a discard short, removes the interval
// file left without its pulse file before its window, and says so; the person's other files
// stay as they were.
TEST_F(OneCopyTest, TheRealStartRemovesAnIntervalFileLeftWithoutItsPulseFileAndNamesIt)
{
    const QString left = QStringLiteral("a22500b7c20240305d0910e3f.int");
    const QStringList staying{"a22500b7c20240305d0910e1f.ptg", "a22500b7c20240305d0910e1f.int",
                              "a22500b7c20240305d0910e2f.ptg", "a22500b7c20240305d0910e2f.ini",
                              "a22500b7c20240305d0910e3f.int.bak"};
    // Person 7's table first: measurements beside no people database would keep the start out.
    UserManager(databasePath()).createTable();
    const QDir data(dataFolderLocation());
    ASSERT_TRUE(QDir().mkpath(data.path()));
    for (const QString& name : staying + QStringList{left}) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) == name.size());
    }
    const QByteArray line = "removed " + QFile::encodeName(data.filePath(left))
                          + ", an interval file without its pulse file, left by an interrupted save or discard\n";
    QProcess copy;
    const quint16 port = testing::startOnVncScreen(copy, QStringLiteral(TESSARIN_EXECUTABLE));
    ASSERT_NE(port, 0) << copy.errorString().toStdString();
    // The line comes once the file is gone. A sound start gets there in a few seconds,
    // sanitized as it is here.
    QByteArray told;
    const bool removed = testing::answerAlertsUntil(copy, port, [&] {
        told += copy.readAllStandardError();
        return told.contains(line);
    }, std::chrono::seconds(30));
    copy.kill();
    copy.waitForFinished();
    EXPECT_TRUE(removed) << told.toStdString();
    EXPECT_FALSE(QFile::exists(data.filePath(left)));
    QStringList expected = staying;
    expected.sort();
    EXPECT_EQ(data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
    for (const QString& name : staying) {
        QFile file(data.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == name.toUtf8()) << name.toStdString();
    }
}

// A start that cannot take the data folder's lock goes on, but another copy may hold the folder
// where this one cannot see it: the start then removes nothing a save leaves, neither the
// temporary files nor an interval file whose pulse file another copy is about to rename into
// place, and says so in one line. strace answers each flock() of the lock file as one held
// elsewhere, so that the real program's lock fails as it would beside such a copy.
TEST_F(OneCopyTest, TheRealStartWithoutTheLockRemovesNothingAndSaysSo)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "this test needs strace (the Debian package strace)";
    // Person 7's table first: measurements beside no people database would keep the start out.
    UserManager(databasePath()).createTable();
    const QDir data(dataFolderLocation());
    ASSERT_TRUE(QDir().mkpath(data.path()));
    const QStringList files{dataFolderLocation() + "/a22500b7c20240305d0910e1f.ptg",
                            dataFolderLocation() + "/a22500b7c20240305d0910e1f.int",
                            dataFolderLocation() + "/a22500b7c20240305d0910e3f.int",
                            dataFolderLocation() + "/.tmp-a22500b7c20240305d0910e3f.ptg.5E0C0A11",
                            productFolderLocation() + "/.tmp-setup.4B1D0C22"};
    for (const QString& name : files) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) == name.size());
    }
    const quint16 port = testing::freeLocalPort();
    ASSERT_NE(port, 0);
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:port=%1").arg(port));
    copy.setProcessEnvironment(environment);
    copy.start(strace, {"-f", "-qq", "-o", "/dev/null", "-P", instanceLockPath(), "-e", "trace=flock", "-e",
                        "inject=flock:error=EAGAIN", QStringLiteral(TESSARIN_EXECUTABLE)});
    ASSERT_TRUE(copy.waitForStarted()) << copy.errorString().toStdString();
    const QByteArray noLock = "tessarin: could not make the lock " + QFile::encodeName(instanceLockPath());
    const QByteArray told = "tessarin: without the data folder's lock nothing is cleaned up: no temporary file and no "
                            "interval file is removed, since another copy may be saving them\n";
    QByteArray said;
    QByteArray printed;
    // The people table's line comes after the clean-up would have been done.
    const bool prepared = testing::answerAlertsUntil(copy, port, [&] {
        said += copy.readAllStandardError();
        printed += copy.readAllStandardOutput();
        return printed.contains("already exists");
    });
    copy.kill();
    copy.waitForFinished();
    said += copy.readAllStandardError();
    EXPECT_TRUE(prepared) << said.toStdString();
    EXPECT_TRUE(said.contains(noLock)) << said.toStdString();
    EXPECT_EQ(said.count(told), 1) << said.toStdString();
    EXPECT_FALSE(said.contains("removed ")) << said.toStdString();
    for (const QString& name : files) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == name.toUtf8()) << name.toStdString();
    }
}

} // namespace
} // namespace tessarin
