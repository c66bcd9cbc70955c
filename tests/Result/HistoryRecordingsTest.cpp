// Both history screens over the real store and analysis: seven real recordings of every
// length stored for a person on seven days, each row's points and labels as the history
// rows give them, and screenshots in every language, saved when TESSARIN_SCREENSHOT_DIR
// names a folder.
#include "ApgHistoryViewController.h"
#include "AppFonts.h"
#include "Clock.h"
#include "Console.h"
#include "DataFolder.h"
#include "HrvHistoryViewController.h"
#include "InterfaceLanguage.h"
#include "LineGraphView.h"
#include "Localize.h"
#include "PPGResultManager.h"
#include "ResultAdapters.h"
#include "ResultScreenTestSupport.h"
#include "SharedData.h"
#include "ResultScreenFrame.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

using history::HistoryRowId;

// Oldest first: APG and HRV measurements in turn, 45 s, 3 min and 5 min.
const char* const kRecordings[] = {
    "welltory_s06_15-60s_500hz_22500.i32",    "heartpy_data3_150-330s_500hz_90000.i32",
    "welltory_s16_15-60s_500hz_22500.i32",    "neurokit_rest_ppg_0-300s_500hz_150000.i32",
    "welltory_s17_15-60s_500hz_22500.i32",    "bidmc01_pleth_0-300s_500hz_150000.i32",
    "heartpy_data2_40-85s_500hz_22500.i32",
};

// The fixture runs over the shared store and real analysis. Each test saves seven recordings for a
// new person before it runs.
class HistoryRecordingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder must exist before the store can save into it.
        QDir().mkpath(dataFolderPath());
        person = std::make_shared<UserInfo>();
        // The static counter gives each test a person number of its own, starting at 700.
        person->userNO = nextPerson++;
        person->strName = QStringLiteral("Kim Minji");
        person->genderType = GanderType::Female;
        // Born in 1975: age() of this person sets the artifact limit used for the HRV rows.
        person->yearBirth = 1975;
        world.state.selectedUserInfo = person;
        int day = 1;
        for (const char* file : kRecordings) {
            const std::vector<std::int32_t> samples = readRecording(file);
            ASSERT_FALSE(samples.empty()) << file;
            // Each recording is saved while a FixedClock for its day is in scope, giving March 1
            // to 7 at 9:30, one day apart in list order.
            FixedClock clock(QDateTime(QDate(2024, 3, day++), QTime(9, 30)));
            // The test stops if any save is not whole, since every later check expects all seven
            // results.
            ASSERT_TRUE(PPGResultManager::shared()
                            .saveRecording(*person, {samples, samples, std::int64_t(samples.size()), Clock::now()})
                            .isWhole());
        }
    }

    ResultScreenServices services()
    {
        return {world.state, source, notes, comments, world.questions, world.sheets, [](const QString&) {},
                world.printer};
    }

    static void show(HistoryScreenController& screen)
    {
        // Sizing comes before willAppear and the delayed load, as in the other screen tests.
        screen.resize(kResultDesignSize);
        screen.willAppear();
        screen.runPendingLoad();
    }

    // Each row of the screen holds, column by column, what the history rows give for the
    // results of the window.
    void expectRowsOf(const HistoryScreenController& screen, const history::HistoryFill& context)
    {
        const history::HistoryTexts texts = history::HistoryTexts::lookUp();
        // The window maps result indices to graph columns. Each row graph carries five columns.
        const history::HistoryWindow window = history::historyWindow(screen.windowStart(), 7);
        for (const auto& row : screen.rowSpecs()) {
            const LineGraphView& graph = screen.rowGraph(row.id);
            ASSERT_EQ(graph.dataFloats.size(), 5) << row.graphName;
            ASSERT_EQ(graph.guideLableX.size(), 5) << row.graphName;
            for (std::int64_t i = window.first; i < window.end; ++i) {
                const PPGResultInfo& result = *world.state.selectedResults[std::size_t(i)];
                ASSERT_TRUE(result.ppgResult.has_value());
                const auto column = qsizetype(window.columnOf(i));
                const history::HistoryPoint point = history::historyPoint(row, result, texts, context);
                EXPECT_EQ(graph.dataFloats[column], point.value) << row.graphName << " " << i;
                EXPECT_EQ(graph.guideLableX[column], point.label) << row.graphName << " " << i;
                // Rows marked for HRV measurements only leave APG results as gaps. Every other row
                // shows every result.
                const bool shown = !row.hrvMeasurementsOnly || result.measureMode != MeasureMode::APGMode;
                // Every real recording here has beats: what the row shows, it shows with a label.
                EXPECT_EQ(!point.isGap(), shown) << row.graphName << " " << i;
                EXPECT_EQ(!point.label.isEmpty(), shown) << row.graphName << " " << i;
            }
        }
    }

    static inline std::int64_t nextPerson = 700;
    ConsoleCapture console;
    ResultScreenWorld world;
    std::shared_ptr<UserInfo> person;
    StoreResultSource source{PPGResultManager::shared()};
    NoteFileNotes notes;
    LocalizedComments comments;
};

