// The people store with a second process on the same database, as two copies of the
// application would be (the start-up lock keeps a second copy out; the store must still
// never turn a busy database into a wrong answer).
#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"
#include "UserManager.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace tessarin {
namespace {

class TwoCopiesTest : public testing::ModelTestCase {};

// The two copies' home, and with it their database, on a memory file system where there is one:
// what is tested is two processes on one database, not how long a disk takes to sync a commit.
// Beside a full build a commit's sync can hold the database past the busy timeout (a listing
// refused after 3.0 s), which the store rightly reports as a failure.
class HomeInMemory {
public:
    HomeInMemory()
    {
        if (m_folder.isValid())
            qputenv("HOME", QFile::encodeName(m_folder.path()));
    }
    ~HomeInMemory() { qputenv("HOME", m_was); }

private:
    QByteArray m_was = qgetenv("HOME");
    QTemporaryDir m_folder{QStringLiteral("/dev/shm/tessarin-two-copies-XXXXXX")};
};

TEST_F(TwoCopiesTest, OneInsertsWhileTheOtherListsAndNothingIsLostOrMisread)
{
    const HomeInMemory home;
    ConsoleCapture quiet;
    UserManager people(databasePath());
    people.createTable();
    QProcess worker;
    worker.start(QStringLiteral(TESSARIN_STORE_WORKER), {QStringLiteral("insert"), QStringLiteral("300"), QStringLiteral("1")});
    ASSERT_TRUE(worker.waitForStarted()) << worker.errorString().toStdString();

    int listings = 0;
    int failedListings = 0;
    int failedLookups = 0;
    std::set<std::size_t> countsSeen;
    while (!worker.waitForFinished(1)) {
        const UserListAnswer all = people.getAllUsers();
        ++listings;
        if (!all)
            ++failedListings;
        else
            countsSeen.insert(all->size());
        if (people.findUserByID(QStringLiteral("W1")).failed)
            ++failedLookups;
    }
    EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
    EXPECT_EQ(worker.readAllStandardOutput().toStdString(), "inserted 300 failed 0\n");
    EXPECT_EQ(failedListings, 0) << listings << " listings\n" << quiet.text();
    EXPECT_EQ(failedLookups, 0) << quiet.text();
    // The reader really ran beside the writer: it saw the table in between.
    EXPECT_TRUE(std::any_of(countsSeen.begin(), countsSeen.end(), [](std::size_t n) { return n > 0 && n < 300; }))
        << listings << " listings";

    const UserListAnswer all = people.getAllUsers();
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 300u);
    for (std::size_t i = 0; i < all->size(); ++i) {
        EXPECT_EQ((*all)[i]->userNO, std::int64_t(i + 1));
        EXPECT_EQ((*all)[i]->strID, QStringLiteral("W%1").arg(i + 1));
    }
}

} // namespace
} // namespace tessarin
