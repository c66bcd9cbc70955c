// End to end: recordings stored through the file store and analysed by the real engine,
// designed ones from the pulse-wave generator and the real ones of tests/data.
#include "AnalysisPipeline.h"

#include "Console.h"
#include "ModelTestCase.h"
#include "PPGResultManager.h"
#include "PulseWaveGenerator.h"
#include "SampleFile.h"
#include "SharedData.h"
#include "UserInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <numeric>

namespace tessarin {
namespace {

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 10));

// Builds a user with only the number, gender and birth year set; the loops below give each
// recording its own number so stored files of different runs do not share a user.
UserInfo person(std::int64_t number, GanderType gender = GanderType::Female)
{
    UserInfo user;
    user.userNO = number;
    user.genderType = gender;
    user.yearBirth = 1979;
    return user;
}

std::vector<std::int32_t> toSamples(const std::vector<double>& wave)
{
    std::vector<std::int32_t> samples;
    samples.reserve(wave.size());
    for (double v : wave)
        samples.push_back(static_cast<std::int32_t>(std::lround(v)));
    return samples;
}

// Every field, bit-exact (NaN reads as "nan"), so two records can be compared as text.
std::string resultText(const PPGResult& r)
{
    std::string text;
    // 17 significant digits are enough for any double to read back exactly, so two texts are equal
    // only when every value is, and NaN fields still compare equal as text where == would fail.
    const auto add = [&](const char* name, double v) { text += std::string(name) + "=" + QString::number(v, 'g', 17).toStdString() + " "; };
    // Accepts any iterable and prints each element as a double, so integer and floating lists
    // share one format; the trailing comma after the last element is kept.
    const auto addList = [&](const char* name, const auto& list) {
        text += std::string(name) + "=[";
        for (auto v : list)
            text += QString::number(double(v), 'g', 17).toStdString() + ",";
        text += "] ";
    };
    add("mhrt", r.mhrt); add("maxHrt", r.maxHrt); add("minHrt", r.minHrt); add("artifact", r.artifact);
    add("meanNN", r.meanNN); add("psi", r.psi); add("sdnn", r.sdnn); add("rmssd", r.rmssd); add("rrv", r.rrv);
    add("apen", r.apen); add("srd", r.srd); add("tsrd", r.tsrd); add("tp", r.tp); add("vlf", r.vlf);
    add("lf", r.lf); add("hf", r.hf); add("HFNorm", r.HFNorm); add("LFNorm", r.LFNorm); add("Ratio", r.Ratio);
    add("stressScore", r.stressScore); add("psiScore", r.psiScore); add("msiScore", r.msiScore);
    add("sdnnScore", r.sdnnScore); add("TPScore", r.TPScore); add("RatioScore", r.RatioScore);
    add("LFScore", r.LFScore); add("HFScore", r.HFScore); add("hrtState", r.hrtState); add("sdnnState", r.sdnnState);
    add("psiState", r.psiState); add("msiState", r.msiState); add("tpState", r.tpState); add("lfState", r.lfState);
    add("hfState", r.hfState); addList("nInterval", r.nInterval); addList("dPw", r.dPw); addList("dAccpw", r.dAccpw);
    add("type", r.type); add("DetailedType", r.DetailedType); add("PtgInde", r.PtgInde); add("Age", r.Age);
    add("bpa", r.bpa); add("cpa", r.cpa); add("dpa", r.dpa); add("epa", r.epa); add("atoe", r.atoe);
    addList("dtype", r.dtype); addList("npParaX", r.npParaX); addList("dbpParaY", r.dbpParaY);
    add("dSPScore", r.dSPScore); add("dRBVScore", r.dRBVScore);
    return text;
}

// Seven engine scores plus the two blood-pressure scores must land in 2 to 98 inclusive.
bool isScore(double v) { return v >= 2.0 && v <= 98.0; }
// State bands run from 0 to 4 inclusive.
bool isBand(std::int32_t v) { return v >= 0 && v <= 4; }
// RatioScore is checked against either of two ranges, 0 to 150 or 200 to 350; a value such as 175
// fails.
bool isBalanceScore(double v) { return (v >= 0.0 && v <= 150.0) || (v >= 200.0 && v <= 350.0); }

