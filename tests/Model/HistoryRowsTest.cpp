// The five-result window, its paging, and what each trend row shows of a result: made-up
// records for the exact rules, and real recordings through the real analysis.
#include "HistoryRows.h"

#include "AnalysisEngine.h"
#include "AnalysisPipeline.h"
#include "Console.h"
#include "Localize.h"
#include "ModelTestCase.h"
#include "PPGResultInfo.h"
#include "ResultValueRules.h"
#include "SharedData.h"

#include <cmath>
#include <limits>

namespace tessarin::history {

// Google Test looks this overload up by argument type, so a failed comparison of points prints the
// number and the quoted label instead of raw bytes.
void PrintTo(const HistoryPoint& point, std::ostream* out)
{
    *out << point.value << " \"" << point.label.toStdString() << '"';
}

namespace {

using testing::ModelTestCase;

// Non-finite values are put into single fields of the sample record so that each row's gap rule
// can be checked on its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case is start, count, then the expected first and end. All of them fit one rule: first is
// start clamped to 0..max(count - 5, 0), and end is min(first + 5, count). For example, start 7 of
// 11 clamps to first 6 and end 11, and start 3 of 4 clamps to 0 with end 4. A negative start also
// clamps to 0.
TEST(HistoryWindowTest, WindowOfFiveFromTheStartOrTheLastFive)
{
    struct Case {
        std::int64_t start, count, first, end;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 1, 0, 1},   {0, 4, 0, 4},   {3, 4, 0, 4},   {0, 5, 0, 5},  {1, 5, 0, 5},
        {0, 6, 0, 5},   {1, 6, 1, 6},   {2, 6, 1, 6},   {0, 11, 0, 5},  {3, 11, 3, 8}, {6, 11, 6, 11},
        {7, 11, 6, 11}, {10, 11, 6, 11}, {-2, 3, 0, 3}, {-1, 11, 0, 5},
    };
    for (const Case& c : cases) {
        const HistoryWindow window = historyWindow(c.start, c.count);
        EXPECT_EQ(window.first, c.first) << c.start << " of " << c.count;
        EXPECT_EQ(window.end, c.end) << c.start << " of " << c.count;
    }
}

// The expected columns fit column = end - 1 - index. For the seven results the window is 2..7, so
// index 2 lands in column 7 - 1 - 2 = 4 and index 6 lands in column 0.
TEST(HistoryWindowTest, NewestOfTheWindowStandsInTheLastUsedColumn)
{
    // Three results fill columns 0..2, the oldest at the left.
    const HistoryWindow three = historyWindow(0, 3);
    EXPECT_EQ(three.size(), 3);
    EXPECT_EQ(three.columnOf(0), 2);
    EXPECT_EQ(three.columnOf(1), 1);
    EXPECT_EQ(three.columnOf(2), 0);
    // Seven results from the start 2: results 2..6, result 2 at the right.
    const HistoryWindow seven = historyWindow(2, 7);
    EXPECT_EQ(seven.columnOf(2), 4);
    EXPECT_EQ(seven.columnOf(6), 0);
}

// For each length, the test walks from the shown state to the oldest full window and back again.
// It checks both buttons at every step, so an off-by-one at either end shows up for some count.
TEST(HistoryPagingTest, EveryStepOlderAndBackForEachListLength)
{
    for (std::int64_t count : {0, 1, 4, 5, 6, 11}) {
        SCOPED_TRACE(count);
        // This is the index of the oldest full window. With 11 results it is 6; with five or fewer
        // it is 0 and there is nothing to page to.
        const std::int64_t oldest = std::max<std::int64_t>(count - 5, 0);
        HistoryPaging paging = pagingOnShow(count);
        EXPECT_EQ(paging.selectedIndex, 0);
        EXPECT_EQ(paging.backEnabled, count >= 6);
        EXPECT_FALSE(paging.nextEnabled);
        std::int64_t steps = 0;
        // This loop only runs when there are six or more results, because pagingOnShow enables
        // Back only in that case.
        while (paging.backEnabled) {
            paging = pageOlder(paging.selectedIndex, count);
            ++steps;
            EXPECT_EQ(paging.selectedIndex, steps);
            EXPECT_TRUE(paging.nextEnabled);
            EXPECT_EQ(paging.backEnabled, steps < oldest);
            // Every index that paging reaches is at most count - 5, so each window along the way
            // holds all five results.
            EXPECT_EQ(historyWindow(paging.selectedIndex, count).size(), 5);
        }
        EXPECT_EQ(paging.selectedIndex, oldest);
        while (paging.nextEnabled) {
            paging = pageNewer(paging.selectedIndex, count);
            --steps;
            EXPECT_EQ(paging.selectedIndex, steps);
            // While stepping newer the index stays below the oldest, so Back stays on as long as
            // the list is longer than one window.
            EXPECT_EQ(paging.backEnabled, count >= 6);
            EXPECT_EQ(paging.nextEnabled, steps > 0);
        }
        EXPECT_EQ(paging.selectedIndex, 0);
    }
}

// Seven results put the oldest full window at index 2. Back switches off there, and Next is on
// everywhere except index 0.
TEST(HistoryPagingTest, SevenResultsStepByStep)
{
    HistoryPaging paging = pagingOnShow(7);
    EXPECT_EQ((std::tuple{paging.selectedIndex, paging.backEnabled, paging.nextEnabled}), std::tuple(0, true, false));
    paging = pageOlder(paging.selectedIndex, 7);
    EXPECT_EQ((std::tuple{paging.selectedIndex, paging.backEnabled, paging.nextEnabled}), std::tuple(1, true, true));
    paging = pageOlder(paging.selectedIndex, 7);
    EXPECT_EQ((std::tuple{paging.selectedIndex, paging.backEnabled, paging.nextEnabled}), std::tuple(2, false, true));
    paging = pageNewer(paging.selectedIndex, 7);
    EXPECT_EQ((std::tuple{paging.selectedIndex, paging.backEnabled, paging.nextEnabled}), std::tuple(1, true, true));
    paging = pageNewer(paging.selectedIndex, 7);
    EXPECT_EQ((std::tuple{paging.selectedIndex, paging.backEnabled, paging.nextEnabled}), std::tuple(0, true, false));
}

// pageOlder clamps instead of stepping past the end. From index 9 of 11 it returns 6, the oldest
// window, rather than 10. pageNewer from 0 stays at 0 with Next off.
TEST(HistoryPagingTest, StepsPastEitherEndStayInsideTheList)
{
    // Older from a list shorter than a window stays at 0 rather than N - 5.
    for (std::int64_t count : {0, 1, 3, 4, 5}) {
        const HistoryPaging older = pageOlder(0, count);
        EXPECT_EQ(older.selectedIndex, 0) << count;
        EXPECT_FALSE(older.backEnabled) << count;
        EXPECT_FALSE(older.nextEnabled) << count;
    }
    EXPECT_EQ(pageOlder(6, 11).selectedIndex, 6);
    EXPECT_EQ(pageOlder(9, 11).selectedIndex, 6);
    EXPECT_EQ(pageNewer(0, 11).selectedIndex, 0);
    EXPECT_FALSE(pageNewer(0, 11).nextEnabled);
}

// The pairs mark the edges of the age bands: up to 8 gives 10, 9 to 12 gives 7, and 13 or older
// gives 5.
TEST(HistoryRowsTest, ArtifactCapByAge)
{
    const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 10}, {8, 10}, {9, 7}, {12, 7}, {13, 5}, {80, 5}};
    for (const auto& [age, cap] : cases)
        EXPECT_EQ(artifactMaxForAge(age), cap) << age;
}

