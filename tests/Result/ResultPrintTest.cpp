// The print buttons of the two result screens: the shown result goes to the printer, analysed
// first when it has none and the analysis kept in the shared list; an index outside the list,
// no person or a failed note save prints nothing; the HRV report carries the reference range
// of the last load and writes the result to the console.
#include "APGResultViewController.h"
#include "Console.h"
#include "HRVResultViewController.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "ResultScreenTestSupport.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

class ResultPrintTest : public ::testing::Test {
protected:
    // Each test gets a fresh world whose person 7 has the three files, and each file gets an
    // analysis with its own type (newest 2, middle 4, oldest 0), so a test can tell from the type
    // which file's analysis a screen used.
    ResultPrintTest()
    {
        // The listing puts these newest first, so index 0 is kApgNewest, 1 kHrvMiddle and 2
        // kApgOldest; the tests below pick their file by these indices.
        world.source.files = {kApgOldest, kHrvMiddle, kApgNewest};
        world.source.analyses[kApgNewest] = apgAnalysis(2);
        world.source.analyses[kHrvMiddle] = apgAnalysis(4);
        world.source.analyses[kApgOldest] = apgAnalysis(0);
        Localize::setCurrentLanguage(QStringLiteral("en"));
    }
    // Puts the default language back so that later tests in the same process do not inherit
    // English.
    ~ResultPrintTest() override { Localize::resetCurrentLanguageToDefault(); }

    // Loads the screen as showing it does, willAppear and then the pending load run at once, so
    // the list and shown result exist before a click; the last test prints from a screen that
    // skipped this.
    template <typename Screen>
    void show(Screen& screen)
    {
        screen.willAppear();
        screen.runPendingLoad();
    }

    // False when the file cannot be opened; otherwise a PDF counts as one page when exactly one
    // "/Type /Page" is followed by a newline, space or slash, which leaves out "/Type /Pages", the
    // page tree.
    static bool isOnePagePdf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray pdf = file.readAll();
        return pdf.startsWith("%PDF") && pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") == 1;
    }

    // Declared before world, so it is constructed first and also takes what the world prints while
    // it is made.
    ConsoleCapture console;
    ResultScreenWorld world;
};

TEST_F(ResultPrintTest, TheApgButtonPrintsTheShownResult)
{
    // Index 2 is the oldest file, so a report of the first item would not pass; the print has to
    // follow the selected index.
    world.state.selectedResultIndex = 2;
    APGResultViewController screen(world.services());
    show(screen);
    screen.button("btnPrint").click();
    ASSERT_EQ(world.printer.printed.size(), 1u);
    const auto& printed = world.printer.printed[0];
    EXPECT_EQ(printed.kind, "apg");
    EXPECT_EQ(printed.person, world.state.selectedUserInfo);
    // The shared_ptrs are compared, so this holds only when the printer got the very object kept
    // in the shared state.
    EXPECT_EQ(printed.result, world.state.selectedResults[2]);   // the shared object itself
    EXPECT_TRUE(isOnePagePdf(printed.pdf));
}

TEST_F(ResultPrintTest, AResultWithoutAnalysisIsAnalysedFirstAndKeepsIt)
{
    APGResultViewController screen(world.services());
    show(screen);
    // The analysis is dropped after the load and the record cleared, so only what the print itself
    // asks for is counted.
    world.state.selectedResults[0]->ppgResult.reset();
    world.source.analysed.clear();
    screen.clickPrint();
    // Only the shown file is analysed, and its type 2 shows that the new analysis went into the
    // shared result.
    EXPECT_EQ(world.source.analysed, QStringList{kApgNewest});
    ASSERT_TRUE(world.state.selectedResults[0]->ppgResult);
    EXPECT_EQ(world.state.selectedResults[0]->ppgResult->type, 2);
    ASSERT_EQ(world.printer.printed.size(), 1u);

    // Printed again: the kept analysis serves.
    screen.clickPrint();
    // Still one name: the second print used the analysis kept by the first.
    EXPECT_EQ(world.source.analysed, QStringList{kApgNewest});
    EXPECT_EQ(world.printer.printed.size(), 2u);

    // A measurement that cannot be read still prints (a blank page); the next showing tries again.
    world.source.analyses.erase(kApgNewest);
    world.state.selectedResults[0]->ppgResult.reset();
    screen.clickPrint();
    EXPECT_EQ(world.printer.printed.size(), 3u);
    EXPECT_FALSE(world.state.selectedResults[0]->ppgResult);
}