// What every analysis of a recording with beats gives: every field filled and in range.
void expectComplete(const PPGResult& r, const std::string& label)
{
    // Adds the label to every failure reported in this scope, so a failure inside a loop names its
    // recording.
    SCOPED_TRACE(label);
    for (double score : {r.stressScore, r.psiScore, r.msiScore, r.sdnnScore, r.TPScore, r.LFScore, r.HFScore,
                         r.dSPScore, r.dRBVScore})
        EXPECT_TRUE(isScore(score)) << score;
    EXPECT_TRUE(isBalanceScore(r.RatioScore)) << r.RatioScore;
    for (std::int32_t band : {r.hrtState, r.sdnnState, r.psiState, r.msiState, r.tpState, r.lfState, r.hfState})
        EXPECT_TRUE(isBand(band)) << band;
    // Fixed array lengths of the copied record: 120 points for each wave, 8 for dtype and 5 for
    // each parameter list.
    EXPECT_EQ(r.dPw.size(), 120u);
    EXPECT_EQ(r.dAccpw.size(), 120u);
    EXPECT_EQ(r.dtype.size(), 8u);
    EXPECT_EQ(r.npParaX.size(), 5u);
    EXPECT_EQ(r.dbpParaY.size(), 5u);
    EXPECT_GE(r.type, 0);
    EXPECT_LE(r.type, 6);
    EXPECT_GT(r.tp, 0.0);
    EXPECT_GT(r.sdnn, 0.0);
    EXPECT_GT(r.meanNN, 0.0);
    // rrv must be exactly 0 for every recording checked here.
    EXPECT_EQ(r.rrv, 0.0);
    EXPECT_GE(r.artifact, 0);
    EXPECT_FALSE(r.nInterval.empty());
}

double meanInterval(const std::vector<std::int64_t>& intervals)
{
    // Returns 0 for an empty list instead of dividing by zero; the sum is taken in 64 bits.
    return intervals.empty() ? 0.0 : double(std::accumulate(intervals.begin(), intervals.end(), std::int64_t(0))) / double(intervals.size());
}

class AnalysisRecordingTest : public testing::ModelTestCase {
protected:
    // The process-wide shared manager, used both to save recordings and to analyse them.
    PPGResultManager& store = PPGResultManager::shared();

    // Folder where some tests write pulse files directly, bypassing saveRecording.
    static QString data() { return product() + QStringLiteral("/Data"); }

    // Saves the samples as the person's newest pulse file and returns its name.
    QString store_(const UserInfo& user, const std::vector<std::int32_t>& samples)
    {
        // Keeps the store's console output out of the test's own captures.
        ConsoleCapture quiet;
        // The same samples fill both sample fields of the record, with their count and the current
        // clock time; the test stops checking only on a partial save, and still reads the list.
        EXPECT_TRUE(store.saveRecording(user, {samples, samples, std::int64_t(samples.size()), Clock::now()}).isWhole());
        // Takes the first entry of the person's "ptg" list, so the name returned is only the saved
        // file's if that list puts the newest first.
        return store.loadResultList(user, "ptg").front()->filename;
    }

    std::optional<PPGResult> analyze(const UserInfo& user, const QString& name, MeasureMode mode, std::string* console = nullptr)
    {
        // The capture spans the whole analysis, so every "cnta" line the pipeline prints lands in
        // the text handed back.
        ConsoleCapture capture;
        auto result = store.analyzeMeasurement(user, name, mode);
        if (console)
            *console = capture.text();
        return result;
    }
};

TEST_F(AnalysisRecordingTest, DesignedRecordingOfEachModeGivesACompleteResult)
{
    // A fixed clock makes each saved file's time stamp the same on every run.
    FixedClock clock(kMarch5);
    const UserInfo user = person(5);
    for (const MeasureMode mode : allCases<MeasureMode>()) {
        // A mode's raw value is its sample count, so each mode gets a wave of exactly the length
        // it analyses.
        const auto count = std::size_t(rawValue(mode));
        // 400 intervals around 850 ms, swinging by 60 ms with a period of 6 beats.
        const auto wave = testing::generatePulseWave(testing::swingingIntervalsMs(850.0, 60.0, 6.0, 400), count);
        const QString name = store_(user, toSamples(wave.samples));
        std::string console;
        const auto result = analyze(user, name, mode, &console);
        ASSERT_TRUE(result.has_value());
        expectComplete(*result, name.toStdString());
        // The pipeline prints "cnta = N" per attempt, numbered from 0; no "cnta = 1" means the
        // first attempt found power.
        EXPECT_EQ(console.find("cnta = 1"), std::string::npos) << "one attempt is enough";
        EXPECT_NE(console.find("cnta = 0\n"), std::string::npos);
        EXPECT_NEAR(meanInterval(result->nInterval), 850.0, 10.0) << name.toStdString();
        EXPECT_NEAR(result->mhrt, 60000.0 / 850.0, 2.0) << name.toStdString();
        // Intervals that swing every 6 beats (about 0.2 Hz) put most power into HF.
        EXPECT_GT(result->HFNorm, result->LFNorm) << name.toStdString();
        // Lower bound on beats: the recording's seconds at 500 samples a second, over 850 ms,
        // minus 3; for 22500 samples that is 45 s, 45000 / 850 = 52 in integer division, so at
        // least 49.
        EXPECT_GE(result->nInterval.size(), count / 500 * 1000 / 850 - 3);
    }
}