// The full table is the three APG rows followed by the ten HRV rows. The graph names check that
// order within each group.
TEST(HistoryRowsTest, ThirteenRowsApgThenHrv)
{
    ASSERT_EQ(historyRows().size(), 13u);
    ASSERT_EQ(apgHistoryRows().size(), 3u);
    ASSERT_EQ(hrvHistoryRows().size(), 10u);
    const QStringList apgNames{"btLineGraph", "spLineGraph", "rbvLineGraph"};
    const QStringList hrvNames{"tpScoreGraph", "ratioGraph",     "psiGraph",           "msiGraph",
                               "sdnnGraph",    "lfScoreGraph",   "hfScoreGraph",       "mHrtScoreGraph",
                               "artifactScoreGraph", "stressScoreGraph"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(QLatin1String(apgHistoryRows()[i].graphName), apgNames[qsizetype(i)]);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(QLatin1String(hrvHistoryRows()[i].graphName), hrvNames[qsizetype(i)]);
    for (const HistoryRowSpec& row : historyRows()) {
        // historyRow must return a reference to the table's own entry, not a copy, so the address
        // is compared.
        EXPECT_EQ(&historyRow(row.id), &row);
        // Only these four rows are filled for every kind of measurement; every other row must be
        // flagged as HRV-only.
        const bool allKinds = row.id == HistoryRowId::WaveType || row.id == HistoryRowId::SpScore ||
                              row.id == HistoryRowId::RbvScore || row.id == HistoryRowId::MeanHeartRate;
        EXPECT_EQ(row.hrvMeasurementsOnly, !allKinds) << row.graphName;
    }
    // The cap only affects the Artifact row, whose top follows it (10 gives a top of 10). The
    // other ranges checked here are fixed.
    const auto range = [](HistoryRowId id, std::int32_t cap = 5) { return historyRowRange(historyRow(id), cap); };
    EXPECT_EQ(range(HistoryRowId::WaveType).maxYval, 6);
    EXPECT_EQ(range(HistoryRowId::MeanHeartRate).minYval, 40);
    EXPECT_EQ(range(HistoryRowId::MeanHeartRate).maxYval, 140);
    EXPECT_EQ(range(HistoryRowId::StressScore).maxYval, 100);
    EXPECT_EQ(range(HistoryRowId::Artifact, 10).maxYval, 10);
    EXPECT_EQ(range(HistoryRowId::Artifact, 7).minYval, 0);
}

// The fixture from ModelTestCase provides the setup that language switching and text lookup rely
// on.
class HistoryRowTextsTest : public ModelTestCase {};

TEST_F(HistoryRowTextsTest, EveryRowTitleIsInEveryLanguage)
{
    // Looked up through the table, so the string-table test does not see these keys.
    for (const QString& code : Localize::availableLanguages()) {
        // Here localized handing back the key itself means a missing translation.
        Localize::setCurrentLanguage(code);
        for (const HistoryRowSpec& row : historyRows()) {
            const QString key = QLatin1String(row.titleKey);
            EXPECT_NE(localized(key), key) << code.toStdString() << " " << row.titleKey;
        }
    }
}

// An HRV record whose every row value can be told from the others.
PPGResult hrvRecord()
{
    PPGResult r;
    r.nInterval = {800, 820, 810};
    // Type 2 is shown as wave type 3, because the row shows type + 1.
    r.type = 2;
    r.dSPScore = 29.6;
    r.dRBVScore = 70.0;
    r.TPScore = 55;
    r.tpState = 1;
    // Each power is stored as exp of a round number, so the label's logarithm reads exactly 6.50.
    // The same holds for Ratio at 0.25, lf at 5.00 and hf at 4.75.
    r.tp = std::exp(6.5);
    r.RatioScore = 75;
    r.Ratio = std::exp(0.25);
    r.psiScore = 44;
    r.psiState = 3;
    r.psi = 123.456;
    r.msiScore = 61;
    r.msiState = 0;
    r.sdnnScore = 38;
    r.sdnnState = 2;
    r.sdnn = 42.126;
    r.LFScore = 47;
    r.lfState = 2;
    r.lf = std::exp(5.0);
    r.HFScore = 52;
    r.hfState = 4;
    r.hf = std::exp(4.75);
    r.mhrt = 72.5;
    // An artifact count of 12 is above every age cap, so the point is capped while the label keeps
    // 12.
    r.artifact = 12;
    r.stressScore = 33.5;
    return r;
}

// The default cap of 5 is the one for adults. The 300 is the graph height that the Balance point
// is measured against, as with ratioPoint's third argument.
HistoryFill fill(std::int32_t artifactMax = 5) { return {artifactMax, 300}; }

TEST_F(HistoryRowTextsTest, EachRowOfAnHrvMeasurement)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    const std::optional<PPGResult> record = hrvRecord();
    struct Case {
        HistoryRowId row;
        double value;
        const char* label;
    };
    // Each case names the row, the expected plotted value and the expected label. Balance with a
    // RatioScore of 75 on a 300-high graph gives (102 + 98 * 0.5) / 300 * 100, about 50.33. Msi's
    // number is taken from Ratio: exp(0.25) is about 1.284, which reads 1.28. Psi 123.456 reads
    // 123.46 and sdnn 42.126 reads 42.13. Artifact plots at the fill's cap of 5 but is labelled
    // 12.
    const Case cases[] = {
        {HistoryRowId::WaveType, 3, "3"},
        // The level follows the unrounded score, the number is rounded: 29.6 is low and reads 30.
        {HistoryRowId::SpScore, 29.6, "Low(30)"},
        {HistoryRowId::RbvScore, 70.0, "High(70)"},
        {HistoryRowId::TpScore, 55, "Poor(6.50)"},
        {HistoryRowId::Balance, (102 + 98 * 0.5) / 300.0 * 100, "Unbalanced(0.25)"},
        {HistoryRowId::Psi, 44, "High(123.46)"},
        {HistoryRowId::Msi, 61, "Low(1.28)"},
        {HistoryRowId::Sdnn, 38, "Standard(42.13)"},
        {HistoryRowId::LfScore, 47, "Normal(5.00)"},
        {HistoryRowId::HfScore, 52, "Very good(4.75)"},
        // Halves round to even, once, as every score text.
        {HistoryRowId::MeanHeartRate, 72.5, "72"},
        {HistoryRowId::Artifact, 5, "12"},
        {HistoryRowId::StressScore, 33.5, "34"},
    };
    for (const Case& c : cases) {
        // The mode here is an HRV one, so all thirteen rows are expected to be filled.
        const HistoryPoint point = historyPoint(historyRow(c.row), MeasureMode::HRVMode_3MIN, record, texts, fill());
        EXPECT_DOUBLE_EQ(point.value, c.value) << historyRow(c.row).graphName;
        EXPECT_EQ(point.label, QString::fromUtf8(c.label)) << historyRow(c.row).graphName;
    }
}

