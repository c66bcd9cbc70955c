// The HRV result screen with stand-in services: numbers, the heart-rate graph and its band,
// the reference ranges by age, gender and population, the bars, and the navigation.
#include "BarGraphView.h"
#include "Console.h"
#include "CustomPopUpButton.h"
#include "HRVResultViewController.h"
#include "Localize.h"
#include "Refver21.h"
#include "ResultNavigationCases.h"
#include "ResultScreenTestSupport.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessarin::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds an HRV result on top of the APG one. The spectral powers are given as exp of round
// numbers, so the screen's log bars read back exactly 7.5, 6.0, 5.5 and 5.0. The intervals 800,
// 1000 and 750 ms become the rates 60000/ms = 75, 60 and 80 beats a minute.
PPGResult hrvAnalysis()
{
    PPGResult r = apgAnalysis(2);
    r.mhrt = 70;
    r.maxHrt = 80;
    r.minHrt = 60;
    r.artifact = 3;
    r.stressScore = 61.6;
    r.nInterval = {800, 1000, 750};
    r.tp = std::exp(7.5);
    r.vlf = std::exp(6.0);
    r.lf = std::exp(5.5);
    r.hf = std::exp(5.0);
    r.LFNorm = 62;
    r.HFNorm = 38;
    r.TPScore = 55;
    r.LFScore = 45;
    r.HFScore = 35;
    r.RatioScore = 250;
    r.psiScore = 40;
    r.msiScore = 40.5;
    r.sdnnScore = 98;
    r.tpState = 2;
    r.lfState = 4;
    r.hfState = 0;
    r.psiState = 1;
    r.msiState = 3;
    r.sdnnState = 4;
    return r;
}

// The calendar year the person's age counts from.
std::int64_t currentYear()
{
    // With birth year 0, age() gives back the year it counts from. Tests therefore set yearBirth =
    // currentYear() - age to get exactly that age.
    UserInfo probe;
    probe.yearBirth = 0;
    return probe.age();
}

class HRVResultScreenTest : public ::testing::Test {
protected:
    // Three files are listed, but only the HRV and newest APG ones get analyses. Index 1 selects
    // the middle file, the HRV result. English is set so localized() texts compare in one
    // language, and the destructor resets it so the next test starts from the default.
    HRVResultScreenTest()
    {
        world.source.files = {kApgOldest, kHrvMiddle, kApgNewest};
        world.source.analyses[kHrvMiddle] = hrvAnalysis();
        world.source.analyses[kApgNewest] = apgAnalysis();
        world.state.masureMode = MeasureMode::HRVMode_3MIN;
        world.state.selectedResultIndex = 1;
        Localize::setCurrentLanguage(QStringLiteral("en"));
    }
    ~HRVResultScreenTest() override { Localize::resetCurrentLanguageToDefault(); }

    // The screen fills in two steps. willAppear only prepares and clears, as the last part of
    // BarsTheirGuidesAndStates shows. runPendingLoad then does the delayed fill, so both are
    // needed before anything is read.
    void show(HRVResultViewController& screen)
    {
        screen.willAppear();
        screen.runPendingLoad();
    }

    ConsoleCapture console;
    ResultScreenWorld world;
};

// The deviation is taken about the given mean 70, not the series' own mean 71.67. The differences
// 5, -10 and 10 square to 25 + 100 + 100 = 225, and 225 / 3 = 75, so the deviation is √75 ≈ 8.66.
// An empty series gives 0 rather than a division by a zero count.
TEST(HeartRateSeriesTest, RatesAndDeviationAboutTheAnalysisMean)
{
    const HeartRateSeries series = heartRateSeries({800, 1000, 750}, 70);
    EXPECT_EQ(series.rates, (std::vector<double>{75, 60, 80}));
    EXPECT_DOUBLE_EQ(series.deviation, std::sqrt(75.0));
    EXPECT_EQ(heartRateSeries({}, 70).deviation, 0);
}