TEST_F(AnalysisRecordingTest, FlatRecordingStillGivesAFullRecordAfterTwoAttempts)
{
    // An empty file written straight into the data folder, so nothing was detected and all powers
    // come back zero.
    ASSERT_TRUE(writeFile(data() + "/a22500b5c20240305d0910e1f.ptg", QByteArray()));
    std::string console;
    const auto result = analyze(person(5), "a22500b5c20240305d0910e1f.ptg", MeasureMode::APGMode, &console);
    ASSERT_TRUE(result.has_value());
    // Both attempt lines and no third: a flat recording is retried once, never twice.
    EXPECT_NE(console.find("cnta = 0\n"), std::string::npos);
    EXPECT_NE(console.find("cnta = 1\n"), std::string::npos);
    EXPECT_EQ(console.find("cnta = 2"), std::string::npos);
    EXPECT_TRUE(result->nInterval.empty());
    EXPECT_EQ(result->mhrt, -1.0);   // the HRV analysis's value for no beats
    EXPECT_EQ(result->tp, 0.0);
    EXPECT_EQ(result->tpState, 0);   // ln 0 is the lowest band
    for (double score : {result->stressScore, result->psiScore, result->msiScore, result->sdnnScore,
                         result->TPScore, result->LFScore, result->HFScore})
        EXPECT_TRUE(std::isnan(score) || isScore(score)) << score;
    EXPECT_EQ(result->dPw.size(), 120u);
    EXPECT_EQ(result->dtype.size(), 8u);
}

// A recording from tests/data with the mode its length selects and the mean beat interval its side
// file gives.
struct RealRecording {
    std::string name;
    std::vector<std::int32_t> samples;
    MeasureMode mode = MeasureMode::HRVMode_3MIN;
    // Defaults to the 3-minute mode; only lengths of 22500 and 150000 samples pick another.
    double referenceIbiMs = 0;   // 0: no reference beats
};

std::vector<RealRecording> realRecordings()
{
    std::vector<RealRecording> recordings;
    for (const char* name : testing::recordingNames()) {
        RealRecording recording{name, testing::readRecording(std::string(name) + ".i32")};
        if (recording.samples.size() == 22500)
            recording.mode = MeasureMode::APGMode;
        else if (recording.samples.size() == 150000)
            recording.mode = MeasureMode::HRVMode_5MIN;
        // The side file is the recording's name with ".json" in the same folder.
        QFile side(QString::fromStdString((testing::recordingFolder() / (recording.name + ".json")).string()));
        // A missing side file is reported but not fatal: readAll then gives nothing, the JSON
        // lookups fail and the reference reads 0, skipping the rate check.
        EXPECT_TRUE(side.open(QIODevice::ReadOnly)) << "no side file for " << name;
        const auto reference = QJsonDocument::fromJson(side.readAll()).object().value("reference").toObject();
        recording.referenceIbiMs = reference.value("hrv_from_reference_valid_intervals").toObject().value("ibi").toDouble();
        recordings.push_back(std::move(recording));
    }
    return recordings;
}

TEST_F(AnalysisRecordingTest, RealRecordingsGiveCompleteResultsAtTheReferenceRate)
{
    FixedClock clock(kMarch5);
    std::int64_t number = 20;
    for (const auto& recording : realRecordings()) {
        // Users from 20 upward alternate gender, odd numbers male, even female, so both gender
        // paths of the engine are exercised.
        const UserInfo user = person(number, number % 2 ? GanderType::Male : GanderType::Female);
        ++number;
        // Each recording's length must equal its mode's sample count; a 3-minute recording must
        // have 90000 samples.
        ASSERT_EQ(std::int64_t(recording.samples.size()), rawValue(recording.mode)) << recording.name;
        const QString name = store_(user, recording.samples);
        const auto result = analyze(user, name, recording.mode);
        ASSERT_TRUE(result.has_value());
        const std::string& label = recording.name;
        expectComplete(*result, label);
        if (recording.referenceIbiMs > 0) {
            // Allows 3 percent either way: a reference of 800 ms accepts a mean NN from 776 to 824
            // ms.
            EXPECT_NEAR(result->meanNN, recording.referenceIbiMs, 0.03 * recording.referenceIbiMs) << label;
        }
    }
}

