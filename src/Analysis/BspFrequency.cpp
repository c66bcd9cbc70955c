// Band powers of the HRV spectrum (VLF 0.04, LF 0.15, total 0.4 Hz) and the respiratory
// peak of mode 1.
#include "Bsp.h"
#include "Console.h"
#include "EngineNumbers.h"

#include <algorithm>

namespace tessarin::engine {

namespace {

constexpr double totalBandHz = 0.4;
constexpr double veryLowBandHz = 0.04;
constexpr double lowBandHz = 0.15;
constexpr double respiratoryBandHz = 0.06666;
constexpr double noPowerRatio = -1000.0;

double sumBins(std::span<const double> psd, std::int64_t first, std::int64_t last)
{
    double sum = 0.0;
    for (std::int64_t k = std::max<std::int64_t>(first, 0); k <= last; ++k)
        sum += psd[k];
    return sum;
}

} // namespace

// Bin limits by truncation of the floating quotients. They are kept inside the spectrum,
// which only a caller with an unusual sampling interval could overrun.
CBsp::Bands CBsp::bandLimits(std::span<const double> psd, std::int32_t interval, std::int32_t N)
{
    Bands bands;
    bands.df = 1000.0 / static_cast<double>(static_cast<std::int64_t>(interval) * N);
    const auto lastBin = static_cast<std::int64_t>(std::min<std::size_t>(psd.size(), std::max(N, 0))) - 1;
    const auto limit = [&](double hz) { return std::min<std::int64_t>(toInt32(hz / bands.df), lastBin); };
    bands.kTP = limit(totalBandHz);
    bands.kVLF = limit(veryLowBandHz);
    bands.kLF = limit(lowBandHz);
    return bands;
}

// Bin 0, the mean, is never summed.
void CBsp::sumBands(std::span<const double> psd, const Bands& bands)
{
    TotalPower = sumBins(psd, 1, bands.kTP);
    VeryLowTotalPower = sumBins(psd, 1, bands.kVLF);
    LowTotalPower = sumBins(psd, bands.kVLF + 1, bands.kLF);
}

bool CBsp::FrequencyAnalysis(std::span<const double> psd, std::int32_t interval, std::int32_t N,
                             std::int32_t mode)
{
    if (psd.data() == nullptr)
        return false;
    const Bands bands = bandLimits(psd, interval, N);
    sumBands(psd, bands);
    if (mode == 1)
        respiratorySlice(psd, bands);
    HighTotalPower = (TotalPower - VeryLowTotalPower) - LowTotalPower;
    LfHfRatio = (HighTotalPower == 0.0 || LowTotalPower == 0.0) ? noPowerRatio
                                                                : LowTotalPower / HighTotalPower;
    NormalLowFrequency = LowTotalPower / (TotalPower - VeryLowTotalPower);
    NormalHighFrequency = HighTotalPower / (TotalPower - VeryLowTotalPower);
    return true;
}

// The slice copies one value fewer than the summed range, and the peak search starts from
// whatever MaxFrqPoint already holds.
void CBsp::respiratorySlice(std::span<const double> psd, const Bands& bands)
{
    const std::int64_t kR = toInt32(respiratoryBandHz / bands.df);
    sumOfPSD = sumBins(psd, kR, bands.kTP - 1);
    rsalen = static_cast<std::int32_t>(bands.kTP - kR - 1);
    consolePrintf("rsalen : %d\n", rsalen);
    psdData.clear();
    for (std::int64_t i = 0; i < rsalen && kR + i < static_cast<std::int64_t>(psd.size()); ++i) {
        const std::int64_t bin = kR + i;
        if (bin < 0)
            continue;
        psdData.push_back(psd[bin]);
        consolePrintf("tempData[%d] : %s, InputData[%d] : %s\n", static_cast<int>(i), fixedDecimal(psd[bin]).c_str(),
                      static_cast<int>(bin), fixedDecimal(psd[bin]).c_str());
        if (psd[bin] > MaxFrqPoint) {
            MaxFrqPoint = psd[bin];
            MaxFrqPointHz = static_cast<double>(bin) * bands.df;
        }
    }
}

void CBsp::respiratoryRecord(std::span<const double> psd, std::int32_t N)
{
    rsaPara.mMaxFrqPoint = MaxFrqPoint;
    rsaPara.mMaxFrqPointHz = MaxFrqPointHz;
    rsaPara.mPsdData = psdData;
    for (std::size_t i = 0; i < psdData.size(); ++i)
        consolePrintf("psdData[%d] = %s\n", static_cast<int>(i), fixedDecimal(psdData[i]).c_str());
    consoleLine("free memory");
    rsaPara.mlen = rsalen;
    rsaPara.mSmunOfPSD = sumOfPSD;
    rsaPara.realbreath = ResAnalysisInFrequency(psd, 500, N);
}

// The running maximum keeps only the integer part of each new peak, so the "peak" is the
// last bin that exceeds the floor of the one before.
double CBsp::ResAnalysisInFrequency(std::span<const double> psd, std::int32_t interval, std::int32_t N)
{
    if (psd.data() == nullptr)
        return -1.0;
    const Bands bands = bandLimits(psd, interval, N);
    sumBands(psd, bands);
    double runningMax = 0.0;
    std::int64_t peak = 0;
    for (std::int64_t k = std::max<std::int64_t>(bands.kVLF + 1, 0); k <= bands.kTP; ++k) {
        if (psd[k] > runningMax) {
            peak = k;
            runningMax = toInt32(psd[k]);
        }
    }
    // With no peak the rate is 0 outright: the bin width may be infinite (no transform
    // length or no sampling interval), and 60 · ∞ · 0 is not a number.
    if (peak == 0)
        return 0.0;
    return 60.0 * bands.df * static_cast<double>(peak);
}

} // namespace tessarin::engine
