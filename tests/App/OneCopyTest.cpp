// The start of the application beside a running copy and after a crash: one running copy per
// data folder, the lock and the half-written files of a killed copy cleaned away, and the
// console lines of a first start in their order.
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

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace tessarin {
namespace {

class OneCopyTest : public testing::ShellTestCase {
protected:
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
    people.reset();
    state.reset();
    QDir(documentsFolderPath()).removeRecursively();

    ConsoleCapture console;
    // As main() does it.
    InstanceLock lock(instanceLockPath());
    ASSERT_TRUE(claimDataFolder(lock));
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
    // The real application, as the operator started it first.
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(TESSARIN_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted()) << first.errorString().toStdString();
    InstanceLock second(instanceLockPath());
    QDeadlineTimer deadline(60000);
    while (second.holderProcess() != first.processId() && !deadline.hasExpired()
           && first.state() == QProcess::Running)
        first.waitForFinished(50);
    ASSERT_EQ(second.holderProcess(), first.processId()) << "the first copy never took the data folder";

    EXPECT_FALSE(claimDataFolder(second));
    EXPECT_FALSE(second.isHeld());
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText, localized(QStringLiteral("IDS_ALREADY_RUNNING")));
    EXPECT_EQ(alerts.shown()[0].buttonTitles, QStringList{"OK"});

    // kill -9 leaves the lock file behind; the next start takes it over without a word.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(instanceLockPath()));
    EXPECT_TRUE(claimDataFolder(second));
    EXPECT_TRUE(second.isHeld());
    EXPECT_EQ(alerts.shown().size(), 1u);
}

TEST_F(OneCopyTest, AfterAKilledSaveLoopTheNextStartLeavesNoTemporaryFile)
{
    QProcess worker;
    worker.start(QStringLiteral(TESSARIN_STORE_WORKER), {QStringLiteral("save-loop")});
    ASSERT_TRUE(worker.waitForStarted()) << worker.errorString().toStdString();
    ASSERT_TRUE(worker.waitForReadyRead(60000));
    ASSERT_EQ(worker.readLine(), "saving\n");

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
    ASSERT_TRUE(claimDataFolder(lock));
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

} // namespace
} // namespace tessarin