// Ages are clamped to 5..124, the ages the tables cover. 1 << 40 checks that a 64-bit age far past
// int32 still gives 124 and does not wrap when narrowed.
TEST(ReferenceAgeTest, LimitedToTheAgesOfTheTables)
{
    for (auto [age, limited] : std::vector<std::pair<std::int64_t, std::int32_t>>{
             {-3, 5}, {0, 5}, {4, 5}, {5, 5}, {40, 40}, {124, 124}, {125, 124}, {2026, 124}, {1LL << 40, 124}})
        EXPECT_EQ(referenceAge(age), limited) << age;
}

TEST_F(HRVResultScreenTest, NumbersGraphAndGuides)
{
    HRVResultViewController screen(world.services());
    screen.resize(kResultDesignSize);
    show(screen);
    EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");
    EXPECT_EQ(screen.meanHeartRate().text(), "70");
    EXPECT_EQ(screen.maxHeartRate().text(), "80");
    EXPECT_EQ(screen.minHeartRate().text(), "60");
    // The artifact count is padded to two digits: 3 shows as "03".
    EXPECT_EQ(screen.artifactCount().text(), "03");
    // The stress score 61.6 is rounded to "62".
    EXPECT_EQ(screen.stressScore().text(), "62");

    const ScrollGraphView& graph = screen.heartRateGraph();
    EXPECT_EQ(graph.dataFloats, (QList<double>{75, 60, 80}));
    EXPECT_EQ(graph.maxXCount, 3);
    // With automatic gain off, the y axis keeps the fixed range 40..140 whatever the rates are.
    EXPECT_FALSE(graph.autoYGain);
    EXPECT_EQ(graph.maxYval, 140);
    EXPECT_EQ(graph.minYval, 40);
    ASSERT_EQ(graph.guideLineY.size(), 3);
    // The band is the mean ± the deviation: 70 + √75 ≈ 78.66 and 70 − √75 ≈ 61.34. Its edges are
    // red and the mean line amber.
    EXPECT_NEAR(graph.guideLineY[0], 78.66, 0.01);
    EXPECT_EQ(graph.guideLineY[1], 70);
    EXPECT_NEAR(graph.guideLineY[2], 61.34, 0.01);
    EXPECT_EQ(graph.guideLineYColor, (QList<QColor>{QColor(255, 0, 0), QColor(255, 193, 0), QColor(255, 0, 0)}));
}

TEST_F(HRVResultScreenTest, BarsTheirGuidesAndStates)
{
    HRVResultViewController screen(world.services());
    screen.resize(kResultDesignSize);
    show(screen);
    ASSERT_TRUE(screen.referenceRange().has_value());
    const engine::_REFRANGE range = *screen.referenceRange();
    // The bar holds ln(tp) = ln(e^7.5). It is compared within 1e-12 because the exp/log round trip
    // need not be exact.
    EXPECT_NEAR(screen.spectralBar(0).value, 7.5, 1e-12);
    EXPECT_NEAR(screen.spectralBar(3).value, 5.0, 1e-12);
    // Bars 4 and 5 take the normalised LF and HF as given, with no logarithm.
    EXPECT_EQ(screen.spectralBar(4).value, 62);
    EXPECT_EQ(screen.spectralBar(5).value, 38);
    EXPECT_EQ(screen.spectralBar(0).maxGuideLine, range.TpUpper);
    EXPECT_EQ(screen.spectralBar(2).minGuideLine, range.LfLower);
    EXPECT_EQ(screen.spectralBar(4).maxGuideLine, range.LFNormUpper);
    // The HF bar's guides mirror the LF range: upper = 100 − LFNormUpper and lower = 100 −
    // LFNormLower.
    EXPECT_EQ(screen.spectralBar(5).maxGuideLine, 100 - range.LFNormUpper);
    EXPECT_EQ(screen.spectralBar(5).minGuideLine, 100 - range.LFNormLower);
    for (int i = 0; i < HRVResultViewController::verticalBarCount; ++i)
        EXPECT_TRUE(screen.spectralBar(i).shouldGuidLine) << i;

    EXPECT_EQ(screen.scoreBar(0).value, 55);
    EXPECT_EQ(screen.scoreBar(2).value, 35);
    EXPECT_EQ(screen.scoreBar(4).value, 20);    // psi 40
    EXPECT_EQ(screen.scoreBar(5).value, 25);    // msi 40.5
    EXPECT_EQ(screen.scoreBar(6).value, 97);    // sdnn 98
    // The ratio bar's value depends on its pixel width. Two thirds of the width plus 2 pixels is
    // given as a percentage of the width. At a width of 300 that is (200 + 2) / 300 × 100 ≈ 67.33.
    const double width = screen.scoreBar(3).width();
    ASSERT_GT(width, 0);
    EXPECT_NEAR(screen.scoreBar(3).value, (2 * width / 3 + 2) / width * 100, 1e-9);

    EXPECT_EQ(screen.scoreState(0).text(), localized("IDS_DTITLE_NORMAL"));
    EXPECT_EQ(screen.scoreState(1).text(), localized("IDS_TYPE_A_STR"));
    EXPECT_EQ(screen.scoreState(2).text(), localized("IDS_TYPE_FG_STR"));
    EXPECT_EQ(screen.scoreState(3).text(), localized("IDS_DTITLE_BAL"));
    EXPECT_EQ(screen.scoreState(4).text(), localized("IDS_DTITLE_LOW"));
    EXPECT_EQ(screen.scoreState(6).text(), localized("IDS_DTITLE_VERYHIGH"));

    // The next appearance clears everything, guides included.
    screen.willAppear();
    EXPECT_EQ(screen.meanHeartRate().text(), "");
    EXPECT_FALSE(screen.spectralBar(0).shouldGuidLine);
    EXPECT_TRUE(screen.heartRateGraph().dataFloats.isEmpty());
}

