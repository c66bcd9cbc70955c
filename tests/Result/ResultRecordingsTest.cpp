// Both result screens over the real store and analysis: real recordings of every length,
// stored for a person, listed, analysed once and shown; and screenshots of them in two
// languages, saved when TESSARIN_SCREENSHOT_DIR names a folder.
#include "APGResultViewController.h"
#include "AppFonts.h"
#include "BarGraphView.h"
#include "Clock.h"
#include "InterfaceLanguage.h"
#include "PictureView.h"
#include "Console.h"
#include "DataFolder.h"
#include "HRVResultViewController.h"
#include "Localize.h"
#include "PPGResultManager.h"
#include "ResultAdapters.h"
#include "ResultScreenTestSupport.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"
#include "SharedData.h"
#include "ResultScreenFrame.h"
#include "WidgetScreenshot.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cmath>

namespace tessarin::testing {
namespace {

// A recording file and the number of samples it must hold; store checks the count, so a short file
// fails before anything is saved.
struct Recording {
    const char* file;
    std::int64_t samples;
};
// At 500 Hz, 22500 samples are 45 seconds, 90000 are 180 seconds and 150000 are 300 seconds.
const Recording kApgRecording{"welltory_s06_15-60s_500hz_22500.i32", 22500};
const Recording kThreeMinutes{"heartpy_data3_150-330s_500hz_90000.i32", 90000};
const Recording kFiveMinutes{"bidmc01_pleth_0-300s_500hz_150000.i32", 150000};

// The real store, counting the analyses it is asked for.
class CountingStore final : public ResultSource {
public:
    // Passed through unchanged; only analyses are counted.
    PPGResultList loadResultList(const UserInfo& person, const QString& extension) override
    {
        return store.loadResultList(person, extension);
    }
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                MeasureMode mode) override
    {
        // Counted before delegating, so an analysis that fails is counted as well.
        ++analyses;
        return store.analyzeMeasurement(person, filename, mode);
    }
    int analyses = 0;

private:
    // The same shared store that store() saves recordings into.
    StoreResultSource store{PPGResultManager::shared()};
};

class ResultRecordingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder has to exist before a recording can be saved into it.
        QDir().mkpath(dataFolderPath());
        // Each test starts with a person without files.
        person = std::make_shared<UserInfo>();
        // The store is shared by all tests in the process, so a new number keeps recordings stored
        // by earlier tests out of this person's list.
        person->userNO = nextPerson++;
        person->strName = QStringLiteral("Kim Minji");
        person->genderType = GanderType::Female;
        person->yearBirth = 1975;
        world.state.selectedUserInfo = person;
    }

    // Stores the recordings oldest first, so the list shows the last one first.
    void store(std::initializer_list<Recording> recordings)
    {
        for (const Recording& recording : recordings) {
            const std::vector<std::int32_t> samples = readRecording(recording.file);
            // An ASSERT here ends only store(), but the failure still marks the test as failed.
            ASSERT_EQ(std::int64_t(samples.size()), recording.samples) << recording.file;
            // The samples go in twice with their count and the current time; isWhole must confirm
            // the save completed.
            ASSERT_TRUE(PPGResultManager::shared()
                            .saveRecording(*person, {samples, samples, recording.samples, Clock::now()})
                            .isWhole());
        }
    }

    // The world's services with the counting real store, note files and localized comments in
    // place of the in-memory ones, so the screens run over real data.
    ResultScreenServices services()
    {
        return {world.state, source, notes, comments, world.questions, world.sheets,
                [this](const QString& tab) { world.tabs.append(tab); }, world.printer};
    }

    // Starts at 500, apart from the world's person 7, and goes up by one for each test in the
    // process.
    static inline std::int64_t nextPerson = 500;
    ConsoleCapture console;
    ResultScreenWorld world;
    std::shared_ptr<UserInfo> person;
    CountingStore source;
    NoteFileNotes notes;
    LocalizedComments comments;
};

TEST_F(ResultRecordingsTest, ApgScreenShowsARealFortyFiveSecondRecording)
{
    store({kApgRecording});
    APGResultViewController screen(services());
    screen.resize(kResultDesignSize);
    screen.willAppear();
    screen.runPendingLoad();
    // One recording was stored, so the list has one entry.
    ASSERT_EQ(world.state.selectedResults.size(), 1u);
    const auto& result = world.state.selectedResults[0];
    ASSERT_TRUE(result->ppgResult.has_value());
    const PPGResult& r = *result->ppgResult;
    // The pulse graph holds one point per dPw value and the acceleration graph one guide line per
    // npParaX entry.
    EXPECT_EQ(screen.pulseGraph().dataFloats.size(), qsizetype(r.dPw.size()));
    EXPECT_EQ(screen.accelerationGraph().guideLineX.size(), qsizetype(r.npParaX.size()));
    for (int row = 0; row < APGResultViewController::typeRows; ++row)
        EXPECT_EQ(screen.typeShare(row).text(), result::numberText("%2.1f%%", r.dtype.at(std::size_t(row))));
    EXPECT_EQ(screen.spValue().text(), result::scoreText(r.dSPScore));
    EXPECT_TRUE(screen.waveTypePicture().hasImage());
    EXPECT_FALSE(screen.commentView().toPlainText().isEmpty());
}

