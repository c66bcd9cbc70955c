// The APG result screen with stand-in services: the shared list, the delayed load, the
// analysis cached in the result, the pop-up, the table, the scores, and the comment area in
// automatic and typed-note mode.
#include "APGResultViewController.h"
#include "BarGraphView.h"
#include "Console.h"
#include "CustomPopUpButton.h"
#include "Localize.h"
#include "PictureView.h"
#include "QvHoverNSButton.h"
#include "ProgressAlert.h"
#include "ResultNavigationCases.h"
#include "ResultScreenTestSupport.h"
#include "ScrollGraphView.h"
#include "TimeZoneScope.h"
#include "WidgetScreenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

// Blue marks the table row of the shown wave type; every other row is expected in black.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// Runs the event loop in slices of at most 10 ms until `milliseconds` have passed, so timers such
// as the screen's delayed load can fire meanwhile. The time is only checked after each slice, so
// the wait can run a little over.
void waitMilliseconds(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Reads the WindowText role of the label's palette, the colour the table tests compare with kBlue
// and kBlack.
QColor textColor(const QLabel& label)
{
    return label.palette().color(QPalette::WindowText);
}

// Each test gets a fresh world and English as the current language; the destructor restores the
// default language so the next test does not inherit it.
class APGResultScreenTest : public ::testing::Test {
protected:
    APGResultScreenTest()
    {
        // The screen lists these newest first: index 0 is kApgNewest, index 1 the HRV measurement
        // and index 2 kApgOldest, as the pop-up tests below rely on.
        world.source.files = {kApgOldest, kHrvMiddle, kApgNewest};
        // The number given to apgAnalysis is the wave type, which the screen shows as type number
        // plus one: type 2 gives caption "IDS_TYPE_DEF" with 3, picture Wavetype_3 and row 2 in
        // blue.
        world.source.analyses[kApgNewest] = apgAnalysis(2);
        world.source.analyses[kHrvMiddle] = apgAnalysis(4);
        world.source.analyses[kApgOldest] = apgAnalysis(0);
        Localize::setCurrentLanguage(QStringLiteral("en"));
    }
    ~APGResultScreenTest() override { Localize::resetCurrentLanguageToDefault(); }

    // Appears and runs the load at once.
    void show(APGResultViewController& screen)
    {
        // willAppear only schedules the load, leaving loadPending true for loadDelayMilliseconds;
        // runPendingLoad runs it at once so the tests need not wait.
        screen.willAppear();
        screen.runPendingLoad();
    }
    // In typed-note mode the comment area is editable, and leaving the screen compares its text
    // with the note as loaded.
    void useTypedNotes() { world.state.setInfo->commentMode = CommentMode::INPUTMODE; }

    // Catches what the screen writes to the console; the pop-up test looks there for the chosen
    // result's list title.
    ConsoleCapture console;
    // Records what the screen does: listings and analysed count file listings and analyses, sheets
    // counts the progress sheet, tabs and questions record navigation and prompts.
    ResultScreenWorld world;
};

// The screen that opens after a measurement in the hour the clocks go back shows that
// measurement, not the one of the clock's later reading 20 minutes before it.
TEST_F(APGResultScreenTest, AfterTheClocksGoBackTheMeasurementJustTakenIsShown)
{
    // Each case names a zone and two files from the hour its clocks repeat. Per the comment above,
    // earlier carries the later clock reading yet was taken before justTaken.
    const struct {
        const char* zone;
        QString earlier;
        QString justTaken;
    } cases[] = {
        {"Europe/Berlin", QStringLiteral("a22500b7c20241027d0250e4f.ptg"), QStringLiteral("a22500b7c20241027d0210e5f.ptg")},
        {"America/Los_Angeles", QStringLiteral("a22500b7c20241103d0150e4f.ptg"),
         QStringLiteral("a22500b7c20241103d0110e5f.ptg")},
    };
    for (const auto& c : cases) {
        // The zone holds for this iteration only; if it cannot be set, missing() tells what is
        // absent and the case stops rather than running in the wrong zone.
        TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        world.source.files = {kApgOldest, kHrvMiddle, kApgNewest, c.earlier, c.justTaken};
        world.source.analyses[c.earlier] = apgAnalysis(1);
        world.source.analyses[c.justTaken] = apgAnalysis(3);
        // analysed is cleared so the last check sees only what this screen analyses.
        world.source.analysed.clear();
        // As the measurement screen leaves it.
        world.state.selectedResults.clear();
        // An empty shared list with index 0 makes the screen list the files itself and show the
        // first entry, which must be justTaken even though earlier reads later on the clock.
        world.state.selectedResultIndex = 0;
        APGResultViewController screen(world.services());
        show(screen);
        ASSERT_FALSE(world.state.selectedResults.empty());
        EXPECT_EQ(world.state.selectedResults[0]->filename, c.justTaken) << c.zone;
        EXPECT_EQ(screen.resultPopup().currentIndex(), 0) << c.zone;
        EXPECT_EQ(screen.resultPopup().itemText(0), world.state.selectedResults[0]->listTitle()) << c.zone;
        // Only the shown result is analysed; the others wait until they are chosen.
        EXPECT_EQ(world.source.analysed, QStringList{c.justTaken}) << c.zone;
    }
}

TEST_F(APGResultScreenTest, FillsTheSharedListOnceAndShowsTheSelectedResult)
{
    APGResultViewController screen(world.services());
    show(screen);
    // One listing filled the shared list that the screen stores back into world.state.
    EXPECT_EQ(world.source.listings, 1);
    ASSERT_EQ(world.state.selectedResults.size(), 3u);
    EXPECT_EQ(world.state.selectedResults[0]->filename, kApgNewest);
    // The screen holds the same objects as the shared list, so an analysis cached in one result is
    // seen by every screen sharing it.
    EXPECT_EQ(screen.shownResults()[0].get(), world.state.selectedResults[0].get());   // the same objects
    EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
    EXPECT_EQ(screen.genderLabel().text(), localized("IDS_STRING_MALE"));
    EXPECT_EQ(screen.resultPopup().count(), 3);
    EXPECT_EQ(screen.resultPopup().currentIndex(), 0);
    EXPECT_EQ(screen.resultPopup().itemText(0), world.state.selectedResults[0]->listTitle());
    EXPECT_EQ(world.source.analysed, QStringList{kApgNewest});

    // A second screen (or this one again) reuses the list and the analysis.
    APGResultViewController other(world.services());
    show(other);
    show(screen);
    // A non-empty shared list is not listed again, and a result that already carries its analysis
    // is not analysed again.
    EXPECT_EQ(world.source.listings, 1);
    EXPECT_EQ(world.source.analysed, QStringList{kApgNewest});
}

// An empty listing is still stored back, so listings is 1; with nothing to analyse no sheet is
// raised, while the person's name still shows.
TEST_F(APGResultScreenTest, AnEmptyListIsStoredBackAndShowsNothing)
{
    world.source.files.clear();
    APGResultViewController screen(world.services());
    show(screen);
    EXPECT_TRUE(world.state.selectedResults.empty());
    EXPECT_EQ(world.source.listings, 1);
    EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
    EXPECT_EQ(screen.resultPopup().count(), 0);
    EXPECT_EQ(world.sheets.begun, 0);
    EXPECT_FALSE(screen.waveTypePicture().isVisible());
}

// Without a selected person the files are never listed and the name stays empty.
TEST_F(APGResultScreenTest, NoPersonLeavesTheScreenCleared)
{
    world.state.selectedUserInfo.reset();
    APGResultViewController screen(world.services());
    show(screen);
    EXPECT_EQ(world.source.listings, 0);
    EXPECT_EQ(screen.nameLabel().text(), "");
    EXPECT_EQ(screen.resultPopup().count(), 0);
    EXPECT_EQ(world.sheets.begun, 0);
}

TEST_F(APGResultScreenTest, TheSheetIsRaisedAndEndedEveryTimeButTheAnalysisRunsOnce)
{
    APGResultViewController screen(world.services());
    // Only a shown screen has a window to raise the progress sheet on; the sheet is raised and
    // ended on every load.
    screen.show();   // a screen on show has a window for the sheet
    show(screen);
    show(screen);
    EXPECT_EQ(world.sheets.begun, 2);
    EXPECT_EQ(world.sheets.ended, 2);
    // The sheet's informative text names the result being loaded.
    EXPECT_EQ(screen.progressAlert().informativeText(), world.state.selectedResults[0]->listTitle());
    EXPECT_EQ(world.source.analysed.size(), 1);
    // After a new measurement the list is emptied: everything is analysed anew.
    world.state.selectedResults.clear();
    show(screen);
    EXPECT_EQ(world.source.analysed.size(), 2);
}

TEST_F(APGResultScreenTest, AScreenLeftBeforeItsLoadWorksWithoutTheSheet)
{
    APGResultViewController screen(world.services());
    // With no window there is no sheet, yet the load still analyses the shown result.
    show(screen);   // never shown
    EXPECT_EQ(world.sheets.begun, 0);
    EXPECT_EQ(world.source.analysed.size(), 1);
}

TEST_F(APGResultScreenTest, LeavingAndReturningWithinTheDelayListsEachResultOnce)
{
    APGResultViewController screen(world.services());
    // Leaving and coming back within the delay must not run a second load: one load runs after the
    // delay, giving three pop-up items and one analysis.
    screen.willAppear();
    waitMilliseconds(100);
    screen.willDisappear();
    screen.willAppear();
    EXPECT_TRUE(screen.loadPending());
    waitMilliseconds(APGResultViewController::loadDelayMilliseconds + 200);
    EXPECT_FALSE(screen.loadPending());
    EXPECT_EQ(screen.resultPopup().count(), 3);
    EXPECT_EQ(world.source.analysed.size(), 1);
}

TEST_F(APGResultScreenTest, AResultWhoseFileCannotBeReadShowsNothingAndIsTriedAgain)
{
    // With no analysis for kApgNewest, reading it fails: the sheet still begins and ends once and
    // the values stay empty.
    world.source.analyses.erase(kApgNewest);
    APGResultViewController screen(world.services());
    screen.show();
    show(screen);
    EXPECT_EQ(world.sheets.begun, 1);
    EXPECT_EQ(world.sheets.ended, 1);
    EXPECT_FALSE(world.state.selectedResults[0]->ppgResult.has_value());
    EXPECT_FALSE(screen.waveTypePicture().isVisible());
    EXPECT_EQ(screen.spValue().text(), "");
    EXPECT_EQ(screen.typeShare(0).text(), "");
    // The list keeps all three entries, and since the failure is not cached the next load tries
    // the analysis again.
    EXPECT_EQ(screen.resultPopup().count(), 3);
    show(screen);
    EXPECT_EQ(world.source.analysed.size(), 2);
}

TEST_F(APGResultScreenTest, PopUpMovesBetweenResultsAndScreens)
{
    APGResultViewController screen(world.services());
    show(screen);
    // The oldest APG result is shown in place.
    screen.clickResultPopup(2);
    EXPECT_EQ(world.state.selectedResultIndex, 2);
    EXPECT_EQ(screen.shownIndex(), 2);
    EXPECT_TRUE(world.tabs.isEmpty());
    EXPECT_EQ(screen.waveTypeCaption().text(), localizedFormat("IDS_TYPE_DEF", {1}));
    EXPECT_NE(console.text().find(world.state.selectedResults[2]->listTitle().toStdString()), std::string::npos);
    // The HRV measurement belongs to the other result screen.
    screen.clickResultPopup(1);
    EXPECT_EQ(world.state.selectedResultIndex, 1);
    EXPECT_EQ(world.tabs, QStringList{"hrvResultTab"});
    // Indices outside the list do nothing.
    for (int index : {-1, 3}) {
        screen.clickResultPopup(index);
        EXPECT_EQ(world.state.selectedResultIndex, 1);
        EXPECT_EQ(world.tabs.size(), 1);
    }
    // The screen starts where the pop-up left the shared index.
    world.state.selectedResultIndex = 2;
    show(screen);
    EXPECT_EQ(screen.resultPopup().currentIndex(), 2);
}

TEST_F(APGResultScreenTest, TypeTableScoresAndWaves)
{
    APGResultViewController screen(world.services());
    show(screen);
    // kApgNewest has wave type 2, so row 2's caption and share are blue.
    for (int row = 0; row < APGResultViewController::typeRows; ++row) {
        EXPECT_EQ(screen.typeCaption(row).text(), localizedFormat("IDS_TYPE_DEF", {row + 1}));
        EXPECT_EQ(textColor(screen.typeCaption(row)), row == 2 ? kBlue : kBlack) << row;
        EXPECT_EQ(textColor(screen.typeShare(row)), row == 2 ? kBlue : kBlack) << row;
    }
    // Rows 5 and 6 show the same word, while row 0 has its own.
    EXPECT_EQ(screen.typeWord(5).text(), localized("IDS_TYPE_FG_STR"));
    EXPECT_EQ(screen.typeWord(6).text(), localized("IDS_TYPE_FG_STR"));
    EXPECT_EQ(screen.typeWord(0).text(), localized("IDS_TYPE_A_STR"));
    // Shares show one decimal and a percent sign.
    EXPECT_EQ(screen.typeShare(2).text(), "30.2%");
    EXPECT_EQ(screen.typeShare(0).text(), "10.0%");
    EXPECT_EQ(screen.waveTypePicture().imageName(), "Wavetype_3");
    EXPECT_TRUE(screen.waveTypePicture().hasImage());
    // The bar gets the unrounded 42.3 while the label shows 42.
    EXPECT_EQ(screen.spValue().text(), "42");   // rounded once
    EXPECT_DOUBLE_EQ(screen.spBar().value, 42.3);
    EXPECT_EQ(screen.spLevel().text(), localized("IDS_APGRPT_SCORE_NORMAL"));
    EXPECT_EQ(screen.rbvValue().text(), "72");
    EXPECT_EQ(screen.rbvLevel().text(), localized("IDS_APGRPT_SCORE_HIGH"));

    // The acceleration graph holds 120 samples with x guides at five points labelled a to e and
    // one y guide halfway between its minimum and maximum; the pulse graph gets the five x guides
    // and no y guide.
    const ScrollGraphView& apg = screen.accelerationGraph();
    EXPECT_EQ(apg.dataFloats.size(), 120);
    EXPECT_EQ(apg.maxXCount, 120);
    EXPECT_EQ(apg.guideLineX, (QList<double>{10, 25, 40, 60, 80}));
    EXPECT_EQ(apg.guideLableX, (QStringList{"a", "b", "c", "d", "e"}));
    ASSERT_EQ(apg.guideLineY.size(), 1);
    EXPECT_DOUBLE_EQ(apg.guideLineY[0], (apg.maxYval + apg.minYval) * 0.5);
    EXPECT_EQ(screen.pulseGraph().guideLineX.size(), 5);
    EXPECT_TRUE(screen.pulseGraph().guideLineY.isEmpty());
}

TEST_F(APGResultScreenTest, WaveTypesOutsideTheTable)
{
    struct Case {
        std::int32_t type;
        const char* picture;
        int caption;
        int blueRow;   // -1: none
    };
    // Types 0, 5 and 6 show picture and caption number type plus one and blue that row. Types 7
    // and -1 fall outside the rows: picture and caption 7, and no row is blue.
    const Case cases[] = {{0, "Wavetype_1", 1, 0}, {5, "Wavetype_6", 6, 5}, {6, "Wavetype_7", 7, 6},
                          {7, "Wavetype_7", 7, -1}, {-1, "Wavetype_7", 7, -1}};
    for (const Case& c : cases) {
        world.state.selectedResults.clear();
        world.source.analyses[kApgNewest] = apgAnalysis(c.type);
        APGResultViewController screen(world.services());
        show(screen);
        EXPECT_EQ(screen.waveTypePicture().imageName(), QString::fromLatin1(c.picture)) << c.type;
        EXPECT_EQ(screen.waveTypeCaption().text(), localizedFormat("IDS_TYPE_DEF", {c.caption})) << c.type;
        for (int row = 0; row < APGResultViewController::typeRows; ++row)
            EXPECT_EQ(textColor(screen.typeWord(row)), row == c.blueRow ? kBlue : kBlack) << c.type << " " << row;
    }
}

TEST_F(APGResultScreenTest, NonFiniteValuesShowAsEmptyText)
{
    // NaN shares, a NaN SP score and an infinite RBV score must all show as empty text; the SP
    // level stays empty too.
    PPGResult r = apgAnalysis(-1);
    r.dtype.assign(8, std::numeric_limits<double>::quiet_NaN());
    r.dSPScore = std::numeric_limits<double>::quiet_NaN();
    r.dRBVScore = std::numeric_limits<double>::infinity();
    world.source.analyses[kApgNewest] = r;
    APGResultViewController screen(world.services());
    show(screen);
    EXPECT_EQ(screen.typeShare(0).text(), "");
    EXPECT_EQ(screen.spValue().text(), "");
    EXPECT_EQ(screen.spLevel().text(), "");
    EXPECT_EQ(screen.rbvValue().text(), "");
}

// A recording without usable beats reads as no result. With automatic comments the notice
// takes their place; with typed notes the note is still loaded, edited and saved, and the
// notice stands over the empty pulse-wave graph.
TEST_F(APGResultScreenTest, NoUsableBeatsShowsNothingButTheNoticeAndTheNoteStillWorks)
{
    // A result with no usable beats and a stored note, tried in both comment modes.
    world.source.analyses[kApgNewest] = noBeatsAnalysis(false);
    world.notes.notes[kApgNewest] = "contact was poor";
    for (CommentMode mode : {CommentMode::COMMENTMODE, CommentMode::INPUTMODE}) {
        world.state.setInfo->commentMode = mode;
        APGResultViewController screen(world.services());
        // Sizing to the design size and grabbing lets the layout run, so the visibility checks
        // below see the notice as drawn.
        screen.resize(kResultDesignSize);
        show(screen);
        for (int row = 0; row < APGResultViewController::typeRows; ++row) {
            EXPECT_EQ(screen.typeCaption(row).text(), "") << row;
            EXPECT_EQ(screen.typeWord(row).text(), "") << row;
            EXPECT_EQ(screen.typeShare(row).text(), "") << row;
        }
        EXPECT_EQ(screen.waveTypeCaption().text(), "");
        EXPECT_FALSE(screen.waveTypePicture().isVisibleTo(&screen));
        for (QLabel* label : {&screen.spValue(), &screen.rbvValue(), &screen.spLevel(), &screen.rbvLevel()})
            EXPECT_EQ(label->text(), "");
        EXPECT_EQ(screen.spBar().value, 0);
        EXPECT_EQ(screen.rbvBar().value, 0);
        EXPECT_TRUE(screen.pulseGraph().dataFloats.isEmpty());
        EXPECT_TRUE(screen.accelerationGraph().dataFloats.isEmpty());
        EXPECT_TRUE(screen.accelerationGraph().guideLineX.isEmpty());
        EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
        screen.grab();
        // In automatic mode the notice fills the read-only comment area and the separate notice
        // stays hidden.
        if (mode == CommentMode::COMMENTMODE) {
            EXPECT_EQ(screen.commentView().toPlainText(), localized("IDS_RESULT_NO_BEATS"));
            EXPECT_TRUE(screen.commentView().isReadOnly());
            EXPECT_FALSE(screen.noBeatsNotice().isVisibleTo(&screen));
            continue;
        }
        // In typed mode the stored note loads editable, the separate notice stands over the empty
        // graph, and an edit answered with OK is saved before going to mainTab.
        EXPECT_EQ(screen.commentView().toPlainText(), "contact was poor");
        EXPECT_FALSE(screen.commentView().isReadOnly());
        EXPECT_TRUE(screen.noBeatsNotice().isVisibleTo(&screen));
        EXPECT_EQ(screen.noBeatsNotice().text(), localized("IDS_RESULT_NO_BEATS"));
        saveScreenshot(screen, QStringLiteral("apg_result_no_beats_typed_note"));
        screen.commentView().setPlainText("contact was poor; measured again");
        world.questions.answers = {true};
        screen.clickMain();
        EXPECT_EQ(world.notes.notes[kApgNewest], "contact was poor; measured again");
        EXPECT_EQ(world.tabs.last(), "mainTab");
    }
}

TEST_F(APGResultScreenTest, AutomaticCommentsOfAnApgAndAnHrvMeasurement)
{
    APGResultViewController screen(world.services());
    show(screen);
    // The automatic comment is built from the analysis: "APG 2 44" for type 2, then "APG 0 44"
    // once the oldest result is chosen.
    EXPECT_EQ(screen.commentView().toPlainText(), "APG 2 44");
    EXPECT_TRUE(screen.commentView().isReadOnly());
    screen.clickResultPopup(2);
    EXPECT_EQ(screen.commentView().toPlainText(), "APG 0 44");

    world.state.selectedResultIndex = 1;   // the 3-minute measurement
    show(screen);
    // The HRV measurement's comment holds its HRV parts separated by blank lines and ends with its
    // APG line for type 4.
    EXPECT_EQ(screen.commentView().toPlainText(),
              "HRT 2\n\nTP 1\n\nLF 3\n\nRATIO 230\n\nHRV 2 2 1 3 58\n\nAPG 4 44");
    // Automatic mode never asks.
    screen.commentView().setPlainText("typed over");
    screen.clickNext();
    EXPECT_TRUE(world.questions.asked.isEmpty());
}

TEST_F(APGResultScreenTest, TypedNoteIsSavedOnOkAndNotOnCancel)
{
    useTypedNotes();
    world.notes.notes[kApgNewest] = "first note";
    APGResultViewController screen(world.services());
    show(screen);
    EXPECT_FALSE(screen.commentView().isReadOnly());
    EXPECT_EQ(screen.commentView().toPlainText(), "first note");

    // Unchanged: no prompt.
    screen.clickMain();
    EXPECT_TRUE(world.questions.asked.isEmpty());
    EXPECT_EQ(world.tabs, QStringList{"mainTab"});

    // Edited, Cancel: nothing saved, the action goes on.
    screen.commentView().setPlainText("edited");
    world.questions.answers = {false};
    screen.clickNext();
    EXPECT_EQ(world.questions.asked, QStringList{"Do you want to save the result comment?"});
    EXPECT_EQ(world.notes.notes[kApgNewest], "first note");
    EXPECT_EQ(world.tabs.last(), "apgHistoryTab");

    // OK: saved, and a later action asks again (the note as loaded is what it compares with).
    world.questions.answers = {true, false};
    screen.clickPrint();
    EXPECT_EQ(world.notes.notes[kApgNewest], "edited");
    screen.clickMain();
    EXPECT_EQ(world.questions.asked.size(), 3);
    EXPECT_EQ(world.tabs.last(), "mainTab");
}

TEST_F(APGResultScreenTest, AnUnchangedNoteWithOtherLineEndsOrFixedSpacesDoesNotAsk)
{
    // Notes written elsewhere may end their lines with CR LF, hold a no-break space or a
    // line separator; the text area shows them as plain lines and spaces, and an operator
    // who changed nothing is not asked to save.
    useTypedNotes();
    // CR LF, a no-break space and a line separator are shown as plain line breaks and spaces; that
    // difference alone must count as unchanged, with no question and no save.
    world.notes.notes[kApgNewest] = QStringLiteral("line one\r\nline\u00A0two\u2028three");
    APGResultViewController screen(world.services());
    show(screen);
    world.questions.answers = {true};
    screen.clickMain();
    EXPECT_TRUE(world.questions.asked.isEmpty());
    EXPECT_EQ(world.notes.saves, 0);
    EXPECT_EQ(world.tabs, QStringList{"mainTab"});
    // An edit still asks.
    screen.commentView().appendPlainText(QStringLiteral("four"));
    world.questions.answers = {false};
    screen.clickMain();
    EXPECT_EQ(world.questions.asked.size(), 1);
}

TEST_F(APGResultScreenTest, AFailedSaveIsToldAndKeepsTheTextAndTheScreen)
{
    useTypedNotes();
    // Every save fails here: the error, containing "No space left on device", is told once, no tab
    // is opened and the typed text stays.
    world.notes.failSaves = true;
    APGResultViewController screen(world.services());
    show(screen);
    screen.commentView().setPlainText("do not lose me");
    world.questions.answers = {true};
    screen.clickNext();
    EXPECT_EQ(world.questions.told.size(), 1);
    EXPECT_TRUE(world.questions.told[0].contains("No space left on device"));
    EXPECT_TRUE(world.tabs.isEmpty());
    EXPECT_EQ(screen.commentView().toPlainText(), "do not lose me");
    // Choosing another result after a failed save keeps the shown one, and the pop-up says so.
    world.questions.answers = {true};
    // After a failed save, choosing index 2 keeps result 0 shown and puts the pop-up back to 0,
    // keeping the text.
    screen.resultPopup().setCurrentIndex(2);
    screen.clickResultPopup(2);
    EXPECT_EQ(screen.shownIndex(), 0);
    EXPECT_EQ(screen.resultPopup().currentIndex(), 0);
    EXPECT_EQ(screen.commentView().toPlainText(), "do not lose me");
    // The operator can try again.
    world.notes.failSaves = false;
    world.questions.answers = {true};
    screen.clickNext();
    EXPECT_EQ(world.notes.notes[kApgNewest], "do not lose me");
    EXPECT_EQ(world.tabs, QStringList{"apgHistoryTab"});
}

TEST_F(APGResultScreenTest, ThePopUpAsksForTheResultShownBeforeTheChoice)
{
    useTypedNotes();
    world.notes.notes[kApgNewest] = "newest";
    world.notes.notes[kApgOldest] = "oldest";
    APGResultViewController screen(world.services());
    show(screen);
    // The question is about the result shown before the choice: declining keeps newest's stored
    // note and loads oldest's.
    screen.commentView().setPlainText("edited newest");
    world.questions.answers = {false};
    screen.clickResultPopup(2);
    EXPECT_EQ(screen.commentView().toPlainText(), "oldest");
    EXPECT_EQ(world.notes.notes[kApgNewest], "newest");

    screen.commentView().setPlainText("edited oldest");
    // Accepting saves the edit to the oldest result, the one that was shown, and leaves newest
    // untouched.
    world.questions.answers = {true};
    screen.clickResultPopup(0);
    EXPECT_EQ(world.notes.notes[kApgOldest], "edited oldest");
    EXPECT_EQ(world.notes.notes[kApgNewest], "newest");
    EXPECT_EQ(screen.commentView().toPlainText(), "newest");
    // Choosing the shown result again reloads its note.
    world.notes.notes[kApgNewest] = "changed on disk";
    screen.clickResultPopup(0);
    EXPECT_EQ(screen.commentView().toPlainText(), "changed on disk");
}

TEST_F(APGResultScreenTest, ANoteIsNeverWrittenFromAStaleText)
{
    useTypedNotes();
    world.notes.notes[kApgNewest] = "kept note";
    world.notes.notes[kApgOldest] = "old note";
    APGResultViewController screen(world.services());
    show(screen);
    // The screen is cleared on the next appearance; before its load runs, nothing is owned
    // and nothing can be typed.
    screen.willAppear();
    EXPECT_TRUE(screen.commentView().isReadOnly());
    world.questions.answers = {true};
    screen.clickMain();
    EXPECT_TRUE(world.questions.asked.isEmpty());
    EXPECT_EQ(world.notes.saves, 0);
    screen.runPendingLoad();

    // A result whose file cannot be read has no note area: typing there saves nothing.
    world.source.analyses.erase(kApgOldest);
    screen.clickResultPopup(2);
    EXPECT_EQ(screen.commentView().toPlainText(), "");
    EXPECT_EQ(screen.noteOwner(), nullptr);
    EXPECT_TRUE(screen.commentView().isReadOnly());
    screen.commentView().setPlainText("typed");
    screen.clickNext();
    EXPECT_EQ(world.notes.saves, 0);
    EXPECT_EQ(world.notes.notes[kApgOldest], "old note");
    EXPECT_EQ(world.notes.notes[kApgNewest], "kept note");
}

TEST_F(APGResultScreenTest, NavigationByModeAndShownResult)
{
    // Each case pairs a measurement mode and a shown index, -1 included, with two tab names that
    // expectNavigationByButtons checks against the screen's buttons.
    const NavigationCase cases[] = {
        {MeasureMode::APGMode, 0, "apgHistoryTab", "userInfoTab"},
        {MeasureMode::APGMode, 1, "hrvResultTab", "userInfoTab"},
        {MeasureMode::HRVMode_3MIN, 0, "apgHistoryTab", "userInfoTab"},
        {MeasureMode::HRVMode_5MIN, 1, "apgHistoryTab", "hrvResultTab"},
        {MeasureMode::APGMode, -1, "apgHistoryTab", "userInfoTab"},
        {MeasureMode::HRVMode_3MIN, -1, "apgHistoryTab", "userInfoTab"},
    };
    expectNavigationByButtons<APGResultViewController>(world, cases);
}

} // namespace
} // namespace tessarin::testing
