// Which names in the data folder carry a person number: the person marker anywhere, read the same
// way by the listing, the count behind the start's refusal and the numbering of new people; and
// a folder that cannot be listed is never taken for one that holds nothing.
#include "StoredMeasurements.h"

#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"
#include "PPGResultManager.h"
#include "StderrCapture.h"
#include "UserInfo.h"
#include "UserManager.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace tessarin {
namespace {

using StoredMeasurementsTest = testing::ModelTestCase;

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

TEST_F(StoredMeasurementsTest, ANameCarriesEveryPersonMarkerInIt)
{
    struct Case {
        const char* name;
        std::vector<std::optional<std::int64_t>> numbers;
    };
    const Case cases[] = {
        {"a22500b7c20240305d0910e2f.ptg", {7}},
        {"a150000b12345c20991231d2359e40f.int", {12345}},
        {"a22500b7c20240305d0910e2f (1).ptg", {7}},
        {"copy of a22500b7c20240305d0910e2f.ptg", {7}},
        {"a22500b7c20240305d0910e2f.ptg~", {7}},
        {"a22500b7c20240305d0910e2F.ptg", {7}},
        {"b7c", {7}},
        {"a22500b3c20240305d0910e1f.ptg and a22500b12c20240305d0910e1f.ptg", {3, 12}},
        {"a22500b9223372036854775807c20240305d0910e1f.ptg", {kLargest}},
        {"a22500b9223372036854775808c20240305d0910e1f.ptg", {std::nullopt}},   // beyond 64 bits
        {"b99999999999999999999999c b5c", {std::nullopt, 5}},
        {"a22500b0c20240305d0910e2f.ptg", {}},    // no person has 0
        {"a22500b07c20240305d0910e2f.ptg", {}},   // not a marker's way of writing 7
        {"a22500b-7c20240305d0910e2f.ptg", {}},
        {"a22500bc20240305d0910e2f.ptg", {}},
        {"A22500B7C20240305D0910E2F.PTG", {}},
        {"a22500b7", {}},
        {"bb7cc", {7}},
        {"a22500b٧c20240305d0910e2f.ptg", {}},   // a digit, but not an ASCII one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const CarriedPersonNumbers read = personNumbersInName(name);
        EXPECT_EQ(std::vector(read.begin(), read.end()), c.numbers);
        const CarriedPersonNumbers fromBytes = personNumbersInName(std::string_view(c.name));
        EXPECT_EQ(std::vector(fromBytes.begin(), fromBytes.end()), c.numbers) << "the bytes read otherwise";
    }
}

// One file in the data folder, and an empty people table: whoever the listing shows the file
// for is counted for the start's refusal, and whoever the file's name carries is numbered past;
// a number no other can follow refuses the registration and names the file.
TEST_F(StoredMeasurementsTest, WhomTheListingShowsAFileForIsCountedAndNumberedPast)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> listedFor;
        std::int64_t next;   // -1: refused
    };
    const Case cases[] = {
        {"a22500b3c20240305d0910e1f.ptg", {3}, 4},
        {"a22500b3c20240305d0910e1f (1).ptg", {3}, 4},
        {"a22500b3c20240305d0910e1f - Copy.ptg", {3}, 4},
        {"copy of a22500b3c20240305d0910e1f.ptg", {3}, 4},
        {"a22500b3c20240305d0910e1f.ptg~", {3}, 4},
        {"a22500b3c20240305d0910e1F.ptg", {3}, 4},
        {"a22500b3c20240305d0910e1f.ptg.bak", {3}, 4},
        {"a22500b3c20240305d0910e1f.ptg and a22500b12c20240305d0910e1f.ptg", {3, 12}, 13},
        {"a22500b9223372036854775807c20240305d0910e1f.ptg", {kLargest}, -1},
        {"a22500b9223372036854775808c20240305d0910e1f.ptg", {}, -1},
        // Not listed, so not counted; but the person's deletion would take them.
        {"a22500b3c20240305d0910e1f.ini", {}, 4},
        {".tmp-a22500b3c20240305d0910e1f.ptg.5E0C", {}, 4},
        {"b3c notes.txt", {}, 4},
        // Nobody's.
        {"a22500b03c20240305d0910e1f.ptg", {}, 1},
        {"A22500B3C20240305D0910E1F.PTG", {}, 1},
    };
    const QString folder = dataFolderLocation();
    const QString database = product() + "/tessarin.db";
    PPGResultManager& files = PPGResultManager::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QFile::remove(database);
        // The table is there before the file comes: none is made beside measurement files.
        ASSERT_TRUE(QDir().mkpath(folder));
        UserManager people(database);
        people.createTable();
        ASSERT_TRUE(writeFile(folder + '/' + QString::fromUtf8(c.name), "x"));

        ConsoleCapture console;
        for (const std::int64_t number : {std::int64_t(3), std::int64_t(12), kLargest}) {
            UserInfo person;
            person.userNO = number;
            const bool listed = std::find(c.listedFor.begin(), c.listedFor.end(), number) != c.listedFor.end();
            EXPECT_EQ(files.loadResultList(person, QStringLiteral("ptg")).size(), listed ? 1u : 0u) << "person " << number;
        }
        const std::optional<StoredMeasurements> found = findStoredMeasurements(folder);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->files, c.listedFor.empty() ? 0 : 1);
        EXPECT_EQ(found->personNumbers, std::set<std::int64_t>(c.listedFor.begin(), c.listedFor.end()));

        UserInfo newcomer;
        newcomer.strID = QStringLiteral("N");
        newcomer.strName = QStringLiteral("New");
        newcomer.genderType = GanderType::Female;
        newcomer.yearBirth = 1980;
        newcomer.monthBirth = newcomer.dayBirth = 1;
        testing::StderrCapture told;
        EXPECT_EQ(people.insertUser(newcomer), c.next) << people.failureReason().toStdString();
        const QString path = folder + '/' + QString::fromUtf8(c.name);
        EXPECT_EQ(people.lastNumberFile(), c.next < 0 ? path : QString());
        if (c.next < 0) {
            EXPECT_EQ(people.failureReason(), path + " carries a person number that no other can follow");
            EXPECT_EQ(told.text(), "tessarin: nobody can be registered: " + people.failureReason().toStdString() + "\n");
            EXPECT_EQ(people.getAllUsers()->size(), 0u);
        }
    }
}

