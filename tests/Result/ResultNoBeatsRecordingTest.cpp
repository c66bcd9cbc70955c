// Recordings without a usable beat, stored and analysed for real, on both result screens: a
// flat line, and the simulated sensor's counter wave (a sawtooth without any beat) as the
// measurement screen stores it. Both read as no result: empty values and the notice.
#include "APGResultViewController.h"
#include "BarGraphView.h"
#include "Clock.h"
#include "DataFolder.h"
#include "HRVResultViewController.h"
#include "Localize.h"
#include "PictureView.h"
#include "PPGResultManager.h"
#include "ResultAdapters.h"
#include "ResultScreenTestSupport.h"
#include "SensorWaveform.h"
#include "WidgetScreenshot.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tessarin::testing {
namespace {

// Each recording has this many samples, and the same count is passed as its length when it is
// saved.
constexpr std::int64_t kThreeMinutes = 90000;

std::vector<std::int32_t> flatLine()
{
    // A constant value contains no beat at all.
    return std::vector<std::int32_t>(kThreeMinutes, 2000);
}

// The measurement screen stores the packets after the 5000 of the preview and the starting
// one, each pulse inverted against 4096.
std::vector<std::int32_t> counterRecording()
{
    std::vector<std::int32_t> samples;
    for (std::int64_t k = 5002; k < 5002 + kThreeMinutes; ++k)
        samples.push_back(4096 - std::int32_t{sim::counterRawPulse(k)});
    return samples;
}

struct Recording {
    const char* name;
    std::vector<std::int32_t> (*samples)();
};

std::ostream& operator<<(std::ostream& out, const Recording& recording)
{
    return out << recording.name;
}

class ResultNoBeatsRecordingTest : public ::testing::TestWithParam<Recording> {
protected:
    void SetUp() override
    {
        QDir().mkpath(dataFolderPath());
        person = std::make_shared<UserInfo>();
        // The static counter gives each test its own user number, so recordings saved by earlier
        // tests in the shared store are not listed with this one.
        person->userNO = nextPerson++;
        person->strName = QStringLiteral("Park Jisoo");
        person->genderType = GanderType::Male;
        person->yearBirth = 1981;
        world.state.selectedUserInfo = person;
        world.state.masureMode = MeasureMode::HRVMode_3MIN;
        const std::vector<std::int32_t> samples = GetParam().samples();
        ASSERT_TRUE(
            PPGResultManager::shared().saveRecording(*person, {samples, samples, kThreeMinutes, Clock::now()}).isWhole());
    }
    void TearDown() override { Localize::resetCurrentLanguageToDefault(); }

    ResultScreenServices services()
    {
        return {world.state, source, notes, comments, world.questions, world.sheets,
                [this](const QString& tab) { world.tabs.append(tab); }, world.printer};
    }

    static inline std::int64_t nextPerson = 900;
    ResultScreenWorld world;
    std::shared_ptr<UserInfo> person;
    // The shared store is used, so the screens list and analyse the file just saved.
    StoreResultSource source{PPGResultManager::shared()};
    NoteFileNotes notes;
    LocalizedComments comments;
};

TEST_P(ResultNoBeatsRecordingTest, BothScreensShowNoResultButTheNotice)
{
    for (const QString code : {"en", "ko"}) {
        Localize::setCurrentLanguage(code);
        // The notice is looked up again for each language, so it is checked in the language the
        // screens use.
        const QString notice = localized(QStringLiteral("IDS_RESULT_NO_BEATS"));

        HRVResultViewController hrv(services());
        hrv.resize(kResultDesignSize);
        hrv.willAppear();
        hrv.runPendingLoad();
        // One saved recording gives exactly one result.
        ASSERT_EQ(world.state.selectedResults.size(), 1u);
        const auto& analysed = world.state.selectedResults[0]->ppgResult;
        ASSERT_TRUE(analysed.has_value());
        // The analysis succeeds but finds no usable beat; the interval count and tp are printed if
        // this fails.
        EXPECT_FALSE(hasUsableBeats(*analysed)) << analysed->nInterval.size() << " intervals, tp " << analysed->tp;
        EXPECT_EQ(hrv.meanHeartRate().text(), "");
        EXPECT_EQ(hrv.artifactCount().text(), "");
        EXPECT_EQ(hrv.stressScore().text(), "");
        // Every score bar is zero and every state label is empty.
        for (int i = 0; i < HRVResultViewController::horizontalBarCount; ++i) {
            EXPECT_EQ(hrv.scoreBar(i).value, 0) << i;
            EXPECT_EQ(hrv.scoreState(i).text(), "") << i;
        }
        EXPECT_EQ(hrv.spectralBar(0).value, 0);
        // isVisibleTo is used because the screen is never shown on the display.
        EXPECT_TRUE(hrv.noBeatsNotice().isVisibleTo(&hrv));
        EXPECT_EQ(hrv.noBeatsNotice().text(), notice);
        saveScreenshot(hrv, QStringLiteral("hrv_result_no_beats_%1_%2").arg(QLatin1String(GetParam().name), code));

        APGResultViewController apg(services());
        apg.resize(kResultDesignSize);
        apg.willAppear();
        apg.runPendingLoad();
        // The APG comment view holds nothing but the notice.
        EXPECT_EQ(apg.commentView().toPlainText(), notice);
        EXPECT_EQ(apg.spValue().text(), "");
        EXPECT_EQ(apg.typeShare(0).text(), "");
        EXPECT_FALSE(apg.waveTypePicture().isVisibleTo(&apg));
        saveScreenshot(apg, QStringLiteral("apg_result_no_beats_%1_%2").arg(QLatin1String(GetParam().name), code));
        // Clearing the results makes the next language's screens list and analyse the recording
        // again instead of reusing these results.
        world.state.selectedResults.clear(); // analysed anew for the next language
    }
}

// The prefix is empty, and each case's test name is the recording's name.
INSTANTIATE_TEST_SUITE_P(, ResultNoBeatsRecordingTest,
                         ::testing::Values(Recording{"FlatLine", &flatLine},
                                           Recording{"SimulatorCounterWave", &counterRecording}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::testing