TEST_F(HistoryRowTextsTest, LabelsInTheChosenLanguage)
{
    // The language is chosen before HistoryTexts::lookUp is called, and the labels are then
    // expected in Korean.
    Localize::setCurrentLanguage(QStringLiteral("ko"));
    const HistoryTexts texts = HistoryTexts::lookUp();
    const std::optional<PPGResult> record = hrvRecord();
    const auto label = [&](HistoryRowId row) {
        return historyPoint(historyRow(row), MeasureMode::HRVMode_5MIN, record, texts, fill()).label;
    };
    EXPECT_EQ(label(HistoryRowId::SpScore), QStringLiteral("낮음(30)"));
    EXPECT_EQ(label(HistoryRowId::Balance), QStringLiteral("불균형(0.25)"));
    EXPECT_EQ(label(HistoryRowId::Sdnn), QStringLiteral("표준(42.13)"));
}

// For the same record, an APG measurement must blank exactly the HRV-only rows. Its remaining rows
// must match the HRV measurement's point for point.
TEST_F(HistoryRowTextsTest, AnApgMeasurementShowsOnlyItsApgRowsAndHeartRate)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    const std::optional<PPGResult> record = hrvRecord();
    for (const HistoryRowSpec& row : historyRows()) {
        const HistoryPoint apg = historyPoint(row, MeasureMode::APGMode, record, texts, fill());
        const HistoryPoint hrv = historyPoint(row, MeasureMode::HRVMode_3MIN, record, texts, fill());
        EXPECT_FALSE(hrv.isGap()) << row.graphName;
        if (row.hrvMeasurementsOnly)
            EXPECT_EQ(apg, historyGap()) << row.graphName;
        else
            EXPECT_EQ(apg, hrv) << row.graphName;
    }
}