// Values that are not numbers, in a result that has beats: each shows as an empty text or an
// empty bar, and the screen draws without trouble.
TEST_F(HRVResultScreenTest, NonFiniteValuesShowAsEmptyText)
{
    PPGResult r = hrvAnalysis();
    r.mhrt = kNaN;
    r.maxHrt = std::numeric_limits<double>::infinity();
    r.stressScore = kNaN;
    r.psiScore = kNaN;
    r.vlf = 0;   // ln 0: an infinite bar value, drawn as nothing
    world.source.analyses[kHrvMiddle] = r;
    HRVResultViewController screen(world.services());
    screen.resize(kResultDesignSize);
    show(screen);
    EXPECT_EQ(screen.meanHeartRate().text(), "");
    EXPECT_EQ(screen.maxHeartRate().text(), "");
    // Only the non-finite fields go blank. The finite minimum rate still shows.
    EXPECT_EQ(screen.minHeartRate().text(), "60");
    EXPECT_EQ(screen.stressScore().text(), "");
    EXPECT_TRUE(std::isinf(screen.spectralBar(1).value));
    EXPECT_EQ(screen.scoreBar(4).value, 0);   // psi NaN: an empty bar
    // This result still has beats, so the no-beats notice stays hidden.
    EXPECT_FALSE(screen.noBeatsNotice().isVisibleTo(&screen));
    screen.grab();   // draws without trouble
}

// A recording without usable beats reads as no result: nothing of the record is shown, only
// the notice; the next result with beats takes the notice away again.
TEST_F(HRVResultScreenTest, NoUsableBeatsShowsEveryValueEmptyAndTheNotice)
{
    // Both forms of a beatless analysis are tried: without intervals and with intervals that still
    // give no usable beats.
    for (bool withIntervals : {false, true}) {
        world.source.analyses[kHrvMiddle] = noBeatsAnalysis(withIntervals);
        ASSERT_FALSE(hasUsableBeats(world.source.analyses[kHrvMiddle]));
        world.state.selectedResults.clear();
        HRVResultViewController screen(world.services());
        screen.resize(kResultDesignSize);
        show(screen);
        for (QLabel* label : {&screen.meanHeartRate(), &screen.maxHeartRate(), &screen.minHeartRate(),
                              &screen.artifactCount(), &screen.stressScore()})
            EXPECT_EQ(label->text(), "") << withIntervals;
        EXPECT_TRUE(screen.heartRateGraph().dataFloats.isEmpty());
        EXPECT_TRUE(screen.heartRateGraph().guideLineY.isEmpty());
        for (int i = 0; i < HRVResultViewController::verticalBarCount; ++i) {
            EXPECT_EQ(screen.spectralBar(i).value, 0) << i;
            EXPECT_FALSE(screen.spectralBar(i).shouldGuidLine) << i;
        }
        for (int i = 0; i < HRVResultViewController::horizontalBarCount; ++i) {
            EXPECT_EQ(screen.scoreBar(i).value, 0) << i;
            EXPECT_EQ(screen.scoreState(i).text(), "") << i;
        }
        EXPECT_TRUE(screen.noBeatsNotice().isVisibleTo(&screen));
        EXPECT_EQ(screen.noBeatsNotice().text(), localized("IDS_RESULT_NO_BEATS"));
        EXPECT_EQ(screen.nameLabel().text(), "Hong Gildong");   // the header stays
        // The pop-up still lists all three files: only the shown values are emptied.
        EXPECT_EQ(screen.resultPopup().count(), 3);
        screen.grab();
    }
    // After the loop, an analysis with beats is loaded again. The values return and the notice is
    // hidden.
    world.source.analyses[kHrvMiddle] = hrvAnalysis();
    world.state.selectedResults.clear();
    HRVResultViewController screen(world.services());
    show(screen);
    EXPECT_EQ(screen.meanHeartRate().text(), "70");
    EXPECT_FALSE(screen.noBeatsNotice().isVisibleTo(&screen));
}

