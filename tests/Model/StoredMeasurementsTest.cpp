// Which names in the data folder carry a person number: only a sample file of the program's
// own name form, as a regular file; and a folder that cannot be listed is never taken for one
// that holds nothing.
#include "StoredMeasurements.h"

#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tessarin {
namespace {

using StoredMeasurementsTest = testing::ModelTestCase;

TEST_F(StoredMeasurementsTest, OnlyASampleFileOfTheNameFormCarriesAPersonNumber)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {"a22500b7c20240305d0910e2f.ptg", 7},
        {"a150000b12345c20991231d2359e40f.int", 12345},
        {"a22500b9223372036854775807c20240305d0910e1f.ptg", 9223372036854775807},
        {"a22500b7c20240305d0910e2f.ini", std::nullopt},    // a note, no measurement
        {".tmp-a22500b7c20240305d0910e2f.ptg.5E0C", std::nullopt},   // an interrupted save
        {"a22500b7c20240305d0910e2f.ptg~", std::nullopt},
        {"copy of a22500b7c20240305d0910e2f.ptg", std::nullopt},
        {"a22500b0c20240305d0910e2f.ptg", std::nullopt},    // no person has 0
        {"a22500b-7c20240305d0910e2f.ptg", std::nullopt},
        {"a22500b9223372036854775808c20240305d0910e1f.ptg", std::nullopt},   // beyond 64 bits
        {"a22500b7c2024035d0910e2f.ptg", std::nullopt},
        {"a22500bc20240305d0910e2f.ptg", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(measurementPersonNumber(QString::fromLatin1(c.name)), c.number);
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
    EXPECT_EQ(found->highestPersonNumber(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a look made the folder";

    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"a22500b3c20240305d0910e1f.ptg", "a22500b3c20240305d0910e1f.int",
                             "a22500b3c20240305d0910e1f.ini", "a90000b11c20240306d0800e1f.ptg",
                             ".tmp-a22500b40c20240305d0910e2f.ptg.5E0C"})
        ASSERT_TRUE(writeFile(folder + '/' + name, "x"));
    // A link or a folder of the name form is no measurement; the listing never shows either.
    ASSERT_TRUE(QFile::link(folder + "/a22500b3c20240305d0910e1f.ptg", folder + "/a22500b50c20240305d0910e1f.ptg"));
    ASSERT_TRUE(QDir().mkpath(folder + "/a22500b60c20240305d0910e1f.ptg"));
    found = findStoredMeasurements(folder);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->files, 3);
    EXPECT_EQ(found->personNumbers, (std::set<std::int64_t>{3, 11}));
    EXPECT_EQ(found->highestPersonNumber(), 11);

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