// Three ways of having nothing to show are checked: no analysis at all, no beat intervals, and
// zero spectral power. Each must blank every row, including the rows that are filled for every
// kind of measurement.
TEST_F(HistoryRowTextsTest, NoAnalysisOrNoUsableBeatIsAGapInEveryRow)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    PPGResult noBeats = hrvRecord();
    noBeats.nInterval.clear();
    PPGResult noPower = hrvRecord();
    noPower.tp = noPower.lf = noPower.hf = 0;
    for (const std::optional<PPGResult>& record : {std::optional<PPGResult>(), std::optional(noBeats),
                                                   std::optional(noPower)}) {
        for (const HistoryRowSpec& row : historyRows()) {
            const HistoryPoint point = historyPoint(row, MeasureMode::HRVMode_3MIN, record, texts, fill());
            EXPECT_EQ(point.value, -1) << row.graphName;
            EXPECT_TRUE(point.label.isEmpty()) << row.graphName;
        }
    }
    // A gap is the value -1 with an empty label, which is the same shape the loop above checks
    // for.
    EXPECT_EQ(historyGap().value, -1);
}

TEST_F(HistoryRowTextsTest, ValuesThatAreNotFiniteAreGapsAndTheirNumbersEmptyLabels)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    const auto pointOf = [&](HistoryRowId row, const PPGResult& r, std::int32_t cap = 5) {
        return historyPoint(historyRow(row), MeasureMode::HRVMode_3MIN, std::optional(r), texts, fill(cap));
    };
    // A pointer to a double member of PPGResult lets a single loop change a different field in
    // each case.
    struct ValueCase {
        HistoryRowId row;
        double PPGResult::*field;
        double value;
    };
    const ValueCase gaps[] = {
        {HistoryRowId::SpScore, &PPGResult::dSPScore, kNaN},   {HistoryRowId::RbvScore, &PPGResult::dRBVScore, kInf},
        {HistoryRowId::TpScore, &PPGResult::TPScore, kNaN},    {HistoryRowId::Balance, &PPGResult::RatioScore, kNaN},
        {HistoryRowId::Psi, &PPGResult::psiScore, -kInf},      {HistoryRowId::Msi, &PPGResult::msiScore, kNaN},
        {HistoryRowId::Sdnn, &PPGResult::sdnnScore, kNaN},     {HistoryRowId::LfScore, &PPGResult::LFScore, kInf},
        {HistoryRowId::HfScore, &PPGResult::HFScore, kNaN},    {HistoryRowId::MeanHeartRate, &PPGResult::mhrt, kNaN},
        {HistoryRowId::StressScore, &PPGResult::stressScore, kNaN},
        // A negative value is a missing one to the graphs; its label goes with it.
        {HistoryRowId::StressScore, &PPGResult::stressScore, -1},
    };
    // Every case starts from a fresh hrvRecord, so only the named field differs from the passing
    // record.
    for (const ValueCase& c : gaps) {
        PPGResult r = hrvRecord();
        r.*c.field = c.value;
        EXPECT_EQ(pointOf(c.row, r), historyGap()) << historyRow(c.row).graphName << " " << c.value;
    }

    // The score is there but the number of its label is not: the point stays, unlabelled.
    struct LabelCase {
        HistoryRowId row;
        double PPGResult::*field;
        double value;
    };
    // In these cases the score is finite but the number shown in the label is not. The label
    // number is the logarithm for the powers and for Balance, so 0, negatives and NaN make it
    // unprintable. Msi shows Ratio, so a NaN Ratio leaves Msi's label empty.
    const LabelCase unlabelled[] = {
        {HistoryRowId::TpScore, &PPGResult::tp, -1},          // ln of a negative power
        {HistoryRowId::LfScore, &PPGResult::lf, 0},            // ln 0 = -inf
        {HistoryRowId::HfScore, &PPGResult::hf, kNaN},
        {HistoryRowId::Balance, &PPGResult::Ratio, -1000},     // LF or HF was 0
        {HistoryRowId::Psi, &PPGResult::psi, kInf},
        {HistoryRowId::Msi, &PPGResult::Ratio, kNaN},
        {HistoryRowId::Sdnn, &PPGResult::sdnn, kNaN},
    };
    for (const LabelCase& c : unlabelled) {
        PPGResult r = hrvRecord();
        r.*c.field = c.value;
        const HistoryPoint point = pointOf(c.row, r);
        EXPECT_FALSE(point.isGap()) << historyRow(c.row).graphName;
        EXPECT_TRUE(point.label.isEmpty()) << historyRow(c.row).graphName << " " << point.label.toStdString();
    }
}

