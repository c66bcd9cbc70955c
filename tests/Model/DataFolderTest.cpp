/*
 * Exercises the path functions for the Documents/Tessarin folders. Each request tries to make its
 * folder and prints either kCreated or one error line. It returns the path whether or not the
 * folder could be made. Folders made on the way get mode 0700, while Documents keeps the mode the
 * umask gives. dataFolderProblem names a plain file that sits where the product folder belongs,
 * together with its owner, and reports nothing for a folder that is missing or that this account
 * can write.
 */
#include "DataFolder.h"

#include "AccountName.h"
#include "Console.h"
#include "DataFolderAccess.h"
#include "ModelTestCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessarin {
namespace {

using DataFolderTest = testing::ModelTestCase;

constexpr char kCreated[] = "Tessarin folder successfully created\n";

// True only if the text opens with the error line for this folder, including the system message
// for EEXIST, and holds exactly one line feed, so a second printed line fails the check.
bool startsWithErrorLine(const std::string& text, const QString& folder)
{
    const std::string line = "Could not create the folder \"" + folder.toStdString() + "\": " + std::strerror(EEXIST);
    return text.rfind(line, 0) == 0
        && std::count(text.begin(), text.end(), '\n') == 1;
}

TEST_F(DataFolderTest, FirstStartMakesTheProductFolderAndLaterRequestsPrintOneErrorLine)
{
    ASSERT_TRUE(QDir(documents()).exists() == false);
    ConsoleCapture console;
    // The setup path makes the product folder, so the database path requested next finds the
    // folder already there and prints the EEXIST error line instead.
    EXPECT_EQ(setupFilePath(), product() + "/setup");
    EXPECT_EQ(console.text(), kCreated);
    EXPECT_TRUE(QFileInfo(product()).isDir());

    console.clear();
    EXPECT_EQ(databasePath(), product() + "/tessarin.db");
    EXPECT_TRUE(startsWithErrorLine(console.text(), product())) << console.text();

    console.clear();
    EXPECT_EQ(dataFolderPath(), product() + "/Data");
    EXPECT_EQ(console.text(), kCreated);
    console.clear();
    EXPECT_EQ(dataFolderPath(), product() + "/Data");
    EXPECT_TRUE(startsWithErrorLine(console.text(), product() + "/Data")) << console.text();
}

TEST_F(DataFolderTest, DataFolderRequestedFirstMakesItsParentsWithOneLine)
{
    // A fresh Linux account often has no ~/Documents at all.
    ConsoleCapture console;
    EXPECT_EQ(dataFolderPath(), product() + "/Data");
    EXPECT_EQ(console.text(), kCreated);
    EXPECT_TRUE(QFileInfo(product() + "/Data").isDir());
    // The product folder made on the way is as private as the one asked for; the account's
    // Documents folder keeps the usual mode.
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777;
    };
    // umask can only be read by setting it, so 022 is set and the old mask is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // Both folders that were made are 0700 whatever the mask; Documents, also made on the way,
    // gets 0777 less the mask.
    EXPECT_EQ(mode(product()), 0700u);
    EXPECT_EQ(mode(product() + "/Data"), 0700u);
    EXPECT_EQ(mode(documents()), 0777u & ~mask);
}

TEST_F(DataFolderTest, DeletedDataFolderIsMadeAgain)
{
    ConsoleCapture console;
    (void)dataFolderPath();
    ASSERT_TRUE(QDir(product() + "/Data").removeRecursively());
    console.clear();
    EXPECT_EQ(dataFolderPath(), product() + "/Data");
    EXPECT_EQ(console.text(), kCreated);
}

TEST_F(DataFolderTest, FolderThatCannotBeMadeIsReportedAndThePathStillReturned)
{
    // A plain file where the product folder belongs.
    ASSERT_TRUE(writeFile(product(), "not a folder"));
    ConsoleCapture console;
    // With a plain file in its place the product folder cannot be made, yet the Data path still
    // comes back and no success line is printed.
    EXPECT_EQ(dataFolderPath(), product() + "/Data");
    EXPECT_NE(console.text().find("Could not create the folder"), std::string::npos);
    EXPECT_EQ(console.text().find("successfully"), std::string::npos);
}

TEST_F(DataFolderTest, CreateDirectoryWithoutIntermediatesNeedsTheParent)
{
    ConsoleCapture console;
    // Without intermediates the call fails while Tessarin is missing and makes nothing; with
    // intermediates it makes both levels.
    EXPECT_FALSE(createDirectoryInSearchPath("Tessarin/Data", false, QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(QFileInfo(product()).exists());
    EXPECT_TRUE(createDirectoryInSearchPath("Tessarin/Data", true, QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(QFileInfo(product() + "/Data").isDir());
}

TEST_F(DataFolderTest, AFileWhereTheProductFolderBelongsIsNamedAndLeftAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(documentsFolderPath()));
    const QString product = documentsFolderPath() + QStringLiteral("/Tessarin");
    {
        QFile file(product);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    const auto problem = dataFolderProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->path, product);
    EXPECT_TRUE(problem->notAFolder);
    EXPECT_EQ(problem->owner, thisAccountName());
    EXPECT_TRUE(QFileInfo(product).isFile());
}

TEST_F(DataFolderTest, AFolderThisAccountCanWriteHasNoProblemMadeOrNot)
{
    // A product folder that does not exist yet is not a problem, and asking about it does not make
    // it.
    EXPECT_EQ(dataFolderProblem(), std::nullopt);   // nothing made yet
    EXPECT_FALSE(QFileInfo::exists(productFolderLocation()));
    ConsoleCapture quiet;
    dataFolderPath();
    EXPECT_EQ(dataFolderProblem(), std::nullopt);
}

} // namespace
} // namespace tessarin
