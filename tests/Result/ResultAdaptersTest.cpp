// The result screens over the real note files and comment texts.
#include "APGResultViewController.h"
#include "AlertScript.h"
#include "CommentKeys.h"
#include "CustomPopUpButton.h"
#include "Console.h"
#include "DataFolder.h"
#include "Localize.h"
#include "MainTabViewController.h"
#include "StandInScreen.h"
#include "ResultAdapters.h"
#include "ResultScreenTestSupport.h"

#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

TEST(ResultAdaptersTest, NotesGoToTheNoteFileAndAFailedSaveSaysWhy)
{
    ConsoleCapture console;
    // With no note file yet, whatever an earlier test of the process saved.
    QDir(dataFolderPath()).removeRecursively();
    // The folder is recreated empty because saving a note needs it to exist.
    QDir().mkpath(dataFolderPath());
    NoteFileNotes notes;
    const PPGResultInfo result(kApgNewest);
    // A note that was never saved reads as an empty string.
    EXPECT_EQ(notes.loadComment(result), "");
    QString error;
    ASSERT_TRUE(notes.saveComment(result, QStringLiteral("line one\nline two"), error)) << error.toStdString();
    // Line breaks survive the save and the load.
    EXPECT_EQ(notes.loadComment(result), "line one\nline two");

    // A folder where the note file belongs: the save fails and the old note stays readable.
    const PPGResultInfo blocked(kApgOldest);
    // The directory is created under the exact name the note file would take, so writing the note
    // cannot succeed.
    ASSERT_TRUE(QDir().mkpath(QDir(dataFolderPath()).filePath(blocked.noteFileName())));
    EXPECT_FALSE(notes.saveComment(blocked, QStringLiteral("text"), error));
    // A failed save reports its reason through the error argument.
    EXPECT_FALSE(error.isEmpty());
}

TEST(ResultAdaptersTest, TheApgScreenSavesTheTypedNoteToItsFile)
{
    ConsoleCapture console;
    QDir().mkpath(dataFolderPath());
    ResultScreenWorld world;
    world.source.files = {kHrvMiddle};
    world.source.analyses[kHrvMiddle] = apgAnalysis(3);
    // In input mode the comment view holds text typed by the operator, which the screen offers to
    // save when it is left.
    world.state.setInfo->commentMode = CommentMode::INPUTMODE;
    NoteFileNotes notes;
    LocalizedComments comments;
    // The services are built by hand so that notes and comments go through the file and
    // string-table adapters and not through the world's own.
    ResultScreenServices services{world.state, world.source, notes, comments, world.questions, world.sheets,
                                  [&](const QString& tab) { world.tabs.append(tab); }, world.printer};
    APGResultViewController screen(services);
    screen.willAppear();
    screen.runPendingLoad();
    screen.commentView().setPlainText(QStringLiteral("Follow-up in two weeks."));
    // The one scripted answer says yes to the save question raised by Main.
    world.questions.answers = {true};
    screen.clickMain();
    // The note is read back from its file through the result itself, not through the screen.
    EXPECT_EQ(PPGResultInfo(kHrvMiddle).loadComment().value_or(QString()), "Follow-up in two weeks.");
}

TEST(ResultAdaptersTest, AutomaticCommentsComeFromTheStringTables)
{
    ConsoleCapture console;
    // German makes the comments come from a string table other than the default one.
    Localize::setCurrentLanguage(QStringLiteral("de"));
    ResultScreenWorld world;
    world.source.files = {kHrvMiddle};
    world.source.analyses[kHrvMiddle] = apgAnalysis(3);
    NoteFileNotes notes;
    LocalizedComments comments;
    ResultScreenServices services{world.state, world.source, notes, comments, world.questions, world.sheets, {},
                                  world.printer};
    APGResultViewController screen(services);
    screen.willAppear();
    screen.runPendingLoad();
    const PPGResult r = apgAnalysis(3);
    // The expected text is six comments joined by blank lines, in this fixed order.
    const QString expected = GetMeanHrtComment(r.hrtState) + "\n\n" + GetTPComment(r.tpState) + "\n\n" +
                             GetLFComment(r.lfState) + "\n\n" + GetRatioComment(r.RatioScore) + "\n\n" +
                             GetHrvComment(r.artifact, r.sdnnState, r.psiState, r.msiState, r.minHrt) + "\n\n" +
                             GetApgComment(r.type, r.Age);
    EXPECT_EQ(screen.commentView().toPlainText(), expected);
    // No raw string key is left in the text, so every key was found in the table.
    EXPECT_FALSE(screen.commentView().toPlainText().contains("IDS_"));
    Localize::resetCurrentLanguageToDefault();
}

TEST(ResultAdaptersTest, QuestionsAreWarningsWithOkThenCancel)
{
    platform::AlertScript script;
    // Answers are button indices: 0 is the first button (OK) and gives true, 1 is Cancel and gives
    // false, and the third answer closes the message shown by tell.
    script.answer(0).answer(1).answer(0);
    AlertQuestions questions;
    EXPECT_TRUE(questions.confirm(QStringLiteral("Do you want to save the result comment?")));
    EXPECT_FALSE(questions.confirm(QStringLiteral("Do you want to save the result comment?")));
    questions.tell(QStringLiteral("Not saved"), QStringLiteral("Disk full"));
    ASSERT_EQ(script.shown().size(), 3u);
    const platform::RecordedAlert& prompt = script.shown()[0];
    // The question goes into the informative text and leaves the message text empty.
    EXPECT_EQ(prompt.messageText, "");
    EXPECT_EQ(prompt.informativeText, "Do you want to save the result comment?");
    EXPECT_EQ(prompt.alertStyle, platform::AlertStyle::Warning);
    EXPECT_EQ(prompt.buttonTitles, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(script.shown()[2].messageText, "Not saved");
    // A message shown with tell has the single button OK.
    EXPECT_EQ(script.shown()[2].buttonTitles, QStringList{"OK"});
}

TEST(ResultAdaptersTest, InTheTabControllerTheScreenLoadsWhenSelectedAndSwitchesThroughIt)
{
    ConsoleCapture console;
    ResultScreenWorld world;
    world.source.files = {kApgNewest};
    world.source.analyses[kApgNewest] = apgAnalysis();
    ResultScreenServices services = world.services();
    // With no selectTab callback, the screen switches tabs through the tab controller.
    services.selectTab = {};   // through the tab controller
    MainTabViewController tabs;
    tabs.addTab(QStringLiteral("mainTab"), new testing::StandInScreen);
    auto* screen = new APGResultViewController(services);
    tabs.addTab(QStringLiteral("apgResultTab"), screen);
    tabs.appearInitialTab();
    // Adding the screen does not schedule its load; selecting its tab does.
    EXPECT_FALSE(screen->loadPending());
    tabs.selectTab(QStringLiteral("apgResultTab"));
    EXPECT_TRUE(screen->loadPending());
    screen->runPendingLoad();
    // The single stored file gives one entry in the result popup.
    EXPECT_EQ(screen->resultPopup().count(), 1);
    screen->clickMain();
    EXPECT_EQ(tabs.selectedIdentifier(), "mainTab");
}

} // namespace
} // namespace tessarin::testing