// The pairs below check the ends of the two rows that compute their value: WaveType adds one to
// the type, and Artifact caps its count.
TEST_F(HistoryRowTextsTest, WaveTypeAndEctopicBeatsAtTheirEnds)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    const auto pointOf = [&](HistoryRowId row, const PPGResult& r, std::int32_t cap) {
        return historyPoint(historyRow(row), MeasureMode::HRVMode_3MIN, std::optional(r), texts, fill(cap));
    };
    PPGResult r = hrvRecord();
    // Type -1 plus one gives 0, so a record with no wave type sits at the bottom of the graph.
    r.type = -1;   // no wave type: at the bottom, labelled 0
    EXPECT_EQ(pointOf(HistoryRowId::WaveType, r, 5), (HistoryPoint{0, QStringLiteral("0")}));
    r.type = 6;    // above the 0..6 range, not limited to it
    EXPECT_EQ(pointOf(HistoryRowId::WaveType, r, 5), (HistoryPoint{7, QStringLiteral("7")}));
    // With a cap of 10, a count of 12 plots at 10 but still reads 12. A count of 3 under a cap of
    // 5 is plotted as it is.
    r.artifact = 12;
    EXPECT_EQ(pointOf(HistoryRowId::Artifact, r, 10), (HistoryPoint{10, QStringLiteral("12")}));
    r.artifact = 3;
    EXPECT_EQ(pointOf(HistoryRowId::Artifact, r, 5), (HistoryPoint{3, QStringLiteral("3")}));
}

