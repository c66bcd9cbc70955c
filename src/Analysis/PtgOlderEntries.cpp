// The two older forms of the analysis entry. They run the same pipeline with other rules:
// the work arrays and the detector span all n positions (only the first n/5 hold APG values,
// the rest are zero), the pulse is filtered at the full rate but indexed with decimated
// positions, negative intervals are stored unchanged, and n takes the place of n/5 in the
// segment-fit and window limits.
#include "Console.h"
#include "PtgDsp.h"

#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t minimumSamples = 9000;

} // namespace

_PTGRESULT CPtgDsp::RunOlderEntry(const double* samples, std::int32_t n, std::int32_t* intervals,
                                  std::int32_t attempt, OlderThreshold threshold, PtgTyping typing)
{
    std::vector<double> apg(std::size_t(n), 0.0); // zero past n/5, never uninitialised
    APGPreprocessing_2013(samples, n, apg.data(), n / 5, 5, attempt);
    m_nB1_Pos = m_nC1_Pos = m_nD1_Pos = m_nE1_Pos = m_nACount = m_nA = 0;

    std::vector<double> pulse(static_cast<std::size_t>(n));
    Firfilter(samples, pulse.data(), n);
    if (attempt != 1) {
        const std::vector<double> once = pulse;
        Firfilter(once.data(), pulse.data(), n);
    }

    const bool firstHalf = threshold == OlderThreshold::FirstHalfMaximum;
    m_dThreshold = firstHalf ? ThresholdOfFirstHalf(apg) : ThresholdOfThreeWindows(apg);
    const PtgRunRules rules{n, firstHalf ? m_nBPM_150 : m_nBPM_200, false};
    const PtgSignals prepared{apg, pulse, std::span<std::int32_t>(intervals, std::size_t(n))};
    return RunPipeline(rules, prepared, typing);
}

_PTGRESULT CPtgDsp::APGAnalysis_20160201(const double* samples, std::int32_t n, std::int32_t* intervals,
                                         std::int32_t type, std::int32_t attempt)
{
    consolePrintf("dbpPTGData %d", n);
    // Analysis types 0 and 1 name typing operations this class does not have.
    if (type != 2 || n < minimumSamples || samples == nullptr || intervals == nullptr)
        return InitialisedPTGResult();
    return RunOlderEntry(samples, n, intervals, attempt, OlderThreshold::ThreeWindowMedian,
                         PtgTyping::DetailedAndClass);
}

_PTGRESULT CPtgDsp::APGAnalysis_20130411(const double* samples, std::int32_t n, std::int32_t* intervals,
                                         std::int32_t type, std::int32_t attempt)
{
    if (type < 0 || type > 2 || n < minimumSamples || samples == nullptr || intervals == nullptr)
        return InitialisedPTGResult();
    return RunOlderEntry(samples, n, intervals, attempt, OlderThreshold::FirstHalfMaximum,
                         type == 1 ? PtgTyping::DetailedOnly : PtgTyping::DetailedAndClass);
}

} // namespace tessarin::engine
