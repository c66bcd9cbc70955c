/*
 * Runs the APG analysis on a recording, keeps its plausible beat intervals, and feeds them to the
 * HRV analysis. It then scores and bands the HRV values and copies the APG values into a
 * PPGResult. runAttempt does one pass in the engine's reusable work arrays and leaves them all
 * zero again for the next pass. analyzeRecording repeats the pass once when the HRV powers are all
 * zero. PPGResultManager loads the samples, builds the subject and keeps one engine for its
 * lifetime, so the work arrays are reused across measurements.
 */
#include "AnalysisPipeline.h"

#include "AnalysisEngine.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "PPGResultManager.h"
#include "UserInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessarin {
namespace {

// The analysis settings the system always uses: APG type 2 with decimation to 100 samples
// a second, and the HRV analysis without its respiratory part.
constexpr std::int32_t kApgType = 2;
constexpr std::int32_t kApgDecimation = 2;
constexpr std::int32_t kHrvMode = 2;
// At most two passes: the second runs only when the first found no HRV power.
constexpr std::int32_t kAttempts = 2;

constexpr std::int32_t kSamplesPerTachogramValue = 250;   // 0.5 s at 500 samples a second
constexpr std::size_t kHistogramBins = 1700;
// Limits that clampedScore applies to the 0..100 scores.
constexpr double kLowestScore = 2.0;
constexpr double kHighestScore = 98.0;

// One pass's outputs, kept whole so that the caller can keep the second pass's records whatever
// they hold.
struct AttemptRecords {
    engine::_PTGRESULT apg;
    engine::_PARA hrv;
    std::vector<std::int64_t> intervals;   // the plausible ones, in beat order
};

// The interval output and the beat array are all zero between attempts (see AnalysisWork):
// filled only when their length changes, and cleared afterwards only where written.
template <typename T>
void zeroFilledOfLength(std::vector<T>& values, std::size_t length)
{
    // The arrays are reassigned only when the length changes. A recording of the same length
    // reuses the memory and the zeros left by the previous pass; any other length is refilled with
    // zeros.
    if (values.size() != length)
        values.assign(length, T(0));
}

AttemptRecords runAttempt(std::span<const std::int32_t> samples, std::int32_t attempt, const AnalysisSubject& subject,
                          AnalysisEngine& engine)
{
    // Prints the number of earlier passes: 0 on the first, 1 on the second.
    consolePrintf("cnta = %d\n", attempt - 1);
    AnalysisWork& work = engine.work();
    const auto n = static_cast<std::int32_t>(samples.size());
    AttemptRecords records;
    std::vector<std::int64_t>& beats = work.beats;
    std::vector<std::int32_t>& intervalOutput = work.intervalOutput;
    // One slot per sample position in both arrays, so a position reported by the APG analysis
    // indexes them directly.
    zeroFilledOfLength(beats, samples.size());
    zeroFilledOfLength(intervalOutput, samples.size());
    std::vector<std::int64_t> written;
    records.apg = engine.APGAnalysisOfRecording(samples, intervalOutput.data(), kApgType, attempt, subject.gender,
                                                kApgDecimation, written);
    // The written entries in array order, as a scan of the whole array would meet them.
    std::sort(written.begin(), written.end());
    // Duplicates are dropped so that each position is read, cleared and counted once.
    written.erase(std::unique(written.begin(), written.end()), written.end());
    std::vector<std::int64_t> beatPositions;
    for (const std::int64_t at : written) {
        // A reported position outside the array is skipped, since it cannot be indexed.
        if (at < 0 || at >= std::int64_t(intervalOutput.size()))
            continue;
        const std::int32_t interval = intervalOutput[std::size_t(at)];
        // Every written entry is cleared at once, plausible or not, which restores the all-zero
        // state of the interval output.
        intervalOutput[std::size_t(at)] = 0;
        // Example: 180 ms at some position is dropped; 800 ms at position 4000 goes into
        // beats[4000], its position is recorded, and 800 is appended to the kept intervals.
        if (isPlausibleBeatInterval(interval)) {
            beats[std::size_t(at)] = interval;
            beatPositions.push_back(at);
            records.intervals.push_back(interval);
        }
    }
    // One tachogram value per 250 samples: 60000 samples give 240 values. Integer division drops a
    // partial last half-second.
    std::vector<double> tachogram(std::size_t(n / kSamplesPerTachogramValue), 0.0);
    std::vector<std::int64_t> histogram(kHistogramBins, 0);
    // The spectrum length is the order FindOrder gives for the tachogram length; a negative order
    // becomes an empty spectrum.
    std::vector<double> spectrum(std::size_t(std::max(engine.FindOrder(n / kSamplesPerTachogramValue), 0)), 0.0);
    records.hrv = engine.HrvAnalysis(beats, beatPositions, tachogram, histogram, spectrum, n, kHrvMode);
    // HrvAnalysis changes only the entries holding beats and entry 0, so clearing exactly those
    // returns the beat array to all zeros.
    for (const std::int64_t at : beatPositions)
        beats[std::size_t(at)] = 0;
    // Entry 0 is cleared even when no beat sits there, because the HRV analysis may write it.
    if (!beats.empty())
        beats[0] = 0;
    consoleLine("free memory");
    return records;
}

bool foundNoPower(const engine::_PARA& hrv)
{
    // Exact comparisons: the pass counts as finding nothing only when all three powers are
    // precisely zero.
    return hrv.tp == 0.0 && hrv.lf == 0.0 && hrv.hf == 0.0;
}

void copyHrvValues(const engine::_PARA& hrv, PPGResult& result)
{
    result.mhrt = hrv.mhrt;
    result.maxHrt = hrv.maxHrt;
    result.minHrt = hrv.minHrt;
    result.artifact = hrv.artifact;
    result.meanNN = hrv.meanNN;
    result.psi = hrv.psi;
    result.sdnn = hrv.sdnn;
    result.rmssd = hrv.rmssd;
    result.rrv = hrv.rrv;
    result.apen = hrv.apen;
    result.srd = hrv.srd;
    result.tsrd = hrv.tsrd;
    result.tp = hrv.tp;
    result.vlf = hrv.vlf;
    result.lf = hrv.lf;
    result.hf = hrv.hf;
    result.HFNorm = hrv.HFNorm;
    result.LFNorm = hrv.LFNorm;
    result.Ratio = hrv.Ratio;
}

// The reference operations take the age as a 32-bit value; they limit it to their table
// rows themselves, so only the conversion must not wrap.
std::int32_t referenceAge(std::int64_t age)
{
    using Limits = std::numeric_limits<std::int32_t>;
    // Example: an age of 5000000000 becomes 2147483647 instead of wrapping to a negative value.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(age, Limits::min(), Limits::max()));
}

// The powers are judged as natural logarithms; a power of 0 is negative infinity, which the
// tables read as the lowest band.
void scoreAndBand(const AnalysisSubject& subject, AnalysisEngine& engine, PPGResult& result)
{
    const std::int32_t age = referenceAge(subject.age);
    const std::int32_t gender = subject.gender;
    // Each logarithm is computed once and used both for the score and for the band of the same
    // power.
    const double lnTp = std::log(result.tp);
    const double lnLf = std::log(result.lf);
    const double lnHf = std::log(result.hf);

    result.stressScore = clampedScore(engine.GetStressScore(result.sdnn, result.psi, result.Ratio, age, gender));
    result.psiScore = clampedScore(engine.GetScorePsi(result.psi, age, gender));
    result.msiScore = clampedScore(engine.GetScoreRatio(result.Ratio, age, gender));
    result.sdnnScore = clampedScore(engine.GetScoreSDNN(result.sdnn, age, gender));
    result.TPScore = clampedScore(engine.GetScoreTP(lnTp, age, gender));
    result.LFScore = clampedScore(engine.GetScoreLF(lnLf, age, gender));
    result.HFScore = clampedScore(engine.GetScoreHF(lnHf, age, gender));
    result.RatioScore = engine.GetScoreLFNorm(result.LFNorm, age, gender);

    // The bands are the engine's band codes as returned, without any clamping, and use the same
    // age and gender as the scores.
    result.hrtState = engine.GetHrtState(result.mhrt, age, gender);
    result.sdnnState = engine.GetSdnnState(result.sdnn, age, gender);
    result.psiState = engine.GetPsiState(result.psi, age, gender);
    result.msiState = engine.GetRatioState(result.Ratio, age, gender);
    result.tpState = engine.GetTPState(lnTp, age, gender);
    result.lfState = engine.GetLFState(lnLf, age, gender);
    result.hfState = engine.GetHFState(lnHf, age, gender);
}

void copyApgValues(const engine::_PTGRESULT& apg, PPGResult& result)
{
    // The wave arrays are copied element by element into the result's containers, replacing
    // whatever they held.
    result.dPw.assign(apg.dPw.begin(), apg.dPw.end());
    result.dAccpw.assign(apg.dAccpw.begin(), apg.dAccpw.end());
    result.dtype.assign(apg.dtype.begin(), apg.dtype.end());
    result.npParaX.assign(apg.npParaX.begin(), apg.npParaX.end());
    result.dbpParaY.assign(apg.dbpParaY.begin(), apg.dbpParaY.end());
    result.type = apg.type;
    result.DetailedType = apg.DetailedType;
    result.PtgInde = apg.PtgInde;
    result.Age = apg.Age;
    result.bpa = apg.bpa;
    result.cpa = apg.cpa;
    result.dpa = apg.dpa;
    result.epa = apg.epa;
    result.atoe = apg.atoe;
}

} // namespace