// The arguments to ratioPoint are the Balance score, Ratio, the graph height and the band texts.
// The label's number is ln(Ratio), so a Ratio of 1 reads 0.00 and exp(-1) reads -1.00.
TEST_F(HistoryRowTextsTest, BalancePointIsAShareOfTheGraphHeight)
{
    const QStringList balance = result::balanceTexts();
    // Below and above the reference, balanced: the point moves to the top as u grows or shrinks.
    EXPECT_NEAR(ratioPoint(0, 1, 300, balance).value, 202.0 / 300 * 100, 1e-9);
    EXPECT_NEAR(ratioPoint(250, 1, 300, balance).value, 202.0 / 300 * 100, 1e-9);
    EXPECT_NEAR(ratioPoint(50, 1, 300, balance).value, 100, 1e-9);
    EXPECT_NEAR(ratioPoint(200, 1, 300, balance).value, 100, 1e-9);
    EXPECT_EQ(ratioPoint(200, 1, 300, balance).label, QStringLiteral("Balanced(0.00)"));
    EXPECT_NEAR(ratioPoint(150, std::exp(-1.0), 300, balance).value, 5.0 / 300 * 100, 1e-9);
    EXPECT_EQ(ratioPoint(150, std::exp(-1.0), 300, balance).label, QStringLiteral("Very unbalanced(-1.00)"));
    // The gaps of 2 between the thirds weigh more on a low graph.
    EXPECT_NEAR(ratioPoint(100, 1, 60, balance).value, 22.0 / 60 * 100, 1e-9);
    // A graph that has no height yet gives no point.
    EXPECT_EQ(ratioPoint(75, 1, 0, balance), historyGap());
}

