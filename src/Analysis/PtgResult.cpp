// The result stage of the APG analysis: every beat but the last three is typed, the beats are
// counted per class and detailed type, and the dominant class is aggregated into the record.
#include "Console.h"
#include "EngineNumbers.h"
#include "PtgDsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t windowLength = 120;
constexpr std::int32_t untypedTailBeats = 3;
constexpr double representativeBound = 10000;
constexpr std::int32_t notComputed = -1;

struct AgeBand {
    std::int32_t lowest;
    std::int32_t highest;
};

// Vascular-age band of each class 0..6; any other class takes the last entry.
constexpr std::array<AgeBand, 8> ageBands = {{
    {20, 29}, {30, 45}, {46, 59}, {60, 69}, {70, 89}, {70, 89}, {70, 89}, {46, 59},
}};

AgeBand ageBandOf(std::int32_t typeClass)
{
    return ageBands[typeClass >= 0 && typeClass <= 6 ? typeClass : 7];
}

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

namespace {

double medianOf(const std::vector<double>& values)
{
    return CPtgDsp::Filter_Median1D_FreeIndex(values.data(), std::int32_t(values.size()));
}

} // namespace

void CPtgDsp::SetAPGResult_2011(std::span<const _PWDATA> beats, _PTGRESULT& result, std::int32_t t,
                                std::int64_t count, std::int32_t n, std::int32_t mode) const
{
    const AgeBand band = ageBandOf(t);
    consolePrintf("GetMaxMinAgeByType : %d, %d, %d\n", band.lowest, band.highest, t);
    result.type = t;

    const std::int64_t considered = std::clamp<std::int64_t>(count, 0, std::int64_t(beats.size()));
    std::vector<const _PWDATA*> classBeats;
    for (std::int64_t k = 0; k < considered; ++k)
        if (beats[k].nType == t)
            classBeats.push_back(&beats[k]);

    if (mode == 2) {
        std::vector<double> column(classBeats.size());
        for (std::size_t wave = 0; wave < 5; ++wave) {
            for (std::size_t i = 0; i < classBeats.size(); ++i)
                column[i] = classBeats[i]->dAmp[wave];
            result.dbpParaY[wave] = medianOf(column);
        }
        std::vector<double> ePositions(classBeats.size()), aPositions(classBeats.size());
        for (std::size_t i = 0; i < classBeats.size(); ++i) {
            ePositions[i] = classBeats[i]->nPos[4];
            aPositions[i] = classBeats[i]->nPos[0];
        }
        result.atoe = toInt32((medianOf(ePositions) - medianOf(aPositions)) * 2 * 5);
        const double a = result.dbpParaY[0];
        result.bpa = result.dbpParaY[1] / a;
        result.cpa = result.dbpParaY[2] / a;
        result.dpa = result.dbpParaY[3] / a;
        result.epa = result.dbpParaY[4] / a;
        result.PtgInde = FindIndex(result.dbpParaY.data());

        const std::int32_t mapped = FindAge(t, result.PtgInde);
        const bool inBand = mapped >= band.lowest && mapped <= band.highest;
        result.Age = std::clamp(mapped, band.lowest, band.highest);
        consolePrintf("nTempAge : %d, agecount : %d", result.Age, inBand ? 1 : 0);
    } else if (mode == 1) {
        // Means instead of medians. The age of each beat is taken from the running sum of the
        // aging indices, not from their mean.
        const double m = classBeats.empty() ? 1.0 : double(classBeats.size());
        double atoeSum = 0, agingSum = 0;
        std::array<double, 4> ratioSums{};
        std::array<double, 5> amplitudeSums{};
        std::int64_t inBandSum = 0, inBandCount = 0, otherSum = 0;
        for (std::int64_t k = 0; k < considered; ++k) {
            const _PWDATA& beat = beats[k];
            if (beat.nType == t) {
                atoeSum += 2.0 * (beat.nPos[4] - beat.nPos[0]);
                if (beat.dAmp[0] != 0) {
                    for (std::size_t w = 0; w < 4; ++w)
                        ratioSums[w] += beat.dAmp[w + 1] / beat.dAmp[0];
                    for (std::size_t w = 0; w < 5; ++w)
                        amplitudeSums[w] += beat.dAmp[w];
                }
                agingSum += beat.dAgingIndex;
            }
            const std::int32_t age = FindAge(t, agingSum);
            if (age >= band.lowest && age <= band.highest) {
                inBandSum += age;
                ++inBandCount;
            } else {
                otherSum += age;
            }
        }
        result.atoe = toInt32(atoeSum / m * 5);
        result.bpa = ratioSums[0] / m;
        result.cpa = ratioSums[1] / m;
        result.dpa = ratioSums[2] / m;
        result.epa = ratioSums[3] / m;
        for (std::size_t w = 0; w < 5; ++w)
            result.dbpParaY[w] = amplitudeSums[w] / m;
        result.PtgInde = agingSum / m;
        result.Age = inBandCount > 0
                       ? toInt32(double(inBandSum) / double(inBandCount))
                       : std::int32_t(std::clamp<std::int64_t>(otherSum, band.lowest, band.highest));
        consolePrintf("nTempAge : %d, agecount : %d", result.Age, inBandCount > 0 ? 1 : 0);
    } else {
        result.Age = band.lowest;
    }

    // Age histogram and the representative beat, nearest the aging index of the medians.
    std::int32_t lastAge = 0;
    std::int64_t representative = -1;
    double nearest = representativeBound;
    for (std::int64_t k = 0; k < considered; ++k) {
        lastAge = FindAge(beats[k].dAgingIndex);
        ++result.nAgeHist[std::size_t(lastAge)];
        const double distance = std::abs(beats[k].dAgingIndex - result.PtgInde);
        if (distance < nearest) {
            nearest = distance;
            representative = k;
        }
    }
    consolePrintf("nAge : %d, nAge_Max : %d, nAge_Min : %d\n", lastAge, band.highest, band.lowest);

    if (beats.empty()) {
        result.dbpParaY.fill(0.0); // no representative: the cleared values stay
        return;
    }
    const _PWDATA& chosen = beats[std::size_t(representative < 0 ? 0 : representative)];
    const std::size_t entries = std::size_t(std::clamp<std::int32_t>(n, 0, windowLength));
    std::copy_n(chosen.dPulse.begin(), entries, result.dPw.begin());
    std::copy_n(chosen.dApg.begin(), entries, result.dAccpw.begin());
    result.npParaX = chosen.nPos;
    result.dbpParaY = chosen.dAmp;
}

} // namespace tessarin::engine