// The guides from the numbers of the reference tables as written, not from the engine: the
// TP range t1..t3 of an Asian man of 45 and of an Asian woman of 30 (6.92 -+ 0.52 x 0.91).
TEST_F(HRVResultScreenTest, TotalPowerGuidesAreTheTablesOwnNumbers)
{
    struct Case {
        GanderType gender;
        std::int64_t age;
        double lower;
        double upper;
    };
    // The woman's bounds are 6.92 ∓ 0.52 × 0.91 = 6.92 ∓ 0.4732. The tolerance of 5e-5 allows for
    // rounding in the fourth decimal place.
    for (const Case& c : {Case{GanderType::Male, 45, 6.0464, 7.0136}, Case{GanderType::Female, 30, 6.4468, 7.3932}}) {
        world.state.setInfo->selectedRace = RaceType::ASIA;
        world.state.selectedUserInfo->genderType = c.gender;
        world.state.selectedUserInfo->yearBirth = currentYear() - c.age;
        HRVResultViewController screen(world.services());
        show(screen);
        EXPECT_NEAR(screen.spectralBar(0).minGuideLine, c.lower, 5e-5) << c.age;
        EXPECT_NEAR(screen.spectralBar(0).maxGuideLine, c.upper, 5e-5) << c.age;
    }
}

// The normalised-HF bar shows the LF range mirrored: LF 40..60 gives HF guides 40 (upper)
// and 60 (lower).
TEST(HRVReferenceGuidesTest, TheHfBarMirrorsTheLfRange)
{
    // The value-initialised range leaves every field not set below at 0.
    engine::_REFRANGE range{};
    range.TpUpper = 7;
    range.TpLower = 6;
    range.LFNormUpper = 60;
    range.LFNormLower = 40;
    const auto guides = referenceGuides(range);
    // Each guide pair is (upper, lower).
    EXPECT_EQ(guides[0], (std::pair<double, double>{7, 6}));
    EXPECT_EQ(guides[4], (std::pair<double, double>{60, 40}));
    // The HF pair mirrors LF 60..40 as (100 − 60, 100 − 40) = (40, 60).
    EXPECT_EQ(guides[5], (std::pair<double, double>{40, 60}));
}