// Real recordings through the real analysis: every row of a result with beats has its
// point and label, from the fields the row names.
class HistoryRowsRecordingTest : public ModelTestCase {
protected:
    // The sample count is checked first so that a truncated recording file shows up as a mismatch
    // here. Output is held back during the analysis, which is run for the subject {45, 1, 0}.
    static PPGResult analyse(const char* file, std::int64_t samples)
    {
        const std::vector<std::int32_t> recording = testing::readRecording(file);
        EXPECT_EQ(std::int64_t(recording.size()), samples) << file;
        ConsoleCapture quiet;
        AnalysisEngine engine;
        return analyzeRecording(recording, AnalysisSubject{45, 1, 0}, engine);
    }
};

// Spectral and index labels take this form: the state text followed by the number to two places in
// parentheses.
QString expectedLabel(const QString& text, double number)
{
    return text + QString::asprintf("(%.2f)", number);
}

TEST_F(HistoryRowsRecordingTest, RowsOfRealHrvAndApgMeasurements)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    const struct {
        const char* file;
        std::int64_t samples;
        MeasureMode mode;
    } recordings[] = {
        {"heartpy_data3_150-330s_500hz_90000.i32", 90000, MeasureMode::HRVMode_3MIN},
        {"welltory_s06_15-60s_500hz_22500.i32", 22500, MeasureMode::APGMode},
    };
    // One recording is an HRV measurement and one is an APG measurement. Both go through the same
    // analysis, and only the mode passed to historyPoint differs.
    for (const auto& recording : recordings) {
        SCOPED_TRACE(recording.file);
        const std::optional<PPGResult> analysed = analyse(recording.file, recording.samples);
        const PPGResult& r = *analysed;
        ASSERT_TRUE(hasUsableBeats(r));
        // At age 45 the artifact cap is 5, following the bands checked in ArtifactCapByAge. The
        // height of 61 is reused below for balanceBandPosition.
        const HistoryFill context{artifactMaxForAge(45), 61};
        const auto pointOf = [&](HistoryRowId row) {
            return historyPoint(historyRow(row), recording.mode, analysed, texts, context);
        };
        const QStringList spectral = result::spectralStateTexts();
        const QStringList index = result::indexStateTexts();

        EXPECT_EQ(pointOf(HistoryRowId::WaveType), (HistoryPoint{double(r.type + 1), QString::number(r.type + 1)}));
        EXPECT_EQ(pointOf(HistoryRowId::SpScore).value, r.dSPScore);
        EXPECT_EQ(pointOf(HistoryRowId::SpScore).label,
                  localized(result::apgScoreLevel(r.dSPScore)) + QString::asprintf("(%.f)", r.dSPScore));
        EXPECT_EQ(pointOf(HistoryRowId::RbvScore).label,
                  localized(result::apgScoreLevel(r.dRBVScore)) + QString::asprintf("(%.f)", r.dRBVScore));
        EXPECT_EQ(pointOf(HistoryRowId::MeanHeartRate),
                  (HistoryPoint{r.mhrt, QString::asprintf("%.f", r.mhrt)}));
        // For an APG measurement the HRV rows are blank exactly when they are HRV-only. The checks
        // below need a full HRV record, so they are skipped for it.
        if (recording.mode == MeasureMode::APGMode) {
            for (const HistoryRowSpec& row : hrvHistoryRows())
                EXPECT_EQ(pointOf(row.id).isGap(), row.hrvMeasurementsOnly) << row.graphName;
            continue;
        }
        for (const HistoryRowSpec& row : historyRows()) {
            EXPECT_FALSE(pointOf(row.id).isGap()) << row.graphName;
            EXPECT_FALSE(pointOf(row.id).label.isEmpty()) << row.graphName;
        }
        EXPECT_EQ(pointOf(HistoryRowId::TpScore),
                  (HistoryPoint{r.TPScore, expectedLabel(spectral[r.tpState], std::log(r.tp))}));
        EXPECT_EQ(pointOf(HistoryRowId::LfScore),
                  (HistoryPoint{r.LFScore, expectedLabel(spectral[r.lfState], std::log(r.lf))}));
        EXPECT_EQ(pointOf(HistoryRowId::HfScore),
                  (HistoryPoint{r.HFScore, expectedLabel(spectral[r.hfState], std::log(r.hf))}));
        EXPECT_EQ(pointOf(HistoryRowId::Psi), (HistoryPoint{r.psiScore, expectedLabel(index[r.psiState], r.psi)}));
        EXPECT_EQ(pointOf(HistoryRowId::Msi), (HistoryPoint{r.msiScore, expectedLabel(index[r.msiState], r.Ratio)}));
        EXPECT_EQ(pointOf(HistoryRowId::Sdnn),
                  (HistoryPoint{r.sdnnScore, expectedLabel(index[r.sdnnState], r.sdnn)}));
        EXPECT_EQ(pointOf(HistoryRowId::Balance),
                  (HistoryPoint{result::balanceBandPosition(r.RatioScore, 61),
                                expectedLabel(result::balanceText(r.RatioScore), std::log(r.Ratio))}));
        // The cap is 5 because that is artifactMaxForAge(45), the cap in the context above.
        EXPECT_EQ(pointOf(HistoryRowId::Artifact),
                  (HistoryPoint{double(std::min(r.artifact, 5)), QString::number(r.artifact)}));
        EXPECT_EQ(pointOf(HistoryRowId::StressScore), (HistoryPoint{r.stressScore, result::scoreText(r.stressScore)}));
    }
}