TEST_F(ResultPrintTest, AnIndexOutsideTheListOrNoPersonPrintsNothing)
{
    // -1 lies below the list, 3 is one past the last of three files and 40 is far beyond; the
    // shared list starts empty each round.
    for (const std::int64_t index : {std::int64_t(-1), std::int64_t(3), std::int64_t(40)}) {
        world.state.selectedResults.clear();
        world.state.selectedResultIndex = index;
        APGResultViewController apg(world.services());
        show(apg);
        apg.clickPrint();
        HRVResultViewController hrv(world.services());
        show(hrv);
        hrv.clickPrint();
        // Streaming the index names the round that printed.
        EXPECT_TRUE(world.printer.printed.empty()) << index;
    }
    world.source.analysed.clear();
    world.state.selectedResultIndex = 0;
    APGResultViewController apg(world.services());
    show(apg);
    // The person is removed after the load, so a result is shown but there is no person when
    // printing.
    world.state.selectedUserInfo.reset();
    apg.clickPrint();
    EXPECT_TRUE(world.printer.printed.empty());
}

TEST_F(ResultPrintTest, AnEditedNoteIsAskedAboutFirstAndAFailedSaveStopsThePrint)
{
    // In input mode the comment view holds the stored note, "first note", and editing it leaves
    // text that differs from what was saved.
    world.state.setInfo->commentMode = CommentMode::INPUTMODE;
    world.notes.notes[kApgNewest] = QStringLiteral("first note");
    APGResultViewController screen(world.services());
    show(screen);
    screen.commentView().setPlainText(QStringLiteral("edited"));
    world.notes.failSaves = true;
    // One OK: the question about the edited note is answered yes, the save fails, nothing prints
    // and the edited text stays in the view.
    world.questions.answers = {true};
    screen.clickPrint();
    EXPECT_TRUE(world.printer.printed.empty());
    EXPECT_EQ(screen.commentView().toPlainText(), "edited");

    world.notes.failSaves = false;
    // Each confirm takes one answer and an empty queue answers false, so the second print needs
    // its own answer.
    world.questions.answers = {true};
    screen.clickPrint();
    EXPECT_EQ(world.notes.notes[kApgNewest], "edited");
    EXPECT_EQ(world.printer.printed.size(), 1u);
}

TEST_F(ResultPrintTest, TheHrvButtonPrintsWithTheLastReferenceRangeAndWritesTheResult)
{
    // Index 1 is kHrvMiddle, whose analysis has Age 44 and 120 dPw values.
    world.state.selectedResultIndex = 1;
    HRVResultViewController screen(world.services());
    show(screen);
    ASSERT_TRUE(screen.referenceRange());
    // Cleared so that the console text starts with what the print writes; rfind(…, 0) == 0 then
    // checks that prefix.
    console.clear();
    screen.clickPrint();
    ASSERT_EQ(world.printer.printed.size(), 1u);
    const auto& printed = world.printer.printed[0];
    EXPECT_EQ(printed.kind, "hrv");
    EXPECT_EQ(printed.result, world.state.selectedResults[1]);
    ASSERT_TRUE(printed.refRange);
    EXPECT_EQ(printed.refRange->TpUpper, screen.referenceRange()->TpUpper);
    EXPECT_EQ(printed.refRange->LFNormLower, screen.referenceRange()->LFNormLower);
    EXPECT_TRUE(isOnePagePdf(printed.pdf));
    const std::string& text = console.text();
    EXPECT_EQ(text.rfind("\u25BF PPGResultInfo\n  - measureMode: HRVMode_3MIN\n  - userNO: 7\n", 0), 0u) << text;
    EXPECT_NE(text.find("  - filename: \"" + kHrvMiddle.toStdString() + "\"\n"), std::string::npos);
    EXPECT_NE(text.find("    - Age: 44\n"), std::string::npos);
    // Arrays are written as their element count, here the 120 pulse values of apgAnalysis.
    EXPECT_NE(text.find("    - dPw: 120 elements\n"), std::string::npos);
}

TEST_F(ResultPrintTest, AnHrvScreenThatNeverLoadedPrintsNothing)
{
    // Neither willAppear nor the load ran, so the screen has no result and the print does not
    // analyse one either.
    HRVResultViewController screen(world.services());
    screen.clickPrint();
    EXPECT_TRUE(world.printer.printed.empty());
    EXPECT_TRUE(world.source.analysed.isEmpty());
}

} // namespace
} // namespace tessarin::testing
