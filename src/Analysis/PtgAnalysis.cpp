// The analysis entry APGAnalysis and the pipeline it shares with the older entries
// (detector with wave search, windows, result stage).
#include "Console.h"
#include "PtgDsp.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t supportedType = 2;
constexpr std::int32_t decimateTo100PerSecond = 2; // the argument's value, not the factor
constexpr std::int32_t decimationFactor = 5;
constexpr std::int32_t minimumSamples = 9000;      // the initial threshold reads up to 1799

} // namespace

// Of the beats' windows only the representative beat's reach the result, so they are filled
// for that beat alone, once the result stage has chosen it (the choice reads no window).
_PTGRESULT CPtgDsp::RunPipeline(const PtgRunRules& rules, const PtgSignals& prepared, PtgTyping typing)
{
    DetectBeats(rules, prepared);
    _PTGRESULT result = InitialisedPTGResult();
    RunResultStage(result, typing);
    const std::int64_t typed = std::int64_t(m_pPwDataDown.size()) - 3;
    const std::int64_t chosen = RepresentativeBeat(m_pPwDataDown, typed, result.PtgInde);
    if (chosen >= 0) {
        const _PWDATA& beat = m_pPwDataDown[std::size_t(chosen)];
        FillWindowsOf(rules, prepared, std::size_t(chosen));
        std::copy(beat.dPulse.begin(), beat.dPulse.end(), result.dPw.begin());
        std::copy(beat.dApg.begin(), beat.dApg.end(), result.dAccpw.begin());
    }
    ReleaseBeatTable();
    return result;
}

// Empties the beat table and work arrays; their space stays for the object's next analysis
// and is freed with the object.
void CPtgDsp::ReleaseBeatTable()
{
    m_pPwDataDown.clear();
    m_beatMarks.clear();
    m_noisePeaks.clear();
    m_segmentWork.clear();
}

_PTGRESULT CPtgDsp::APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                                std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                std::int32_t decimation)
{
    return AnalyseSamples(samples, n, intervals, type, attempt, gender, decimation);
}

_PTGRESULT CPtgDsp::APGAnalysis(const std::int32_t* samples, std::int32_t n, std::int32_t* intervals,
                                std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                std::int32_t decimation)
{
    return AnalyseSamples(samples, n, intervals, type, attempt, gender, decimation);
}

template <typename Sample>
_PTGRESULT CPtgDsp::AnalyseSamples(const Sample* samples, std::int32_t n, std::int32_t* intervals,
                                   std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                   std::int32_t decimation)
{
    m_nGender = gender;
    consolePrintf("dbpPTGData %d", n);
    if (type != supportedType || decimation != decimateTo100PerSecond || n < minimumSamples
        || samples == nullptr || intervals == nullptr)
        return InitialisedPTGResult();

    const std::int32_t count = n / decimationFactor;
    std::vector<double>& decimated = m_decimatedWork;
    std::vector<double>& pulse = m_pulseWork;
    std::vector<double>& apg = m_apgWork;
    decimated.resize(static_cast<std::size_t>(count));
    pulse.resize(decimated.size());
    apg.resize(decimated.size());
    if constexpr (std::is_same_v<Sample, double>) {
        Downsampling(samples, decimated.data(), n, count);
        Firfilter(decimated.data(), pulse.data(), count);
    } else {
        FilterDecimated(samples, count, pulse.data());
    }
    if (attempt != 1) {
        decimated = pulse;
        Firfilter(decimated.data(), pulse.data(), count);
    }

    // The preprocessing filters the same decimated samples the same way; its APG is formed
    // from the pulse above instead of filtering twice more.
    ResetDetector();
    consolePrintf("nSize_In : %d\n", n);
    FormApg(pulse.data(), count, apg.data());
    consolePrintf("nSize_Out : %d\n", count);
    m_nB1_Pos = m_nC1_Pos = m_nD1_Pos = m_nE1_Pos = m_nACount = m_nA = 0;

    m_dThreshold = ThresholdOfThreeWindows(apg);
    const PtgRunRules rules{count, m_nBPM_200, true};
    const PtgSignals prepared{apg, pulse, std::span<std::int32_t>(intervals, std::size_t(n))};
    return RunPipeline(rules, prepared, PtgTyping::DetailedAndClass);
}

} // namespace tessarin::engine