// A constant signal of 22500 samples still yields a record from the analysis, but no beats, so
// every row must be a gap.
TEST_F(HistoryRowsRecordingTest, AFlatRecordingIsAGapInEveryRow)
{
    // A recording without a pulse: the analysis gives a record, but not one beat to show.
    const std::vector<std::int32_t> flat(22500, 30000);
    ConsoleCapture quiet;
    AnalysisEngine engine;
    const std::optional<PPGResult> analysed = analyzeRecording(flat, AnalysisSubject{45, 1, 0}, engine);
    const HistoryTexts texts = HistoryTexts::lookUp();
    for (const HistoryRowSpec& row : historyRows())
        EXPECT_EQ(historyPoint(row, MeasureMode::HRVMode_3MIN, analysed, texts, fill()), historyGap()) << row.graphName;
}

// This overload takes the kind of measurement from the stored result rather than from a mode
// argument. It also treats a result without analysis as a gap. The same record is therefore blank
// for the APG result and shows 55 for the HRV result.
TEST_F(HistoryRowsRecordingTest, PointOfAStoredResultUsesItsKindAndAnalysis)
{
    const HistoryTexts texts = HistoryTexts::lookUp();
    PPGResultInfo apg(QStringLiteral("a22500b7c20240305d0910e3f.ptg"));
    PPGResultInfo hrv(QStringLiteral("a90000b7c20240304d0800e1f.ptg"));
    const HistoryRowSpec& tp = historyRow(HistoryRowId::TpScore);
    EXPECT_EQ(historyPoint(tp, hrv, texts, fill()), historyGap());   // not analysed yet
    apg.ppgResult = hrv.ppgResult = hrvRecord();
    EXPECT_EQ(historyPoint(tp, apg, texts, fill()), historyGap());
    EXPECT_EQ(historyPoint(tp, hrv, texts, fill()).value, 55);
}

} // namespace
} // namespace tessarin::history