// The selected results are listed newest first. Index 0 is day 7's 45 s APG recording and index 1
// day 6's 5-minute HRV.
TEST_F(HistoryRecordingsTest, RowsOfSevenRealMeasurementsOnBothScreens)
{
    Localize::setCurrentLanguage(QStringLiteral("en"));
    ApgHistoryViewController apg(services());
    show(apg);
    ASSERT_EQ(world.state.selectedResults.size(), 7u);
    EXPECT_EQ(world.state.selectedResults[0]->measureMode, MeasureMode::APGMode);   // day 7, 45 s
    EXPECT_EQ(world.state.selectedResults[1]->measureMode, MeasureMode::HRVMode_5MIN);
    expectRowsOf(apg, {});
    // The last of the five columns is titled with the newest result.
    EXPECT_EQ(apg.columnTitle(4).text(), world.state.selectedResults[0]->indexedTitle());

    HrvHistoryViewController hrv(services());
    show(hrv);
    const auto balanceHeight = double(hrv.rowGraph(HistoryRowId::Balance).height());
    // The HRV rows also need the age's artifact limit and the balance graph's pixel height to
    // place their points.
    expectRowsOf(hrv, {history::artifactMaxForAge(person->age()), balanceHeight});
    hrv.clickListBack();
    hrv.clickListBack();
    // Two steps back from the start move the window to result 2.
    EXPECT_EQ(hrv.windowStart(), 2);
    expectRowsOf(hrv, {history::artifactMaxForAge(person->age()), balanceHeight});
    Localize::resetCurrentLanguageToDefault();
}

TEST_F(HistoryRecordingsTest, TheHistoryPageOfSevenRealMeasurements)
{
    ensureCjkFonts();
    InterfaceLanguage language;
    for (const QString code : {"en", "ko"}) {
        language.use(code);
        // The settings language is set along with the interface language, for the printed page.
        world.state.setInfo->languageSet = code == "ko" ? LanguageType::KOREAN : LanguageType::ENGLISH;
        HrvHistoryViewController hrv(services());
        show(hrv);
        world.printer.nextName = QStringLiteral("real_history_") + code;
        hrv.clickPrint();
    }
    // One PDF is expected per language, each covering all seven results.
    ASSERT_EQ(world.printer.printed.size(), 2u);
    for (const auto& printed : world.printer.printed) {
        EXPECT_EQ(printed.kind, "history");
        EXPECT_EQ(printed.results.size(), 7u);
        QFile file(printed.pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    }
}

TEST_F(HistoryRecordingsTest, ScreenshotsInEveryLanguage)
{
    // The shared language setting and the application font are saved here and restored at the end.
    // Otherwise the last language would carry over into later tests.
    std::shared_ptr<SetInfo>& settings = DataContainerSingleton::shared().setInfo;
    const LanguageType before = settings->languageSet;
    const QFont fontBefore = QApplication::font();
    const std::pair<const char*, LanguageType> languages[] = {{"en", LanguageType::ENGLISH},
                                                              {"ko", LanguageType::KOREAN},
                                                              {"de", LanguageType::GERMANY},
                                                              {"ja", LanguageType::JAPANESE},
                                                              {"zh-Hans", LanguageType::CHINESE}};
    for (const auto& [code, language] : languages) {
        // As the application shows them: in the interface font of the language.
        Localize::setCurrentLanguage(QString::fromLatin1(code));
        applyInterfaceFont(QString::fromLatin1(code));
        settings->languageSet = language;
        ApgHistoryViewController apg(services());
        show(apg);
        expectResultScreenFrame(saveScreenshot(apg, QStringLiteral("apg_history_") + QLatin1String(code)),
                                kApgAccentColor);
        HrvHistoryViewController hrv(services());
        show(hrv);
        expectResultScreenFrame(saveScreenshot(hrv, QStringLiteral("hrv_history_") + QLatin1String(code)),
                                kHrvAccentColor);
        // One step back shows the older page of the HRV history.
        hrv.clickListBack();
        expectResultScreenFrame(saveScreenshot(hrv, QStringLiteral("hrv_history_older_") + QLatin1String(code)),
                                kHrvAccentColor);
    }
    settings->languageSet = before;
    QApplication::setFont(fontBefore);
    Localize::resetCurrentLanguageToDefault();
}

} // namespace
} // namespace tessarin::testing