TEST_F(ResultRecordingsTest, HrvScreenShowsRealRecordingsOfBothLengths)
{
    // The five-minute recording is stored first, so the three-minute one is listed at index 0.
    store({kFiveMinutes, kThreeMinutes});
    // The state says three minutes, yet index 1 must be five minutes: each result's mode comes
    // from its recording.
    world.state.masureMode = MeasureMode::HRVMode_3MIN;
    HRVResultViewController screen(services());
    screen.resize(kResultDesignSize);
    // One screen shown twice; each showing loads the result at the selected index.
    for (int index : {0, 1}) {
        world.state.selectedResultIndex = index;
        screen.willAppear();
        screen.runPendingLoad();
        const auto& result = world.state.selectedResults.at(std::size_t(index));
        EXPECT_EQ(result->measureMode, index == 0 ? MeasureMode::HRVMode_3MIN : MeasureMode::HRVMode_5MIN);
        ASSERT_TRUE(result->ppgResult.has_value());
        const PPGResult& r = *result->ppgResult;
        // A real recording must give a mean heart rate between 40 and 140 beats per minute.
        EXPECT_GT(r.mhrt, 40);
        EXPECT_LT(r.mhrt, 140);
        EXPECT_EQ(screen.meanHeartRate().text(), result::heartRateText(r.mhrt));
        EXPECT_EQ(screen.minHeartRate().text(), result::heartRateText(r.minHrt));
        EXPECT_EQ(screen.artifactCount().text(), result::countText(r.artifact));
        EXPECT_EQ(screen.heartRateGraph().dataFloats.size(), qsizetype(r.nInterval.size()));
        EXPECT_EQ(screen.heartRateGraph().guideLineY.size(), 3);
        // Bar 0 shows the natural log of total power; exact equality holds because the same
        // std::log of the same value is computed.
        EXPECT_EQ(screen.spectralBar(0).value, std::log(r.tp));
        EXPECT_EQ(screen.scoreBar(4).value, result::indexBarScale(r.psiScore));
    }
    // Two: each recording is analysed once, on its first showing.
    EXPECT_EQ(source.analyses, 2);
}

// The reports of real recordings, one page each; with TESSARIN_PRINT_PREVIEW_DIR set the PDFs
// stay there to be looked at.
TEST_F(ResultRecordingsTest, ReportsOfRealRecordingsInTwoLanguages)
{
    // Korean text needs CJK fonts to draw.
    ensureCjkFonts();
    // Listed newest first: the five-minute recording at index 0, the APG one at index 1.
    store({kApgRecording, kFiveMinutes});
    InterfaceLanguage language;
    for (const QString code : {"en", "ko"}) {
        language.use(code);
        // Both the interface language and the state's language setting follow the code.
        world.state.setInfo->languageSet = code == "ko" ? LanguageType::KOREAN : LanguageType::ENGLISH;
        world.state.selectedResultIndex = 1;
        APGResultViewController apg(services());
        apg.willAppear();
        apg.runPendingLoad();
        // The printer adds the count of earlier prints, e.g. "real_apg_report_en-0.pdf".
        world.printer.nextName = QStringLiteral("real_apg_report_") + code;
        apg.clickPrint();
        world.state.selectedResultIndex = 0;
        HRVResultViewController hrv(services());
        hrv.willAppear();
        hrv.runPendingLoad();
        world.printer.nextName = QStringLiteral("real_hrv_report_") + code;
        hrv.clickPrint();
    }
    // Two reports for each of two languages.
    ASSERT_EQ(world.printer.printed.size(), 4u);
    for (const auto& printed : world.printer.printed) {
        QFile file(printed.pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << printed.pdf.toStdString();
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"), 1);
        // Every report was printed from a result that holds an analysis.
        ASSERT_TRUE(printed.result && printed.result->ppgResult);
    }
}

TEST_F(ResultRecordingsTest, ScreenshotsInTwoLanguages)
{
    store({kApgRecording, kThreeMinutes});
    for (const QString code : {"en", "de", "ko"}) {
        Localize::setCurrentLanguage(code);
        // Index 1 is the APG recording and index 0 the three-minute one.
        world.state.selectedResultIndex = 1;
        APGResultViewController apg(services());
        apg.resize(kResultDesignSize);
        apg.willAppear();
        apg.runPendingLoad();
        // The grab is saved under this name and must show the header rule, the APG accent and ink
        // where the title goes.
        expectResultScreenFrame(saveScreenshot(apg, QStringLiteral("apg_result_") + code), kApgAccentColor);

        world.state.selectedResultIndex = 0;
        HRVResultViewController hrv(services());
        hrv.resize(kResultDesignSize);
        hrv.willAppear();
        hrv.runPendingLoad();
        expectResultScreenFrame(saveScreenshot(hrv, QStringLiteral("hrv_result_") + code), kHrvAccentColor);
    }
    // Puts the default language back for later tests.
    Localize::resetCurrentLanguageToDefault();
}

} // namespace
} // namespace tessarin::testing