TEST_F(AnalysisRecordingTest, RecordingWithALostRhythmIsAnalysedToItsEnd)
{
    // After a clipped stretch near 90 s the detector re-arms, so the HRV analysis sees the
    // whole 3 minutes (HeartPy finds about 98.5 beats a minute in them).
    const auto samples = testing::readRecording("heartpy_data3_150-330s_500hz_90000.i32");
    // 90000 samples is the 3-minute length, matching the mode passed below.
    ASSERT_EQ(samples.size(), 90000u);
    FixedClock clock(kMarch5);
    const UserInfo user = person(9);
    const auto result = analyze(user, store_(user, samples), MeasureMode::HRVMode_3MIN);
    ASSERT_TRUE(result.has_value());
    // At about 98.5 beats a minute, 3 minutes hold roughly 295 beats; 250 requires most of them,
    // including those after the clipped stretch.
    EXPECT_GE(result->nInterval.size(), 250u);
    EXPECT_NEAR(result->mhrt, 98.5, 3.0);
}

TEST_F(AnalysisRecordingTest, TruncatedFileAnalysesLikeTheSameFilePaddedWithZeros)
{
    const auto recordings = realRecordings();
    const auto& recording = recordings.front();
    auto samples = recording.samples;
    ASSERT_FALSE(samples.empty());
    // Two thirds of the samples are kept: from 90000, the first 60000.
    const std::size_t kept = samples.size() * 2 / 3;
    // Three stray bytes follow the kept samples, so the truncated file ends with a partial value.
    const QByteArray truncated = encodeSamples(std::span(samples).first(kept)) + QByteArray("\x7f\x7f\x7f", 3);
    // The padded twin keeps the same first part and zeros everything after it.
    std::fill(samples.begin() + std::ptrdiff_t(kept), samples.end(), 0);
    ASSERT_TRUE(writeFile(data() + "/a1b6c20240305d0910e1f.ptg", truncated));
    ASSERT_TRUE(writeFile(data() + "/a1b6c20240305d0910e2f.ptg", encodeSamples(samples)));
    const auto fromTruncated = analyze(person(6), "a1b6c20240305d0910e1f.ptg", recording.mode);
    const auto fromPadded = analyze(person(6), "a1b6c20240305d0910e2f.ptg", recording.mode);
    ASSERT_TRUE(fromTruncated && fromPadded);
    // The whole records must match field by field, so the reader must treat the missing tail and
    // the stray bytes exactly as zeros.
    EXPECT_EQ(resultText(*fromTruncated), resultText(*fromPadded));
}

TEST_F(AnalysisRecordingTest, NothingSurvivesFromOneAnalysisToTheNext)
{
    FixedClock clock(kMarch5);
    const UserInfo user = person(8, GanderType::Male);
    // Two 3-minute waves of 90000 samples at 55 and 95 beats a minute.
    const auto slow = testing::generatePulseWaveAtRate(55.0, 90000);
    const auto fast = testing::generatePulseWaveAtRate(95.0, 90000);
    const QString first = store_(user, toSamples(slow.samples));
    const QString second = store_(user, toSamples(fast.samples));
    const auto before = analyze(user, first, MeasureMode::HRVMode_3MIN);
    const auto other = analyze(user, second, MeasureMode::HRVMode_3MIN);
    // The slow recording is analysed again after the fast one; the identical texts show no engine
    // or pipeline state carries over between analyses.
    const auto after = analyze(user, first, MeasureMode::HRVMode_3MIN);
    ASSERT_TRUE(before && other && after);
    EXPECT_EQ(resultText(*before), resultText(*after));
    EXPECT_NE(resultText(*before), resultText(*other));
    EXPECT_NEAR(before->mhrt, 55.0, 1.5);
    // The wider margin at 95 beats a minute allows for the shorter intervals.
    EXPECT_NEAR(other->mhrt, 95.0, 2.5);
}

} // namespace
} // namespace tessarin
