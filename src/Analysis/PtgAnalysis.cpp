// The analysis entry APGAnalysis and the pipeline it shares with the older entries
// (detector with wave search, windows, result stage).
#include "Console.h"
#include "PtgDsp.h"

#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t supportedType = 2;
constexpr std::int32_t decimateTo100PerSecond = 2; // the argument's value, not the factor
constexpr std::int32_t decimationFactor = 5;
constexpr std::int32_t minimumSamples = 9000;      // the initial threshold reads up to 1799

} // namespace

_PTGRESULT CPtgDsp::RunPipeline(const PtgRunRules& rules, const PtgSignals& prepared, PtgTyping typing)
{
    DetectBeats(rules, prepared);
    FillWindows(rules, prepared);
    _PTGRESULT result = InitialisedPTGResult();
    RunResultStage(result, typing);
    ReleaseBeatTable();
    return result;
}

void CPtgDsp::ReleaseBeatTable()
{
    m_pPwDataDown.clear();
    m_pPwDataDown.shrink_to_fit();
    m_beatMarks.clear();
    m_noisePeaks.clear();
    m_segmentWork.clear();
    m_segmentWork.shrink_to_fit();
}

_PTGRESULT CPtgDsp::APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                                std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                std::int32_t decimation)
{
    m_nGender = gender;
    consolePrintf("dbpPTGData %d", n);
    if (type != supportedType || decimation != decimateTo100PerSecond || n < minimumSamples
        || samples == nullptr || intervals == nullptr)
        return InitialisedPTGResult();

    const std::int32_t count = n / decimationFactor;
    std::vector<double> decimated(static_cast<std::size_t>(count));
    Downsampling(samples, decimated.data(), n, count);
    std::vector<double> pulse(decimated.size());
    Firfilter(decimated.data(), pulse.data(), count);
    if (attempt != 1) {
        decimated = pulse;
        Firfilter(decimated.data(), pulse.data(), count);
    }

    // The preprocessing filters the same decimated samples the same way; its APG is formed
    // from the pulse above instead of filtering twice more.
    std::vector<double> apg(decimated.size());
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
