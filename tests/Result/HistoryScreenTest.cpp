// Both history screens with stand-in services: the list taken at each appearance, the
// delayed fill, the columns of the five-result window, paging through the real buttons,
// the analysis of each result once, gaps, the ectopic-beat row by age, and the way out.
#include "ApgHistoryViewController.h"
#include "Console.h"
#include "GraphPainting.h"
#include "HrvHistoryViewController.h"
#include "LineGraphView.h"
#include "Localize.h"
#include "ProgressAlert.h"
#include "QvHoverNSButton.h"
#include "ResultScreenTestSupport.h"
#include "QtEventWait.h"
#include "ResultValueRules.h"

#include <QLabel>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

using history::HistoryRowId;

// A left click in the middle of the button, as the operator gives it. A button that cannot
// be pressed gets neither half.
void click(view::QvHoverNSButton& button)
{
    // The press and release go to the button through QApplication::sendEvent, so the click is
    // handled before the call returns and its effect can be checked on the next line. The point is
    // the button's centre in its own coordinates, mapped to global for the event.
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Only the press reports the left button as held; the release reports none, as Qt does for
        // a real click, while both name the left button as the one that changed.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
}

// Person 7's measurement of 2024-03-<day> 09:00.
QString fileOfDay(int day, MeasureMode mode)
{
    // Only the day and the mode vary between calls, so each stored measurement of a test gets its
    // own file name.
    return PPGResultInfo::sampleFileName(rawValue(mode), 7, QDateTime(QDate(2024, 3, day), QTime(9, 0)), 1,
                                         QStringLiteral("ptg"));
}

// A result with beats whose values tell which measurement gave them.
PPGResult analysisOfDay(int day)
{
    // Most values rise with the day, so a row's value tells which measurement filled it. SP is 10
    // × day, which daysShown reads back, and mean heart rate is 60 + day, so days 1 to 5 give 61
    // to 65.
    PPGResult r;
    r.nInterval = {800, 810, 790};
    // The wave type cycles through 0 to 6 as the day grows.
    r.type = day % 7;
    r.dSPScore = 10.0 * day;
    r.dRBVScore = 5.0 * day;
    r.TPScore = 20 + day;
    r.tpState = 2;
    r.tp = 900;
    // These fixed values feed the balance row: its point comes from RatioScore 30 and its label
    // from log(1.5).
    r.RatioScore = 30;
    r.Ratio = 1.5;
    r.psiScore = 40 + day;
    r.psiState = 2;
    r.psi = 80;
    r.msiScore = 50 + day;
    r.msiState = 2;
    r.sdnnScore = 60 + day;
    r.sdnnState = 2;
    r.sdnn = 45;
    r.LFScore = 30 + day;
    r.lfState = 2;
    r.lf = 400;
    r.HFScore = 35 + day;
    r.hfState = 2;
    r.hf = 300;
    r.mhrt = 60 + day;
    // The ectopic-beat count equals the day unless a test overrides it, as the age test does with
    // 12.
    r.artifact = day;
    // Day 5 gives a stress score of 75, the label the HRV gap test reads in its newest column.
    r.stressScore = 70 + day;
    return r;
}

class HistoryScreenTest : public ::testing::Test {
protected:
    // English is set before each test so localized labels such as "Low(10)" compare as written,
    // and the default language is restored afterwards.
    HistoryScreenTest() { Localize::setCurrentLanguage(QStringLiteral("en")); }
    ~HistoryScreenTest() override { Localize::resetCurrentLanguageToDefault(); }

    // Stores results of the days 1 … count, one HRV then one APG measurement in turn, each readable.
    void storeDays(int count, MeasureMode (*modeOfDay)(int) = alternating)
    {
        // Clearing first lets a test call this again without keeping files from an earlier call.
        // Files are appended oldest day first, yet the tests treat selected result 0 as the newest
        // day, so that order comes from the listing and not from this loop.
        world.source.files.clear();
        for (int day = 1; day <= count; ++day) {
            const QString name = fileOfDay(day, modeOfDay(day));
            world.source.files.append(name);
            // Each analysis is keyed by file name. Erasing an entry, as the unreadable test does,
            // leaves that file without an analysis.
            world.source.analyses[name] = analysisOfDay(day);
        }
    }
    // Odd days are 3-minute HRV measurements and even days APG ones, so three days give HRV, APG,
    // HRV.
    static MeasureMode alternating(int day) { return day % 2 ? MeasureMode::HRVMode_3MIN : MeasureMode::APGMode; }

