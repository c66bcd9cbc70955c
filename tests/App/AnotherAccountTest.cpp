// The start of the real program as the operator's account finds its data folder after a run
// as root with the operator's HOME: a lock of root's that names nobody who runs, a lock it
// cannot remove, a data folder that root took. The program runs as the user nobody (setpriv)
// on Qt's VNC screen, so that its alerts can be answered and its exit code seen. Only root
// can leave files of another account, so the cases skip for any other user.
#include "InstanceLock.h"
#include "SystemError.h"
#include "VncKeyboard.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCannotStartExit = 4;

class AnotherAccountTest : public ::testing::Test {
protected:
    // The build tree may sit in a folder the user nobody cannot enter (/root): the program is
    // copied once into one that it can.
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0 || !::getpwnam("nobody"))
            return;
        s_programFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessarin-another-XXXXXX"));
        const QString copy = s_programFolder->filePath(QStringLiteral("tessarin"));
        if (!QFile::copy(QStringLiteral(TESSARIN_EXECUTABLE), copy))
            return;
        ::chmod(QFile::encodeName(s_programFolder->path()).constData(), 0755);
        ::chmod(QFile::encodeName(copy).constData(), 0755);
        s_program = copy;
    }

    static void TearDownTestSuite() { s_programFolder.reset(); }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can leave files of another account; the test command runs as root";
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr) << "the user nobody is missing";
        ASSERT_FALSE(s_program.isEmpty()) << "the program could not be copied for the user nobody";
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        ASSERT_TRUE(m_home.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(m_home.path()).constData(), 0755), 0);
        for (const char* folder : {"home", "home/Documents", "home/Documents/Tessarin", "home/config", "home/data",
                                   "home/cache", "home/state", "home/runtime", "home/tmp"})
            ASSERT_NO_FATAL_FAILURE(makeFolder(folder, m_uid, 0700));
    }

    QString path(const char* relative) const { return m_home.filePath(QString::fromLatin1(relative)); }
    QString product() const { return path("home/Documents/Tessarin"); }
    QString lockPath() const { return product() + QStringLiteral("/tessarin.lock"); }

    void makeFolder(const char* relative, uid_t owner, mode_t mode) const
    {
        const QByteArray name = QFile::encodeName(path(relative));
        ASSERT_TRUE(::mkdir(name.constData(), mode) == 0 || errno == EEXIST) << name.constData();
        ASSERT_EQ(::chown(name.constData(), owner, owner == 0 ? 0 : m_gid), 0);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
    }

    // A file of root's, as a run as root left it, last changed an hour ago.
    static void leaveRootsFile(const QString& file, const QByteArray& bytes, mode_t mode)
    {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(written.write(bytes), bytes.size());
        ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        written.close();
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    }

    // Starts the program as nobody, with the test's home, on Qt's VNC screen at `port`.
    void startAsNobody(QProcess& copy, quint16 port) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("home/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("home/cache"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), path("home/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("home/runtime"));
        environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), path("home/Documents"));
        environment.insert(QStringLiteral("TMPDIR"), path("home/tmp"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:port=%1").arg(port));
        copy.setProcessEnvironment(environment);
        copy.setWorkingDirectory(path("home"));
        copy.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_gid),
                                               QStringLiteral("--clear-groups"), QStringLiteral("--inh-caps=-all"), s_program});
        ASSERT_TRUE(copy.waitForStarted()) << copy.errorString().toStdString();
    }

    // Runs the program as nobody until it holds the data folder (its lock names it), then ends
    // it. Before that the only window it can show is a refusal's alert: answered, it ends the
    // copy, and the case fails at once.
    void expectItRuns() const
    {
        const quint16 port = testing::freeLocalPort();
        ASSERT_NE(port, 0);
        QProcess copy;
        ASSERT_NO_FATAL_FAILURE(startAsNobody(copy, port));
        const InstanceLock lookingOn(lockPath());
        const bool held = testing::answerAlertsUntil(copy, port,
                                                     [&] { return lookingOn.holderProcess() == copy.processId(); });
        copy.kill();
        copy.waitForFinished();
        EXPECT_TRUE(held) << "the program never took the data folder; it said:\n"
                          << copy.readAllStandardError().toStdString();
    }

    // Runs the program as nobody through its alert to its end; what it said on stderr.
    std::string expectItCannotStart() const
    {
        const quint16 port = testing::freeLocalPort();
        QProcess copy;
        startAsNobody(copy, port);
        EXPECT_TRUE(testing::answerAlertsUntilItEnds(copy, port)) << "the program never ended";
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), kCannotStartExit);
        const std::string said = copy.readAllStandardError().toStdString();
        EXPECT_THAT(said, Not(HasSubstr("in use by")));
        return said;
    }

    // Every file under the test's home, for the check that nothing was written elsewhere.
    QStringList filesUnderHome() const
    {
        QStringList files;
        QDirIterator walk(path("home"), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (walk.hasNext())
            files << walk.next().mid(path("home").size() + 1);
        files.sort();
        return files;
    }

    QTemporaryDir m_home {QDir::tempPath() + QStringLiteral("/tessarin-home-XXXXXX")};
    uid_t m_uid = 0;
    gid_t m_gid = 0;

    static inline std::unique_ptr<QTemporaryDir> s_programFolder;
    static inline QString s_program;
};