double clampedScore(double score)
{
    // Example: 99.4 becomes 98, 1.2 becomes 2, and 50 is returned unchanged.
    if (score > kHighestScore)
        return kHighestScore;
    if (score < kLowestScore)
        return kLowestScore;
    return score;
}

bool isPlausibleBeatInterval(std::int64_t intervalMs)
{
    // Both ends are inclusive: 214 and 3000 are accepted, 213 and 3001 are not.
    return intervalMs >= 214 && intervalMs <= 3000;
}

AnalysisSubject analysisSubject(const UserInfo& person, RaceType population)
{
    // The population is passed as its raw enum value, cast to 32 bits.
    return AnalysisSubject{person.age(), person.genderType == GanderType::Male ? 0 : 1,
                           static_cast<std::int32_t>(rawValue(population))};
}

PPGResult analyzeRecording(std::span<const std::int32_t> samples, const AnalysisSubject& subject,
                           AnalysisEngine& engine)
{
    PPGResult result;
    AttemptRecords records;
    // The loop leaves records holding the last pass run: the first if it found power, otherwise
    // the second.
    for (std::int32_t attempt = 1; attempt <= kAttempts; ++attempt) {
        records = runAttempt(samples, attempt, subject, engine);
        if (!foundNoPower(records.hrv))
            break;
    }
    result.nInterval = std::move(records.intervals);

    // The tables must be built for the subject's population before scoreAndBand reads them.
    engine.SetReference(subject.population);
    copyHrvValues(records.hrv, result);
    scoreAndBand(subject, engine, result);
    copyApgValues(records.apg, result);
    // These must follow copyApgValues, which fills bpa and dpa from the APG records.
    result.dSPScore = engine.CalSPScore(result.bpa, subject.age, subject.gender);
    result.dRBVScore = engine.CalRBVScore(result.dpa, subject.age, subject.gender);
    return result;
}

// Defined here, where the engine is a complete type.
PPGResultManager::PPGResultManager() = default;
PPGResultManager::~PPGResultManager() = default;

std::optional<PPGResult> PPGResultManager::analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                              MeasureMode mode)
{
    // One engine per manager, made on the first analysis and kept, so its work arrays are reused
    // by later analyses.
    if (!m_engine)
        m_engine = std::make_unique<AnalysisEngine>();
    // The population comes from the shared settings at the time of the call.
    return analyzeMeasurement(person, filename, mode, DataContainerSingleton::shared().setInfo->selectedRace,
                              *m_engine);
}

std::optional<PPGResult> PPGResultManager::analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                              MeasureMode mode, RaceType population,
                                                              AnalysisEngine& engine)
{
    const auto samples = loadSamples(filename, mode);
    // A recording that cannot be loaded gives no result at all, not an empty one.
    if (!samples)
        return std::nullopt;
    return analyzeRecording(*samples, analysisSubject(person, population), engine);
}

} // namespace tessarin