    static void show(HistoryScreenController& screen)
    {
        // willAppear only schedules the fill, as the delay test shows. runPendingLoad then runs it
        // at once, so the tests do not have to wait out the delay.
        screen.willAppear();
        screen.runPendingLoad();
    }

    // The title of each used column, from the left.
    static QStringList titles(const HistoryScreenController& screen)
    {
        QStringList texts;
        // All columnCount columns are read, including unused ones, so a window with fewer results
        // compares against empty strings on the right.
        for (int column = 0; column < HistoryScreenController::columnCount; ++column)
            texts.append(screen.columnTitle(column).text());
        return texts;
    }
    // The day each column shows, read back from the SP row (10 × day).
    static QList<int> daysShown(const HistoryScreenController& screen)
    {
        QList<int> days;
        // A gap value of −1 reads back as day 0, because int(−0.1) truncates to 0.
        for (double value : screen.rowGraph(HistoryRowId::SpScore).dataFloats)
            days.append(int(value / 10));
        return days;
    }
    // Index 0 is the newest result, the one the rightmost column shows when the window starts at
    // 0.
    QString titleOfResult(std::size_t index) const { return world.state.selectedResults.at(index)->indexedTitle(); }

    ConsoleCapture console;
    ResultScreenWorld world;
};

TEST_F(HistoryScreenTest, AnEmptyListShowsNothingAndRaisesNoSheet)
{
    world.source.files.clear();
    ApgHistoryViewController screen(world.services());
    screen.show();
    show(screen);
    // A single appearance lists the stored files exactly once, even when there are none.
    EXPECT_EQ(world.source.listings, 1);
    EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
    EXPECT_EQ(titles(screen), QStringList(5, QString()));
    for (const auto& row : screen.rowSpecs())
        EXPECT_TRUE(screen.rowGraph(row.id).dataFloats.isEmpty());
    EXPECT_FALSE(screen.listBackButton().isEnabled());
    EXPECT_FALSE(screen.listNextButton().isEnabled());
    // Without results nothing is analysed, so no progress sheet is begun.
    EXPECT_EQ(world.sheets.begun, 0);
}

TEST_F(HistoryScreenTest, ThreeResultsFillTheLeftColumnsOldestFirst)
{
    storeDays(3);   // newest first: day 3 (HRV), day 2 (APG), day 1 (HRV)
    ApgHistoryViewController screen(world.services());
    screen.show();
    show(screen);
    // Oldest on the left: indices 2, 1 and 0 fill columns 0 to 2, and the last two titles stay
    // empty.
    EXPECT_EQ(titles(screen), (QStringList{titleOfResult(2), titleOfResult(1), titleOfResult(0), "", ""}));
    EXPECT_EQ(screen.rowGraph(HistoryRowId::SpScore).dataFloats, (QList<double>{10, 20, 30}));
    // Each label is the state with the value in brackets. Here 10 and 20 read as Low and 30 as
    // Normal.
    EXPECT_EQ(screen.rowGraph(HistoryRowId::SpScore).guideLableX, (QStringList{"Low(10)", "Low(20)", "Normal(30)"}));
    EXPECT_FALSE(screen.listBackButton().isEnabled());
    EXPECT_FALSE(screen.listNextButton().isEnabled());
    // One progress sheet covers the analysis of all three results; it is begun once and ended
    // once.
    EXPECT_EQ(world.sheets.begun, 1);
    EXPECT_EQ(world.sheets.ended, 1);
    // Each label in the light grey of the platform (two thirds white), not Qt's lighter grey.
    for (const QColor& color : screen.rowGraph(HistoryRowId::WaveType).guideLableXColor)
        EXPECT_EQ(color, QColor(170, 170, 170));
}

