// The result stage of the APG analysis: every beat but the last three is typed, the beats are
// counted per class and detailed type, and the dominant class is aggregated into the record
// (PtgAggregation.cpp).
#include "PtgDsp.h"

#include <algorithm>
#include <cmath>

namespace tessarin::engine {
namespace {

constexpr std::int32_t windowLength = 120;
constexpr std::int32_t untypedTailBeats = 3;
constexpr std::int32_t notComputed = -1;

} // namespace

void CPtgDsp::InitPTGResult(_PTGRESULT& result, std::int32_t count)
{
    const std::int32_t entries = std::clamp<std::int32_t>(count, 0, windowLength);
    std::fill_n(result.dPw.begin(), entries, 0.0);
    std::fill_n(result.dAccpw.begin(), entries, 0.0);
    result.nAgeHist.fill(0);
    result.PtgInde = 0.0;
    result.Age = 0;
    result.bpa = result.cpa = result.dpa = result.epa = 0.0;
    result.atoe = 0;
    result.dMeanHrt = 0.0;
    result.npParaX.fill(0);
    result.dbpParaY.fill(0.0);
    result.type = -1;
}

_PTGRESULT CPtgDsp::InitialisedPTGResult()
{
    _PTGRESULT result{};
    InitPTGResult(result, windowLength);
    return result;
}

void CPtgDsp::TypeBeat(_PWDATA& beat, PtgTyping typing)
{
    beat.dAgingIndex = FindIndex(beat.dAmp.data());
    const std::int32_t detailed = FindType(beat.dAmp.data());
    if (typing == PtgTyping::DetailedOnly) {
        beat.nType = detailed;
        beat.nDetailedType = 0;
    } else {
        beat.nDetailedType = detailed;
        beat.nType = iFindType_Detail(detailed);
    }
    // Only counts inside the counters' ranges are kept (the older typing can give others).
    if (beat.nDetailedType >= 1 && beat.nDetailedType <= std::int32_t(m_cntDetailedType.size()))
        ++m_cntDetailedType[beat.nDetailedType - 1];
    if (beat.nType >= 0 && beat.nType < std::int32_t(m_cntType.size()))
        ++m_cntType[beat.nType];
}

void CPtgDsp::RunResultStage(_PTGRESULT& result, PtgTyping typing)
{
    InitPTGResult(result, windowLength);
    m_cntType.fill(0);
    m_cntDetailedType.fill(0);

    // Signed: with fewer than three beats the count is negative and nothing is typed.
    const std::int64_t typed = std::int64_t(m_pPwDataDown.size()) - untypedTailBeats;
    double rateSum = 0;
    std::int64_t rateCount = 0;
    for (std::int64_t k = 0; k < typed; ++k) {
        TypeBeat(m_pPwDataDown[k], typing);
        if (k >= 1) {
            const std::int64_t ms = 10 * (std::int64_t(m_beatMarks[k].position) - m_beatMarks[k - 1].position);
            if (ms != 0) {
                rateSum += std::ceil(60000.0 / double(ms));
                ++rateCount;
            }
        }
    }

    const std::int32_t detailedIndex = GetAPGDetailedTypeMax(m_cntDetailedType.data());
    const std::int32_t t = GetAPGTypeMax(m_cntType.data());
    SetAPGResult_2011(m_pPwDataDown, result, t, typed, windowLength, 2);
    result.DetailedType = detailedIndex;

    // Shares stay as IEEE division gives them: 0/0 is not a number, 0/negative is -0.
    const double typedCount = double(typed);
    for (std::size_t c = 0; c < 8; ++c)
        result.dtype[c] = double(m_cntType[c]) / typedCount * 100;
    for (std::size_t c = 0; c < 7; ++c)
        result.dtype[c] = double(m_cntType[c]) / (typedCount - double(m_cntType[7])) * 100;
    for (std::size_t c = 0; c < 26; ++c)
        result.dDetailedType[c] = double(m_cntDetailedType[c]) / typedCount * 100;
    result.dMeanHrt = rateCount == 0 ? 0.0 : rateSum / double(rateCount);

    // No beat in a wave-type class is no finding: "not computed", not the worst class.
    if (std::all_of(m_cntType.begin(), m_cntType.begin() + 7, [](std::int32_t n) { return n == 0; })) {
        result.type = notComputed;
        result.Age = notComputed;
    }
}

} // namespace tessarin::engine