TEST_F(AnotherAccountTest, ALockOfRootsThatNobodyHoldsIsTakenOverEvenUnreadable)
{
    ASSERT_NO_FATAL_FAILURE(leaveRootsFile(lockPath(), QByteArray(), 0600));
    ASSERT_NO_FATAL_FAILURE(expectItRuns());

    ASSERT_NO_FATAL_FAILURE(leaveRootsFile(lockPath(), "2147483646\ntessarin\nelsewhere\n", 0644));
    ASSERT_NO_FATAL_FAILURE(expectItRuns());
}

// In a folder that lets only a file's owner remove it (sticky, as /tmp), root's lock stays: the
// start says whose it is and what to do, never that a copy runs.
TEST_F(AnotherAccountTest, ALockThisAccountCannotRemoveIsToldWithItsOwner)
{
    ASSERT_NO_FATAL_FAILURE(makeFolder("home/Documents/Tessarin", 0, 01777));
    ASSERT_NO_FATAL_FAILURE(leaveRootsFile(lockPath(), "2147483646\ntessarin\nelsewhere\n", 0644));
    const std::string said = expectItCannotStart();
    EXPECT_THAT(said, HasSubstr("the lock " + lockPath().toStdString() + " cannot be removed"));
    EXPECT_THAT(said, HasSubstr("it belongs to root"));
    QFile kept(lockPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "2147483646\ntessarin\nelsewhere\n") << "root's lock was changed";
}

// A data folder of root's is told before anything is tried, and nothing is written elsewhere.
TEST_F(AnotherAccountTest, ADataFolderThisAccountCannotWriteIsToldAtTheStart)
{
    ASSERT_NO_FATAL_FAILURE(makeFolder("home/Documents/Tessarin", 0, 0700));
    ASSERT_NO_FATAL_FAILURE(leaveRootsFile(product() + QStringLiteral("/tessarin.db"), "root's people", 0600));
    const QStringList before = filesUnderHome();
    const std::string said = expectItCannotStart();
    EXPECT_THAT(said, HasSubstr("cannot write to the data folder " + product().toStdString()));
    EXPECT_THAT(said, HasSubstr("it belongs to root"));
    EXPECT_THAT(said, Not(HasSubstr("the lock "))) << "the lock was tried before the folder was checked";
    const QStringList after = filesUnderHome();
    for (const QString& file : after)
        EXPECT_TRUE(before.contains(file) || file.startsWith(QLatin1String("cache/"))) << file.toStdString();
    EXPECT_EQ(QDir(path("home/Documents")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tessarin"});
}

// A people database this account cannot read and write, its own with mode 000 or one of root's,
// is told with its path and what keeps it out, and the start ends with nothing made: no lock,
// no file anywhere under the home, the database as it was.
TEST_F(AnotherAccountTest, APeopleDatabaseThisAccountCannotReadAndWriteIsToldAtTheStart)
{
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        std::string said;
    };
    const std::string refused = "the people database " + product().toStdString()
                              + "/tessarin.db cannot be read and written by this account ("
                              + systemErrorText(EACCES).toStdString() + "); it belongs to ";
    const Case cases[] = {
        {"its own, mode 000", m_uid, 0000, refused + "nobody"},
        {"root's, mode 0600", 0, 0600, refused + "root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = product() + QStringLiteral("/tessarin.db");
        ASSERT_NO_FATAL_FAILURE(leaveRootsFile(file, "the people", c.mode));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.owner, c.owner == 0 ? 0 : m_gid), 0);
        const QStringList before = filesUnderHome();
        const std::string said = expectItCannotStart();
        EXPECT_THAT(said, HasSubstr(c.said));
        EXPECT_THAT(said, Not(HasSubstr("the lock ")));
        const QStringList after = filesUnderHome();
        for (const QString& made : after)
            EXPECT_TRUE(before.contains(made) || made.startsWith(QLatin1String("cache/"))) << made.toStdString();
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the people");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_uid, c.owner);
    }
}

} // namespace
} // namespace tessarin