TEST_F(HistoryScreenTest, PagingThroughSevenResultsWithTheButtons)
{
    storeDays(7);
    ApgHistoryViewController screen(world.services());
    screen.show();
    show(screen);
    const auto state = [&] {
        // windowStart counts how far the window has moved back from the newest result. Seven
        // results in five columns allow 0 to 2.
        return std::tuple{screen.windowStart(), screen.listBackButton().isEnabled(), screen.listNextButton().isEnabled()};
    };
    // At the start, Back is enabled because older results exist, and Next is disabled because
    // nothing is newer.
    EXPECT_EQ(state(), std::tuple(std::int64_t(0), true, false));
    EXPECT_EQ(daysShown(screen), (QList<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(titles(screen).last(), titleOfResult(0));

    click(screen.listBackButton());
    EXPECT_EQ(state(), std::tuple(std::int64_t(1), true, true));
    EXPECT_EQ(daysShown(screen), (QList<int>{2, 3, 4, 5, 6}));
    // At window 1 the columns cover indices 5 to 1, which are days 2 to 6.
    EXPECT_EQ(titles(screen).first(), titleOfResult(5));
    EXPECT_EQ(titles(screen).last(), titleOfResult(1));

    click(screen.listBackButton());
    // At window 2, day 1 sits in column 0, so Back turns off and Next stays on.
    EXPECT_EQ(state(), std::tuple(std::int64_t(2), false, true));
    EXPECT_EQ(daysShown(screen), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(titles(screen).first(), titleOfResult(6));
    // A button that cannot be pressed does nothing.
    click(screen.listBackButton());
    EXPECT_EQ(screen.windowStart(), 2);

    click(screen.listNextButton());
    EXPECT_EQ(state(), std::tuple(std::int64_t(1), true, true));
    click(screen.listNextButton());
    EXPECT_EQ(state(), std::tuple(std::int64_t(0), true, false));
    EXPECT_EQ(titles(screen).last(), titleOfResult(0));
    // After paging, every row still holds exactly five values, one per column.
    for (const auto& row : screen.rowSpecs())
        EXPECT_EQ(screen.rowGraph(row.id).dataFloats.size(), 5) << row.graphName;

    // Every result of the seven was analysed once, however often it was shown.
    EXPECT_EQ(world.source.analysed.size(), 7);
}

TEST_F(HistoryScreenTest, SixResultsReachTheOldestInOneStep)
{
    // Six results allow only one step back (6 − 5), so a single Back reaches index 5 and disables
    // itself.
    storeDays(6);
    HrvHistoryViewController screen(world.services());
    show(screen);
    EXPECT_TRUE(screen.listBackButton().isEnabled());
    screen.clickListBack();
    EXPECT_EQ(screen.windowStart(), 1);
    EXPECT_FALSE(screen.listBackButton().isEnabled());
    EXPECT_TRUE(screen.listNextButton().isEnabled());
    EXPECT_EQ(screen.columnTitle(0).text(), titleOfResult(5));
}

TEST_F(HistoryScreenTest, EveryAppearanceStartsAtTheNewestResult)
{
    storeDays(7);
    // The index chosen on another screen does not decide where the window starts.
    world.state.selectedResultIndex = 3;   // chosen on a result screen
    ApgHistoryViewController screen(world.services());
    show(screen);
    screen.clickListBack();
    // The second appearance resets the window to 0 whatever paging came before.
    show(screen);
    EXPECT_EQ(screen.windowStart(), 0);
    EXPECT_FALSE(screen.listNextButton().isEnabled());
    EXPECT_EQ(screen.columnTitle(4).text(), titleOfResult(0));
    // The list was taken only once. The second appearance reuses it, and the columns hold the same
    // shared result objects as the state.
    EXPECT_EQ(world.source.listings, 1);
    EXPECT_EQ(screen.shownResults()[0].get(), world.state.selectedResults[0].get());
}

TEST_F(HistoryScreenTest, TheRowsFillOnlyHalfASecondAfterTheScreenAppears)
{
    storeDays(2);
    ApgHistoryViewController screen(world.services());
    // The rows are filled from a timer: straight after willAppear nothing has been analysed and
    // the rows are empty.
    screen.willAppear();
    EXPECT_TRUE(screen.loadPending());
    EXPECT_TRUE(world.source.analysed.isEmpty());
    EXPECT_TRUE(screen.rowGraph(HistoryRowId::WaveType).dataFloats.isEmpty());
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(waitUntil([&] { return !world.source.analysed.isEmpty(); }, std::chrono::seconds(5)));
    // The 50 ms allowance covers timer granularity; the fill must still come no earlier than
    // loadDelayMilliseconds minus that.
    EXPECT_GE(waited.elapsed(), HistoryScreenController::loadDelayMilliseconds - 50);
    EXPECT_EQ(world.source.analysed.size(), 2);
    EXPECT_EQ(screen.rowGraph(HistoryRowId::WaveType).dataFloats.size(), 2);
}

TEST_F(HistoryScreenTest, ApgMeasurementsShowOnlyTheirHeartRateOnTheHrvScreen)
{
    // Newest first: three HRV measurements, then two APG ones.
    storeDays(5, [](int day) { return day <= 2 ? MeasureMode::APGMode : MeasureMode::HRVMode_5MIN; });
    // Days 1 and 2 are APG measurements, so on this screen they are the two left columns.
    HrvHistoryViewController screen(world.services());
    show(screen);
    for (const auto& row : screen.rowSpecs()) {
        const LineGraphView& graph = screen.rowGraph(row.id);
        ASSERT_EQ(graph.dataFloats.size(), 5) << row.graphName;
        for (int column = 0; column < 5; ++column) {
            const bool apgColumn = column < 2;
            // In an APG column, every row except mean heart rate must be a gap, with a negative
            // value and an empty label.
            const bool gap = apgColumn && row.id != HistoryRowId::MeanHeartRate;
            EXPECT_EQ(graph.dataFloats[column] < 0, gap) << row.graphName << " column " << column;
            EXPECT_EQ(graph.guideLableX[column].isEmpty(), gap) << row.graphName << " column " << column;
        }
    }
    // Mean heart rate appears for all five, 60 + day, including the two APG measurements.
    EXPECT_EQ(screen.rowGraph(HistoryRowId::MeanHeartRate).dataFloats, (QList<double>{61, 62, 63, 64, 65}));
    // Column 4 is day 5, whose stress score is 70 + 5; its label carries no state word.
    EXPECT_EQ(screen.rowGraph(HistoryRowId::StressScore).guideLableX[4], "75");
}

TEST_F(HistoryScreenTest, AnUnreadableMeasurementIsAGapUnderItsTitle)
{
    storeDays(3);
    // Without an analysis, day 2 (the middle column of three) cannot be read.
    world.source.analyses.erase(fileOfDay(2, MeasureMode::APGMode));
    ApgHistoryViewController screen(world.services());
    show(screen);
    EXPECT_EQ(screen.columnTitle(1).text(), titleOfResult(1));
    for (const auto& row : screen.rowSpecs()) {
        // The column keeps its title, but every row shows −1 and an empty label there.
        EXPECT_EQ(screen.rowGraph(row.id).dataFloats[1], -1) << row.graphName;
        EXPECT_EQ(screen.rowGraph(row.id).guideLableX[1], "") << row.graphName;
    }
    // It stays unanalysed, so the next showing tries again.
    show(screen);
    // The failed file is tried again at each showing, so it appears twice in analysed, while the
    // readable files are not analysed again.
    EXPECT_EQ(world.source.analysed.count(fileOfDay(2, MeasureMode::APGMode)), 2);
}

TEST_F(HistoryScreenTest, ARecordingWithoutUsableBeatsIsAGapInEveryRow)
{
    storeDays(2);
    PPGResult noBeats = analysisOfDay(2);
    // Only the intervals are removed, and every score stays set. Both screens still turn day 2
    // (column 1 of two) into a gap in every row, including mean heart rate.
    noBeats.nInterval.clear();
    world.source.analyses[fileOfDay(2, MeasureMode::APGMode)] = noBeats;
    HrvHistoryViewController hrv(world.services());
    show(hrv);
    ApgHistoryViewController apg(world.services());
    show(apg);
    for (HistoryScreenController* screen : {static_cast<HistoryScreenController*>(&hrv),
                                            static_cast<HistoryScreenController*>(&apg)})
        for (const auto& row : screen->rowSpecs()) {
            EXPECT_EQ(screen->rowGraph(row.id).dataFloats[1], -1) << row.graphName;
            EXPECT_EQ(screen->rowGraph(row.id).guideLableX[1], "") << row.graphName;
        }
}

TEST_F(HistoryScreenTest, TheEctopicBeatRowFollowsThePersonsAge)
{
    storeDays(1);
    // Only day 1 is stored, so the first entry is its analysis, and its count of 12 is above every
    // limit tested.
    world.source.analyses.begin()->second.artifact = 12;
    HrvHistoryViewController screen(world.services());
    const int year = QDate::currentDate().year();
    // Pairs of age and limit: 8 gives 10, 9 and 12 give 7, and 13 gives 5, so the limit changes
    // between 8 and 9 and again between 12 and 13.
    const std::pair<int, std::int32_t> cases[] = {{8, 10}, {9, 7}, {12, 7}, {13, 5}};
    for (const auto& [age, cap] : cases) {
        world.state.selectedUserInfo->yearBirth = year - age;
        // The same screen is shown again for each age, so its rows and limit are recomputed from
        // the changed birth year.
        show(screen);
        const LineGraphView& graph = screen.rowGraph(HistoryRowId::Artifact);
        EXPECT_EQ(screen.artifactLimit(), cap) << age;
        EXPECT_EQ(graph.maxYval, cap) << age;
        EXPECT_EQ(graph.minYval, 0) << age;
        // The plotted value is held at the limit, while the label keeps the real count of 12.
        EXPECT_EQ(graph.dataFloats, QList<double>{double(cap)}) << age;
        EXPECT_EQ(graph.guideLableX, QStringList{"12"}) << age;
    }
}

TEST_F(HistoryScreenTest, TheBalancePointIsAShareOfItsGraphsHeight)
{
    storeDays(1);
    HrvHistoryViewController screen(world.services());
    // The screen is sized first because the balance point depends on the graph's height in pixels.
    screen.resize(kResultDesignSize);
    show(screen);
    const LineGraphView& graph = screen.rowGraph(HistoryRowId::Balance);
    ASSERT_GT(graph.height(), 0);
    // The point is balanceBandPosition of the RatioScore 30 at that height. The label is the
    // balance title followed by the natural log of Ratio 1.5 to two decimals.
    EXPECT_EQ(graph.dataFloats, QList<double>{result::balanceBandPosition(30, graph.height())});
    EXPECT_EQ(graph.guideLableX, QStringList{localized("IDS_DTITLE_BAL") + QString::asprintf("(%.2f)", std::log(1.5))});
}

TEST_F(HistoryScreenTest, WithoutAPersonTheScreenStaysClearedAndKeepsTheLastName)
{
    storeDays(7);
    ApgHistoryViewController screen(world.services());
    show(screen);
    // After a normal showing the person is removed, so the next appearance schedules no fill.
    world.state.selectedUserInfo.reset();
    screen.willAppear();
    EXPECT_FALSE(screen.loadPending());
    EXPECT_EQ(titles(screen), QStringList(5, QString()));
    EXPECT_TRUE(screen.rowGraph(HistoryRowId::SpScore).dataFloats.isEmpty());
    EXPECT_FALSE(screen.listBackButton().isEnabled());
    EXPECT_FALSE(screen.listNextButton().isEnabled());
    // The name label still shows the person of the earlier showing.
    EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
}

TEST_F(HistoryScreenTest, PrintHandsTheWindowToTheHistoryPage)
{
    storeDays(7);
    ApgHistoryViewController screen(world.services());
    show(screen);
    EXPECT_FALSE(screen.printButton().originalBackgroundImage().isNull());
    ASSERT_TRUE(screen.printButton().isEnabled());
    // Two steps back move windowStart to 2, which the print hands on as selectedIndex.
    screen.clickListBack();
    screen.clickListBack();
    click(screen.printButton());
    ASSERT_EQ(world.printer.printed.size(), 1u);
    const auto& printed = world.printer.printed[0];
    EXPECT_EQ(printed.kind, "history");
    // The person is the same shared object as in the state, not a copy.
    EXPECT_EQ(printed.person, world.state.selectedUserInfo);
    EXPECT_EQ(printed.selectedIndex, 2);
    // The page receives all seven results, not just the five in the window.
    ASSERT_EQ(printed.results.size(), 7u);
    EXPECT_EQ(printed.results[0], world.state.selectedResults[0]);   // the shared objects

    // The same page from the HRV history screen.
    HrvHistoryViewController hrv(world.services());
    show(hrv);
    hrv.clickPrint();
    ASSERT_EQ(world.printer.printed.size(), 2u);
    EXPECT_EQ(world.printer.printed[1].kind, "history");
    // Printed from the newest window, the HRV screen hands on index 0.
    EXPECT_EQ(world.printer.printed[1].selectedIndex, 0);
}

TEST_F(HistoryScreenTest, PrintAnalysesTheWindowFirstAndKeepsTheAnalyses)
{
    storeDays(3);
    ApgHistoryViewController screen(world.services());
    show(screen);
    for (const auto& result : world.state.selectedResults)
        result->ppgResult.reset();
    world.source.analysed.clear();
    screen.clickPrint();
    ASSERT_EQ(world.printer.printed.size(), 1u);
    // The window's first result by the print button, the others while the page is prepared,
    // each once, all kept for the screens that follow.
    EXPECT_EQ(world.source.analysed.size(), 3);
    EXPECT_EQ(world.source.analysed.first(), world.state.selectedResults[0]->filename);
    for (const auto& result : world.state.selectedResults)
        EXPECT_TRUE(result->ppgResult);
}

TEST_F(HistoryScreenTest, PrintWithoutAPersonOrResultsPrintsNothing)
{
    ApgHistoryViewController empty(world.services());   // no stored measurement
    show(empty);
    empty.clickPrint();
    storeDays(3);
    world.state.selectedResults.clear();
    HrvHistoryViewController screen(world.services());
    show(screen);
    world.state.selectedUserInfo.reset();
    // Neither a screen with an empty list nor one without a person prints anything.
    screen.clickPrint();
    EXPECT_TRUE(world.printer.printed.empty());
}

TEST_F(HistoryScreenTest, ApgScreenWayBackFollowsTheModeAndTheChosenResult)
{
    storeDays(3);   // index 0: HRV, 1: APG, 2: HRV
    struct Case {
        MeasureMode mode;
        std::int64_t chosen;
        const char* back;
    };
    // In HRV modes Back leads to the APG result. In APG mode it follows the chosen result's kind:
    // indices 0 and 2 are HRV and 1 is APG. Indices 3 and −1, which lie outside the three results,
    // lead to the APG result.
    const Case cases[] = {
        {MeasureMode::HRVMode_3MIN, 1, "apgResultTab"}, {MeasureMode::HRVMode_5MIN, 0, "apgResultTab"},
        {MeasureMode::APGMode, 0, "hrvResultTab"},      {MeasureMode::APGMode, 2, "hrvResultTab"},
        {MeasureMode::APGMode, 1, "apgResultTab"},      {MeasureMode::APGMode, 3, "apgResultTab"},
        {MeasureMode::APGMode, -1, "apgResultTab"},
    };
    ApgHistoryViewController screen(world.services());
    screen.show();
    show(screen);
    for (const Case& c : cases) {
        world.state.masureMode = c.mode;
        world.state.selectedResultIndex = c.chosen;
        world.tabs.clear();
        click(screen.backButton());
        EXPECT_EQ(world.tabs, QStringList{c.back}) << rawValue(c.mode) << " " << c.chosen;
    }
    world.tabs.clear();
    click(screen.nextButton());
    click(screen.mainButton());
    // Next leads to the HRV history and Main to the main tab, whatever the mode.
    EXPECT_EQ(world.tabs, (QStringList{"hrvHistoryTab", "mainTab"}));

    // With an empty list the way back is the APG result screen.
    world.state.selectedResults.clear();
    world.source.files.clear();
    world.state.masureMode = MeasureMode::APGMode;
    world.state.selectedResultIndex = 0;
    // Showing again with no files empties the list, so Back leads to the APG result even though
    // index 0 is chosen.
    show(screen);
    world.tabs.clear();
    screen.clickBack();
    EXPECT_EQ(world.tabs, QStringList{"apgResultTab"});
}

TEST_F(HistoryScreenTest, HrvScreenGoesBackToTheApgHistoryInEveryMode)
{
    storeDays(2);
    HrvHistoryViewController screen(world.services());
    screen.show();
    show(screen);
    for (MeasureMode mode : {MeasureMode::APGMode, MeasureMode::HRVMode_3MIN, MeasureMode::HRVMode_5MIN}) {
        world.state.masureMode = mode;
        click(screen.backButton());
    }
    click(screen.mainButton());
    // Back from the HRV history leads to the APG history in each of the three modes.
    EXPECT_EQ(world.tabs, (QStringList{"apgHistoryTab", "apgHistoryTab", "apgHistoryTab", "mainTab"}));
}

} // namespace
} // namespace tessarin::testing