TEST_F(StoredMeasurementsTest, TheFolderIsCountedByItsRegularFilesAndAnUnlistableOneSaysWhy)
{
    const QString folder = dataFolderLocation();
    ConsoleCapture console;
    // A data folder not made yet holds nothing.
    std::optional<StoredMeasurements> found = findStoredMeasurements(folder);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->files, 0);
    EXPECT_EQ(found->highestPersonNumber, 0);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a look made the folder";

    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"a22500b3c20240305d0910e1f.ptg", "a22500b3c20240305d0910e1f.int",
                             "a22500b3c20240305d0910e1f.ini", "a90000b11c20240306d0800e1f.ptg",
                             ".tmp-a22500b40c20240305d0910e2f.ptg.5E0C"})
        ASSERT_TRUE(writeFile(folder + '/' + name, "x"));
    // A link or a folder of the name form is no measurement; the listing never shows either. The
    // link's number and the leftover's are taken all the same, as a deletion takes both.
    ASSERT_TRUE(QFile::link(folder + "/a22500b3c20240305d0910e1f.ptg", folder + "/a22500b50c20240305d0910e1f.ptg"));
    ASSERT_TRUE(QDir().mkpath(folder + "/a22500b60c20240305d0910e1f.ptg"));
    found = findStoredMeasurements(folder);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->files, 3);
    EXPECT_EQ(found->personNumbers, (std::set<std::int64_t>{3, 11}));
    EXPECT_EQ(found->highestPersonNumber, 50) << "a link's number counts as taken";
    EXPECT_EQ(found->lastNumberFile, "");

    // A file where the folder belongs cannot be listed: no answer, never "nothing stored".
    QDir(folder).removeRecursively();
    ASSERT_TRUE(writeFile(folder, "not a folder"));
    QString reason;
    EXPECT_FALSE(findStoredMeasurements(folder, &reason).has_value());
    EXPECT_EQ(reason, folder + ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_EQ(console.text(), "") << "a look printed";
}

} // namespace
} // namespace tessarin
