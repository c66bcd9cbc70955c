/*
 * Unit tests of the analysis pipeline run against a scripted engine that hands back a prepared HRV
 * record, beat intervals and scores for each attempt and logs every call, its arguments and the
 * order of events. They pin down the retry rule (a second APG and HRV attempt only when total, low
 * and high power are all exactly zero), the filter that keeps beat intervals of 214 to 3000 in
 * place, the buffer sizes sent for each recording length, the clamping of seven scores to 2–98,
 * the natural-log form in which powers are judged, and the field-by-field copy into PPGResult. The
 * last two tests go through PPGResultManager::analyzeMeasurement with a stored or missing file,
 * checking the gender and age the engine is given and that an unreadable file runs no engine at
 * all.
 */
#include "AnalysisPipeline.h"

#include "Console.h"
#include "ModelTestCase.h"
#include "PPGResultManager.h"
#include "SampleFile.h"
#include "ScriptedEngine.h"
#include "UserInfo.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <string>
#include <limits>

namespace tessarin {
namespace {

using testing::ScriptedEngine;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds an HRV record with only the three powers set and every other field left at its default.
engine::_PARA powers(double tp, double lf, double hf)
{
    engine::_PARA hrv;
    hrv.tp = tp;
    hrv.lf = lf;
    hrv.hf = hf;
    return hrv;
}

// 22500 zero samples, the length of the APG mode; the subject below is passed unchanged to every
// pipeline test.
const std::vector<std::int32_t> kQuiet(22500, 0);
const AnalysisSubject kSubject{45, 1, 0};

TEST(AnalysisPipelineTest, SecondAttemptOnlyWhenAllThreePowersAreExactlyZero)
{
    struct Case {
        engine::_PARA first;
        std::size_t attempts;
    };
    // -0.0 compares equal to 0 and so retries; 1e-300 is not zero and NaN compares unequal to 0,
    // so neither retries.
    const Case cases[] = {
        {powers(0, 0, 0), 2}, {powers(0, 1, 1), 1}, {powers(1, 0, 0), 1},
        {powers(0, 0, 1e-300), 1}, {powers(kNaN, 0, 0), 1}, {powers(-0.0, 0, 0), 2},
    };
    for (const auto& c : cases) {
        ScriptedEngine engine;
        engine.hrvByAttempt = {c.first, powers(0, 0, 0)};   // a second empty one ends it too
        ConsoleCapture console;
        analyzeRecording(kQuiet, kSubject, engine);
        ASSERT_EQ(engine.apgCalls.size(), c.attempts) << c.first.tp << " " << c.first.lf << " " << c.first.hf;
        EXPECT_EQ(engine.hrvCalls.size(), c.attempts);
        // Attempts are numbered from 1 in the APG call, so the last call's number equals the
        // attempt count.
        EXPECT_EQ(engine.apgCalls.back().attempt, std::int32_t(c.attempts));
        // The console text must match exactly: each attempt prints its 0-based "cnta" line
        // followed by "free memory".
        EXPECT_EQ(console.text(), c.attempts == 2 ? "cnta = 0\nfree memory\ncnta = 1\nfree memory\n"
                                                  : "cnta = 0\nfree memory\n");
        // The reference is set once per analysis, however many attempts ran.
        EXPECT_EQ(engine.references.size(), 1u);
    }
}

TEST(AnalysisPipelineTest, SecondAttemptsValuesReplaceTheFirst)
{
    ScriptedEngine engine;
    // Each attempt's intervals are given as sample index and interval value pairs.
    engine.intervalsByAttempt = {{{100, 800}}, {{200, 900}, {300, 950}}};
    engine::_PARA second = powers(1000, 400, 600);
    second.mhrt = 66.0;
    engine.hrvByAttempt = {powers(0, 0, 0), second};
    ConsoleCapture quiet;
    const PPGResult result = analyzeRecording(kQuiet, kSubject, engine);
    EXPECT_EQ(result.nInterval, (std::vector<std::int64_t>{900, 950}));
    EXPECT_EQ(result.mhrt, 66.0);
    EXPECT_EQ(result.tp, 1000.0);
    // Index 100 held 800 in the first attempt; seeing 0 there in the second proves the beat buffer
    // starts empty each time.
    EXPECT_EQ(engine.hrvCalls[1].beats[100], 0);   // a fresh interval output per attempt
    EXPECT_EQ(engine.hrvCalls[1].beats[200], 900);
}

TEST(AnalysisPipelineTest, UsableBeatsNeedAnIntervalAndSomePowerAfterTheRetry)
{
    struct Case {
        std::vector<std::int64_t> intervals;   // of both attempts
        engine::_PARA second;                  // the first attempt finds no power
        bool usable;
    };
    // A record is usable only with at least one kept interval and powers that are not all exactly
    // zero after the retry.
    const Case cases[] = {
        {{}, powers(1000, 400, 600), false},       // no beat interval at all
        {{800}, powers(0, 0, 0), false},           // the retry found no power either
        {{800}, powers(-0.0, 0, 0), false},        // -0 is exactly zero
        {{800}, powers(0, 0, 1e-300), true},
        {{800}, powers(kNaN, 0, 0), true},         // not a number is not "no power"
        {{800}, powers(1000, 400, 600), true},
    };
    for (const auto& c : cases) {
        ScriptedEngine engine;
        std::vector<std::pair<std::size_t, std::int32_t>> at;
        for (std::size_t i = 0; i < c.intervals.size(); ++i)
            at.emplace_back(100 * (i + 1), std::int32_t(c.intervals[i]));
        engine.intervalsByAttempt = {at, at};
        engine.hrvByAttempt = {powers(0, 0, 0), c.second};
        ConsoleCapture quiet;
        EXPECT_EQ(hasUsableBeats(analyzeRecording(kQuiet, kSubject, engine)), c.usable)
            << c.intervals.size() << " intervals, tp " << c.second.tp << " hf " << c.second.hf;
    }
    EXPECT_FALSE(hasUsableBeats(PPGResult{}));   // a record no analysis filled
}

TEST(AnalysisPipelineTest, IntervalFilterKeeps214To3000InPlace)
{
    ScriptedEngine engine;
    // Index 22499 is the last of the 22500 samples; out-of-range values at 10, 30, 40 and 60 test
    // both bounds, a negative and the largest int32.
    engine.intervalsByAttempt = {{{0, 3000}, {10, 213}, {20, 214}, {30, 3001}, {40, -800}, {50, 800},
                                  {22499, 214}, {60, std::numeric_limits<std::int32_t>::max()}}};
    engine.hrvByAttempt = {powers(1, 1, 1)};
    ConsoleCapture quiet;
    const PPGResult result = analyzeRecording(kQuiet, kSubject, engine);
    // Kept intervals come out in buffer index order, so 214 at 22499 follows 800 at 50 even though
    // it was scripted earlier.
    EXPECT_EQ(result.nInterval, (std::vector<std::int64_t>{3000, 214, 800, 214}));
    std::vector<std::int64_t> expectedBeats(22500, 0);
    expectedBeats[0] = 3000;
    expectedBeats[20] = 214;
    expectedBeats[50] = 800;
    expectedBeats[22499] = 214;
    ASSERT_EQ(engine.hrvCalls.size(), 1u);
    // Rejected intervals are zeroed in the beat buffer while kept ones stay at their own index.
    EXPECT_EQ(engine.hrvCalls[0].beats, expectedBeats);
    for (std::int64_t v : {213, 214, 3000, 3001})
        EXPECT_EQ(isPlausibleBeatInterval(v), v == 214 || v == 3000);
}

TEST(AnalysisPipelineTest, BufferSizesAndFixedArgumentsOfEachMode)
{
    struct Case {
        std::size_t n, tachogram, spectrum;
    };
    // Tachogram length is the sample count over 250 (22500 / 250 = 90, 90000 / 250 = 360, 150000 /
    // 250 = 600); spectrum sizes are 64, 256 and 512.
    for (const Case c : {Case{22500, 90, 64}, Case{90000, 360, 256}, Case{150000, 600, 512}}) {
        ScriptedEngine engine;
        engine.hrvByAttempt = {powers(1, 1, 1)};
        ConsoleCapture quiet;
        analyzeRecording(std::vector<std::int32_t>(c.n, 3), kSubject, engine);
        ASSERT_EQ(engine.apgCalls.size(), 1u);
        const auto& apg = engine.apgCalls[0];
        EXPECT_EQ(apg.n, std::int32_t(c.n));
        // The APG type, decimation, histogram size and HRV mode are the same for every length.
        EXPECT_EQ(apg.type, 2);
        EXPECT_EQ(apg.decimation, 2);
        const auto& hrv = engine.hrvCalls[0];
        EXPECT_EQ(hrv.beats.size(), c.n);
        EXPECT_EQ(hrv.n, std::int32_t(c.n));
        EXPECT_EQ(hrv.tachogram, c.tachogram);
        EXPECT_EQ(hrv.histogram, 1700u);
        EXPECT_EQ(hrv.psd, c.spectrum);
        EXPECT_EQ(hrv.mode, 2);
    }
}

TEST(AnalysisPipelineTest, SevenScoresLimitedTo2Through98AndTheBalanceScoreNot)
{
    // Finite values outside the range and both infinities are pulled to the nearer bound; values
    // in range pass unchanged.
    const std::pair<double, double> table[] = {
        {99.5, 98}, {98, 98}, {97.99, 97.99}, {50, 50}, {2, 2}, {1.99, 2}, {0, 2}, {-5, 2},
        {kInf, 98}, {-kInf, 2},
    };
    for (const auto& [score, stored] : table)
        EXPECT_EQ(clampedScore(score), stored) << score;
    // NaN fails both bound comparisons and so passes through as NaN.
    EXPECT_TRUE(std::isnan(clampedScore(kNaN)));

    ScriptedEngine engine;
    engine.hrvByAttempt = {powers(1, 1, 1)};
    // Scores map by operation: GetScoreRatio fills msiScore, and GetScoreLFNorm fills RatioScore,
    // which is not clamped, so 230 stays 230 while GetScoreLF's 100 becomes 98 and GetScoreHF's
    // negative infinity becomes 2.
    engine.scores = {{"GetStressScore", 99.5}, {"GetScorePsi", 0.0},   {"GetScoreRatio", kNaN},
                     {"GetScoreSDNN", 98.0},   {"GetScoreTP", 2.0},    {"GetScoreLF", 100.0},
                     {"GetScoreHF", -kInf},    {"GetScoreLFNorm", 230.0}};
    ConsoleCapture quiet;
    PPGResult result = analyzeRecording(kQuiet, kSubject, engine);
    EXPECT_EQ(result.stressScore, 98.0);
    EXPECT_EQ(result.psiScore, 2.0);
    EXPECT_TRUE(std::isnan(result.msiScore));
    EXPECT_EQ(result.sdnnScore, 98.0);
    EXPECT_EQ(result.TPScore, 2.0);
    EXPECT_EQ(result.LFScore, 98.0);
    EXPECT_EQ(result.HFScore, 2.0);
    EXPECT_EQ(result.RatioScore, 230.0);

    // Replacing the scripted scores on the same engine shows a RatioScore of 0 is kept, not raised
    // to 2.
    engine.scores = {{"GetScoreLFNorm", 0.0}};
    result = analyzeRecording(kQuiet, kSubject, engine);
    EXPECT_EQ(result.RatioScore, 0.0);
}

TEST(AnalysisPipelineTest, PowersAreJudgedAsLogarithmsAndZeroAsNegativeInfinity)
{
    ScriptedEngine engine;
    // lf is 5, so the powers are not all zero and only one attempt runs.
    engine.hrvByAttempt = {powers(0.0, 5.0, 0.0)};   // not all three 0: no second attempt
    ConsoleCapture quiet;
    analyzeRecording(kQuiet, kSubject, engine);
    for (const char* operation : {"GetScoreTP", "GetTPState", "GetScoreHF", "GetHFState"})
        EXPECT_EQ(engine.call(operation)->value, -kInf) << operation;
    // Low power 5 is judged as its natural log, about 1.609.
    EXPECT_EQ(engine.call("GetScoreLF")->value, std::log(5.0));
    EXPECT_EQ(engine.call("GetLFState")->value, std::log(5.0));
}

TEST(AnalysisPipelineTest, EveryFieldCopiedByName)
{
    engine::_PARA hrv;
    hrv.meanNN = 801; hrv.mhrt = 75; hrv.maxHrt = 90; hrv.minHrt = 60; hrv.sdnn = 42; hrv.rmssd = 33;
    hrv.psi = 120; hrv.rrv = 0; hrv.apen = 1.1; hrv.srd = 0.4; hrv.tsrd = 12; hrv.artifact = 3;
    hrv.tp = 2000; hrv.vlf = 500; hrv.lf = 900; hrv.hf = 600; hrv.LFNorm = 60; hrv.HFNorm = 40; hrv.Ratio = 1.5;
    engine::_PTGRESULT apg{};
    for (std::size_t i = 0; i < 120; ++i) {
        apg.dPw[i] = double(i);
        apg.dAccpw[i] = -double(i);
    }
    for (std::size_t i = 0; i < 8; ++i)
        apg.dtype[i] = 10.0 + double(i);
    for (std::size_t i = 0; i < 5; ++i) {
        apg.npParaX[i] = 23 + std::int32_t(i) * 5;
        apg.dbpParaY[i] = 0.5 - double(i);
    }
    apg.type = 4; apg.DetailedType = 17; apg.PtgInde = -0.7; apg.Age = 52;
    apg.bpa = -0.8; apg.cpa = -0.1; apg.dpa = -0.3; apg.epa = 0.2; apg.atoe = 250;

    ScriptedEngine engine;
    engine.hrvByAttempt = {hrv};
    engine.apgRecord = apg;
    // GetRatioState's band fills msiState, which is why 4 appears fourth in the expected state
    // list.
    engine.scores = {{"GetHrtState", 0}, {"GetSdnnState", 1}, {"GetPsiState", 3}, {"GetRatioState", 4},
                     {"GetTPState", 0}, {"GetLFState", 1}, {"GetHFState", 3}, {"CalSPScore", 12}, {"CalRBVScore", 87}};
    ConsoleCapture quiet;
    const PPGResult r = analyzeRecording(kQuiet, kSubject, engine);

    EXPECT_EQ(r.meanNN, 801); EXPECT_EQ(r.mhrt, 75); EXPECT_EQ(r.maxHrt, 90); EXPECT_EQ(r.minHrt, 60);
    EXPECT_EQ(r.sdnn, 42); EXPECT_EQ(r.rmssd, 33); EXPECT_EQ(r.psi, 120); EXPECT_EQ(r.rrv, 0);
    EXPECT_EQ(r.apen, 1.1); EXPECT_EQ(r.srd, 0.4); EXPECT_EQ(r.tsrd, 12); EXPECT_EQ(r.artifact, 3);
    EXPECT_EQ(r.tp, 2000); EXPECT_EQ(r.vlf, 500); EXPECT_EQ(r.lf, 900); EXPECT_EQ(r.hf, 600);
    EXPECT_EQ(r.LFNorm, 60); EXPECT_EQ(r.HFNorm, 40); EXPECT_EQ(r.Ratio, 1.5);
    EXPECT_EQ((std::vector<std::int32_t>{r.hrtState, r.sdnnState, r.psiState, r.msiState, r.tpState, r.lfState, r.hfState}),
              (std::vector<std::int32_t>{0, 1, 3, 4, 0, 1, 3}));
    EXPECT_EQ(r.dPw, std::vector<double>(apg.dPw.begin(), apg.dPw.end()));
    EXPECT_EQ(r.dAccpw, std::vector<double>(apg.dAccpw.begin(), apg.dAccpw.end()));
    EXPECT_EQ(r.dtype, std::vector<double>(apg.dtype.begin(), apg.dtype.end()));
    EXPECT_EQ(r.npParaX, (std::vector<std::int32_t>{23, 28, 33, 38, 43}));
    EXPECT_EQ(r.dbpParaY, (std::vector<double>{0.5, -0.5, -1.5, -2.5, -3.5}));
    EXPECT_EQ(r.type, 4); EXPECT_EQ(r.DetailedType, 17); EXPECT_EQ(r.PtgInde, -0.7); EXPECT_EQ(r.Age, 52);
    EXPECT_EQ(r.bpa, -0.8); EXPECT_EQ(r.cpa, -0.1); EXPECT_EQ(r.dpa, -0.3); EXPECT_EQ(r.epa, 0.2); EXPECT_EQ(r.atoe, 250);
    EXPECT_EQ(r.dSPScore, 12); EXPECT_EQ(r.dRBVScore, 87);

    // The values each operation judged.
    const std::pair<const char*, double> inputs[] = {
        {"GetStressScore", 42}, {"GetScorePsi", 120}, {"GetScoreRatio", 1.5}, {"GetScoreSDNN", 42},
        {"GetScoreTP", std::log(2000.0)}, {"GetScoreLF", std::log(900.0)}, {"GetScoreHF", std::log(600.0)},
        {"GetScoreLFNorm", 60}, {"GetHrtState", 75}, {"GetSdnnState", 42}, {"GetPsiState", 120},
        {"GetRatioState", 1.5}, {"CalSPScore", -0.8}, {"CalRBVScore", -0.3}};
    for (const auto& [operation, value] : inputs) {
        ASSERT_NE(engine.call(operation), nullptr) << operation;
        EXPECT_EQ(engine.call(operation)->value, value) << operation;
    }
}

TEST(AnalysisPipelineTest, EngineOperationsInTheirOrder)
{
    // Each attempt runs APG analysis, ordering and HRV analysis in that order; scoring runs once,
    // after the last attempt.
    const std::vector<std::string> attempt{"APGAnalysis", "FindOrder", "HrvAnalysis"};
    // SetReference comes first, followed by 17 score and state operations, the count the
    // measurement test below expects.
    const std::vector<std::string> scoring{
        "SetReference",   "GetStressScore", "GetScorePsi",   "GetScoreRatio", "GetScoreSDNN", "GetScoreTP",
        "GetScoreLF",     "GetScoreHF",     "GetScoreLFNorm", "GetHrtState",  "GetSdnnState", "GetPsiState",
        "GetRatioState",  "GetTPState",     "GetLFState",    "GetHFState",    "CalSPScore",   "CalRBVScore"};
    for (const std::size_t attempts : {1u, 2u}) {
        ScriptedEngine engine;
        engine.hrvByAttempt = {attempts == 2 ? powers(0, 0, 0) : powers(1, 1, 1), powers(1, 1, 1)};
        ConsoleCapture quiet;
        analyzeRecording(kQuiet, kSubject, engine);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < attempts; ++i)
            expected.insert(expected.end(), attempt.begin(), attempt.end());
        expected.insert(expected.end(), scoring.begin(), scoring.end());
        EXPECT_EQ(engine.events, expected) << attempts;
    }
}

TEST(AnalysisPipelineTest, StressScoreJudgesSdnnPsiAndRatioInThatOrder)
{
    engine::_PARA hrv = powers(1, 1, 1);
    hrv.sdnn = 42;
    hrv.psi = 120;
    hrv.Ratio = 1.5;
    hrv.LFNorm = 60;
    ScriptedEngine engine;
    engine.hrvByAttempt = {hrv};
    ConsoleCapture quiet;
    analyzeRecording(kQuiet, kSubject, engine);
    // The stress score receives sdnn, psi and Ratio in that order; LFNorm, though set, is not one
    // of its inputs.
    EXPECT_EQ(engine.stressInputs, (std::array<double, 3>{42, 120, 1.5}));
}

class AnalyzeMeasurementTest : public testing::ModelTestCase {};

TEST_F(AnalyzeMeasurementTest, EngineGetsGenderZeroOrOneAgeAndPopulation)
{
    // The fixed clock decides the age: the engine gets the clock's year minus the birth year.
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    UserInfo person;
    person.userNO = 4;
    person.yearBirth = 1980;
    ConsoleCapture quiet;
    // A zero recording saved through the store supplies a real file name for analyzeMeasurement.
    ASSERT_TRUE(PPGResultManager::shared().saveRecording(person, {kQuiet, kQuiet, 22500, Clock::now()}).isWhole());
    const QString name = PPGResultManager::shared().loadResultList(person, "ptg").front()->filename;

    const std::pair<GanderType, std::int32_t> genders[] = {
        {GanderType::Male, 0}, {GanderType::Female, 1}, {GanderType::All, 1}, {static_cast<GanderType>(7), 1}};
    for (const auto& [gender, sent] : genders) {
        person.genderType = gender;
        ScriptedEngine engine;
        ASSERT_TRUE(PPGResultManager::shared().analyzeMeasurement(person, name, MeasureMode::APGMode, RaceType::WEST, engine));
        // With RaceType::WEST the single reference sent is 1.
        EXPECT_EQ(engine.references, std::vector<std::int32_t>{1});
        for (const auto& call : engine.apgCalls)
            EXPECT_EQ(call.gender, sent);
        ASSERT_EQ(engine.scoreCalls.size(), 17u);
        for (const auto& call : engine.scoreCalls) {
            EXPECT_EQ(call.gender, sent) << call.operation;
            EXPECT_EQ(call.age, 46) << call.operation;
        }
    }
}

TEST_F(AnalyzeMeasurementTest, UnreadableFileGivesNothingAndRunsNoEngine)
{
    UserInfo person;
    person.userNO = 4;
    ScriptedEngine engine;
    ConsoleCapture console;
    // No file of this name was written, so the read fails and the result is empty.
    EXPECT_FALSE(PPGResultManager::shared()
                     .analyzeMeasurement(person, "a22500b4c20240305d0910e1f.ptg", MeasureMode::APGMode, RaceType::ASIA, engine)
                     .has_value());
    EXPECT_TRUE(engine.apgCalls.empty());
    EXPECT_TRUE(engine.references.empty());
    // No "cnta" line shows that no analysis attempt started.
    EXPECT_EQ(console.text().find("cnta"), std::string::npos);
    // The console carries the system's text for a missing file followed by a newline.
    EXPECT_NE(console.text().find(qt_error_string(ENOENT).toStdString() + "\n"), std::string::npos);
}

} // namespace
} // namespace tessarin
