/*
 * Checks how DataContainerSingleton starts. With no saved settings it prints the language and then
 * the folder line, and holds the defaults. With a saved archive it takes those settings. With a
 * damaged or foreign archive it keeps the defaults, sets settingsArchiveUnreadable and leaves the
 * file as it was. shared() hands out one object whose fields keep their values between calls.
 */
#include "DataContainerSingleton.h"

#include "Console.h"
#include "DataFolder.h"
#include "ModelTestCase.h"
#include "SettingsArchive.h"

namespace tessarin {
namespace {

using DataContainerTest = testing::ModelTestCase;

TEST_F(DataContainerTest, FirstStartHasTheDefaultsAndPrintsLanguageThenFolder)
{
    ConsoleCapture console;
    const DataContainerSingleton state;
    // The language line comes before the folder line, so a swapped order fails this exact
    // comparison.
    EXPECT_EQ(console.text(), "en\nTessarin folder successfully created\n");
    EXPECT_EQ(state.masureMode, MeasureMode::HRVMode_3MIN);
    EXPECT_EQ(state.selectedUserInfo, nullptr);
    EXPECT_TRUE(state.selectedResults.empty());
    EXPECT_EQ(state.selectedResultIndex, 0);
    EXPECT_EQ(state.deletePassword, DeletePasswordMode::NOPASSWORDMODE);
    ASSERT_NE(state.setInfo, nullptr);
    EXPECT_EQ(state.setInfo->languageSet, LanguageType::ENGLISH);
    EXPECT_FALSE(state.settingsArchiveUnreadable);
}

TEST_F(DataContainerTest, LaterStartReadsTheSavedSettings)
{
    SetInfo saved = SetInfo::archiveDefaults();
    saved.serialPath = "/dev/ttyUSB1";
    saved.selectedRace = RaceType::WEST;
    {
        ConsoleCapture quiet;
        // The save's own output is caught here so that the capture below holds only what the start
        // prints.
        ASSERT_TRUE(saveSettingsArchive(saved));
    }
    ConsoleCapture console;
    const DataContainerSingleton state;
    EXPECT_TRUE(*state.setInfo == saved);
    // The folder exists now, so its request prints the error line.
    EXPECT_EQ(console.text().rfind("en\nCould not create the folder", 0), 0u) << console.text();
}

TEST_F(DataContainerTest, DamagedOrForeignSettingsLeaveTheDefaults)
{
    const QString path = product() + "/setup";
    // One archive is cut off in the middle of an object; the other is valid JSON with no SetInfo
    // entry. Both count as unreadable.
    for (const QByteArray& bytes : {QByteArray("{\"SetInfo\": {\"race_type\": 1"), QByteArray(R"({"Other": {}})")}) {
        ASSERT_TRUE(writeFile(path, bytes));
        ConsoleCapture quiet;
        const DataContainerSingleton state(path);
        EXPECT_EQ(state.setInfo->selectedRace, RaceType::ASIA);
        EXPECT_EQ(state.setInfo->languageSet, LanguageType::ENGLISH);
        EXPECT_TRUE(state.settingsArchiveUnreadable);
        EXPECT_EQ(readFile(path), bytes);   // not overwritten before a Save
    }
}

TEST_F(DataContainerTest, SharedInstanceIsOneObjectThatKeepsWhatWasWritten)
{
    ConsoleCapture quiet;
    DataContainerSingleton& first = DataContainerSingleton::shared();
    first.masureMode = MeasureMode::APGMode;
    first.selectedResultIndex = 3;
    DataContainerSingleton& second = DataContainerSingleton::shared();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.masureMode, MeasureMode::APGMode);
    EXPECT_EQ(second.selectedResultIndex, 3);
    // Putting the shared fields back keeps later tests that use the same object from starting in
    // APG mode at index 3.
    first.masureMode = MeasureMode::HRVMode_3MIN;
    first.selectedResultIndex = 0;
}

} // namespace
} // namespace tessarin