TEST_F(HRVResultScreenTest, ReferenceRangeByAgeGenderAndPopulation)
{
    struct Case {
        std::int64_t age;
        std::int32_t tableAge;
    };
    // Ages 3 and 2026 are clamped as referenceAge does, to 5 and 124. The others are looked up as
    // they are.
    const Case ages[] = {{8, 8}, {42, 42}, {90, 90}, {3, 5}, {2026, 124}};
    for (RaceType race : {RaceType::ASIA, RaceType::WEST})
        for (GanderType gender : {GanderType::Male, GanderType::Female})
            for (const Case& c : ages) {
                world.state.setInfo->selectedRace = race;
                world.state.selectedUserInfo->genderType = gender;
                world.state.selectedUserInfo->yearBirth = currentYear() - c.age;
                HRVResultViewController screen(world.services());
                show(screen);
                // The expected range is read straight from Refver21 with the clamped table age.
                // The screen must therefore pass on race, gender and age unchanged.
                engine::Refver21 reference;
                reference.setM_nRefType(std::int32_t(rawValue(race)));
                reference.SetReference();
                const engine::_REFRANGE expected =
                    reference.GetRefRange(c.tableAge, std::int32_t(rawValue(gender)));
                ASSERT_TRUE(screen.referenceRange().has_value());
                const engine::_REFRANGE& got = *screen.referenceRange();
                EXPECT_EQ(got.TpUpper, expected.TpUpper) << c.age;
                EXPECT_EQ(got.HfLower, expected.HfLower) << c.age;
                EXPECT_EQ(got.LFNormUpper, expected.LFNormUpper) << c.age;
                EXPECT_EQ(screen.spectralBar(1).maxGuideLine, expected.VlfUpper) << c.age;
            }
    // The tables differ by population and gender, so the screen really passes both on.
    auto rangeFor = [&](RaceType race, GanderType gender) {
        world.state.setInfo->selectedRace = race;
        world.state.selectedUserInfo->genderType = gender;
        world.state.selectedUserInfo->yearBirth = currentYear() - 42;
        HRVResultViewController screen(world.services());
        show(screen);
        return *screen.referenceRange();
    };
    const engine::_REFRANGE asianMan = rangeFor(RaceType::ASIA, GanderType::Male);
    const engine::_REFRANGE westernMan = rangeFor(RaceType::WEST, GanderType::Male);
    const engine::_REFRANGE asianWoman = rangeFor(RaceType::ASIA, GanderType::Female);
    // Had these tables been equal, the loop above could not show that race and gender reach the
    // lookup.
    EXPECT_NE(asianMan.TpUpper, westernMan.TpUpper);
    EXPECT_NE(asianMan.TpUpper, asianWoman.TpUpper);
}

TEST_F(HRVResultScreenTest, NoPersonNoRangeNoGuides)
{
    // Without a selected person, no range is looked up, the pop-up stays empty and the source is
    // never listed.
    world.state.selectedUserInfo.reset();
    HRVResultViewController screen(world.services());
    show(screen);
    EXPECT_FALSE(screen.referenceRange().has_value());
    EXPECT_EQ(screen.resultPopup().count(), 0);
    EXPECT_EQ(world.source.listings, 0);
}

TEST_F(HRVResultScreenTest, PopUpSwitchesToTheApgScreenForAnApgResult)
{
    HRVResultViewController screen(world.services());
    show(screen);
    EXPECT_EQ(screen.resultPopup().currentIndex(), 1);
    // Choosing the APG result moves the selection to it and switches to the APG result tab.
    screen.clickResultPopup(0);
    EXPECT_EQ(world.state.selectedResultIndex, 0);
    EXPECT_EQ(world.tabs, QStringList{"apgResultTab"});
    // Choosing the HRV result the screen already shows adds no tab switch and keeps its values.
    screen.clickResultPopup(1);
    EXPECT_EQ(world.tabs.size(), 1);
    EXPECT_EQ(screen.meanHeartRate().text(), "70");
}

TEST_F(HRVResultScreenTest, NavigationByModeAndShownResult)
{
    // Only the HRV mode with result 1, the HRV file here, leads back to the APG result. The other
    // HRV cases lead to the APG history, and every HRV case's second tab is the user-info tab.
    const NavigationCase cases[] = {
        {MeasureMode::APGMode, 1, "apgHistoryTab", "apgResultTab"},
        {MeasureMode::HRVMode_3MIN, 1, "apgResultTab", "userInfoTab"},
        {MeasureMode::HRVMode_5MIN, 0, "apgHistoryTab", "userInfoTab"},
        {MeasureMode::HRVMode_3MIN, -1, "apgHistoryTab", "userInfoTab"},
        {MeasureMode::APGMode, -1, "apgHistoryTab", "apgResultTab"},
    };
    expectNavigationByButtons<HRVResultViewController>(world, cases);
}

} // namespace
} // namespace tessarin::testing
