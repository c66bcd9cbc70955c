// Aggregation of the dominant class into the result record (SetAPGResult_2011): the median
// rule's amplitudes, ratios, aging index, vascular age and a-to-e time, the age histogram and
// the representative beat.
#include "Console.h"
#include "EngineNumbers.h"
#include "PtgDsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t windowLength = 120;
constexpr double representativeBound = 10000;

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

using ClassBeats = std::vector<const _PWDATA*>;

double medianOf(const std::vector<double>& values)
{
    return CPtgDsp::Filter_Median1D_FreeIndex(values.data(), std::int32_t(values.size()));
}

// Mode 2: the median rule over the class beats.
void aggregateByMedians(const CPtgDsp& dsp, const ClassBeats& classBeats, _PTGRESULT& result, std::int32_t t,
                        AgeBand band)
{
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
    // One conversion of the whole product: a NaN distance gives -2147483648.
    result.atoe = toInt32((medianOf(ePositions) - medianOf(aPositions)) * 2 * 5);
    const double a = result.dbpParaY[0];
    result.bpa = result.dbpParaY[1] / a;
    result.cpa = result.dbpParaY[2] / a;
    result.dpa = result.dbpParaY[3] / a;
    result.epa = result.dbpParaY[4] / a;
    result.PtgInde = CPtgDsp::FindIndex(result.dbpParaY.data());

    const std::int32_t mapped = dsp.FindAge(t, result.PtgInde);
    const bool inBand = mapped >= band.lowest && mapped <= band.highest;
    result.Age = std::clamp(mapped, band.lowest, band.highest);
    consolePrintf("nTempAge : %d, agecount : %d", result.Age, inBand ? 1 : 0);
}

// Mode 1: means over the class beats. The age of each beat is taken from the running sum of
// the aging indices, not from their mean.
void aggregateByMeans(const CPtgDsp& dsp, std::span<const _PWDATA> beats, std::int64_t considered,
                      std::size_t classCount, _PTGRESULT& result, std::int32_t t, AgeBand band)
{
    const double m = classCount == 0 ? 1.0 : double(classCount);
    double atoeSum = 0, agingSum = 0;
    std::array<double, 4> ratioSums{};
    std::array<double, 5> amplitudeSums{};
    std::int64_t inBandSum = 0, inBandCount = 0, otherSum = 0;
    for (std::int64_t k = 0; k < considered; ++k) {
        const _PWDATA& beat = beats[std::size_t(k)];
        if (beat.nType == t) {
            // In double: the same value for window positions, and no overflow for others.
            atoeSum += 2.0 * (double(beat.nPos[4]) - double(beat.nPos[0]));
            if (beat.dAmp[0] != 0) {
                for (std::size_t w = 0; w < 4; ++w)
                    ratioSums[w] += beat.dAmp[w + 1] / beat.dAmp[0];
                for (std::size_t w = 0; w < 5; ++w)
                    amplitudeSums[w] += beat.dAmp[w];
            }
            agingSum += beat.dAgingIndex;
        }
        const std::int32_t age = dsp.FindAge(t, agingSum);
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
    result.Age = inBandCount > 0 ? toInt32(double(inBandSum) / double(inBandCount))
                                 : std::int32_t(std::clamp<std::int64_t>(otherSum, band.lowest, band.highest));
    consolePrintf("nTempAge : %d, agecount : %d", result.Age, inBandCount > 0 ? 1 : 0);
}

// The age histogram, and the beat whose aging index is nearest the aggregated one supplies
// the graphs' windows and marks (it need not belong to the dominant class).
void takeRepresentative(const CPtgDsp& dsp, std::span<const _PWDATA> beats, std::int64_t considered,
                        _PTGRESULT& result, std::int32_t n, AgeBand band)
{
    std::int32_t lastAge = 0;
    for (std::int64_t k = 0; k < considered; ++k) {
        lastAge = dsp.FindAge(beats[std::size_t(k)].dAgingIndex);
        ++result.nAgeHist[std::size_t(lastAge)];
    }
    consolePrintf("nAge : %d, nAge_Max : %d, nAge_Min : %d\n", lastAge, band.highest, band.lowest);

    const std::int64_t representative = CPtgDsp::RepresentativeBeat(beats, considered, result.PtgInde);
    if (representative < 0) {
        result.dbpParaY.fill(0.0); // no representative: the cleared values stay
        return;
    }
    const _PWDATA& chosen = beats[std::size_t(representative)];
    const std::size_t entries = std::size_t(std::clamp<std::int32_t>(n, 0, windowLength));
    std::copy_n(chosen.dPulse.begin(), entries, result.dPw.begin());
    std::copy_n(chosen.dApg.begin(), entries, result.dAccpw.begin());
    result.npParaX = chosen.nPos;
    result.dbpParaY = chosen.dAmp;
}

} // namespace

std::int64_t CPtgDsp::RepresentativeBeat(std::span<const _PWDATA> beats, std::int64_t count, double agingIndex)
{
    if (beats.empty())
        return -1;
    const std::int64_t considered = std::clamp<std::int64_t>(count, 0, std::int64_t(beats.size()));
    std::int64_t representative = 0; // when no beat is nearer than the bound, the first
    double nearest = representativeBound;
    for (std::int64_t k = 0; k < considered; ++k) {
        const double distance = std::abs(beats[std::size_t(k)].dAgingIndex - agingIndex);
        if (distance < nearest) {
            nearest = distance;
            representative = k;
        }
    }
    return representative;
}

void CPtgDsp::SetAPGResult_2011(std::span<const _PWDATA> beats, _PTGRESULT& result, std::int32_t t,
                                std::int64_t count, std::int32_t n, std::int32_t mode) const
{
    const AgeBand band = ageBandOf(t);
    consolePrintf("GetMaxMinAgeByType : %d, %d, %d\n", band.lowest, band.highest, t);
    result.type = t;

    const std::int64_t considered = std::clamp<std::int64_t>(count, 0, std::int64_t(beats.size()));
    ClassBeats classBeats;
    for (std::int64_t k = 0; k < considered; ++k)
        if (beats[std::size_t(k)].nType == t)
            classBeats.push_back(&beats[std::size_t(k)]);

    if (mode == 2)
        aggregateByMedians(*this, classBeats, result, t, band);
    else if (mode == 1)
        aggregateByMeans(*this, beats, considered, classBeats.size(), result, t, band);
    else
        result.Age = band.lowest;
    takeRepresentative(*this, beats, considered, result, n, band);
}

} // namespace tessarin::engine
