// The HRV analysis entry: artifact removal, time domain, then the spectrum and its bands.
#include "Bsp.h"
#include "Console.h"

#include <algorithm>

namespace tessarin::engine {

namespace {

// At 500 samples a second, 250 samples make one 500 ms tachogram point, so a 90000-sample
// recording gives 360 points.
constexpr std::int64_t samplesPerTachogramPoint = 250; // 500 Hz grid → 2 Hz tachogram
constexpr std::int32_t tachogramIntervalMs = 500;
constexpr std::int64_t histogramCounters = 1700;

template <typename T>
void copyWhatFits(const std::vector<T>& from, std::span<T> to)
{
    // Copies only the shorter length. A longer source loses its tail, and a longer destination
    // keeps its old values past the copy.
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

} // namespace

void CBsp::detrendedTachogram(std::span<std::int64_t> beats, std::int64_t n, const BeatEntries* entries,
                              std::vector<double>& tachogram, std::vector<double>& detrended) const
{
    // Truncating division drops the samples past the last full 250, and a negative n gives an
    // empty tachogram.
    const std::int64_t m = n / samplesPerTachogramPoint;
    tachogram.assign(static_cast<std::size_t>(std::max<std::int64_t>(m, 0)), 0.0);
    detrended.assign(tachogram.size(), 0.0);
    // The direct sampling needs entries gathered over exactly this n. Otherwise the full curve of
    // n values is built and then resampled.
    if (entries && entries->n == n && n > 0 && n <= static_cast<std::int64_t>(beats.size())) {
        sampleTachogram(beats, *entries, tachogram);
    } else {
        std::vector<double> curve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), 0.0);
        Interpolation(beats, curve, n);
        Resampling(curve, n, tachogram, m);
    }
    LinearRgr(tachogram, detrended, m);
}

_PARA CBsp::HrvAnalysis(std::span<std::int64_t> beats, std::span<double> tachogram,
                        std::span<std::int64_t> histogram, std::span<double> psd, std::int32_t n,
                        std::int32_t mode)
{
    return analyse(beats, nullptr, tachogram, histogram, psd, n, mode);
}

_PARA CBsp::HrvAnalysis(std::span<std::int64_t> beats, std::span<const std::int64_t> beatPositions,
                        std::span<double> tachogram, std::span<std::int64_t> histogram,
                        std::span<double> psd, std::int32_t n, std::int32_t mode)
{
    return analyse(beats, &beatPositions, tachogram, histogram, psd, n, mode);
}

_PARA CBsp::analyse(std::span<std::int64_t> beats, const std::span<const std::int64_t>* knownPositions,
                    std::span<double> tachogram, std::span<std::int64_t> histogram, std::span<double> psd,
                    std::int32_t n, std::int32_t mode)
{
    consoleLine("HrvAnalysis in");
    _PARA result;
    // −1 marks a result with no beats. It is what the empty-interval exit below returns, with
    // every other field left at its default.
    result.mhrt = -1.0;

    const std::int64_t length = std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(beats.size()));
    BeatEntries entries;
    // ArtifactSoo must be set before timeDomain runs, because timeDomain copies it into
    // result.artifact.
    ArtifactSoo = removeArtifact(beats, length, entries, knownPositions);
    // The beats are the entries still non-zero after the correction. When this call found
    // none, m_nResize is what an earlier call left, and the array is read again up to it.
    std::vector<std::int64_t> intervals;
    if (m_nResize != 0 && entries.n == m_nResize) {
        // The corrected values were already written back into beats, so skipping zeros here yields
        // the same list that a fresh scan of the array would.
        for (const std::int64_t v : entries.value)
            if (v != 0)
                intervals.push_back(v);
    } else if (m_nResize != 0) {
        intervals.resize(static_cast<std::size_t>(CountBeat(beats, m_nResize)));
        SaveRealBeat(beats, intervals, m_nResize);
    }
    if (intervals.empty())
        return result;

    timeDomain(intervals, histogram, result);
    // Fewer than 250 samples leave no tachogram point: the spectrum is skipped and its
    // fields stay 0, as in the analysis without beats.
    if (m_nResize / samplesPerTachogramPoint >= 1)
        frequencyDomain(beats, entries, tachogram, psd, mode, result);
    return result;
}

void CBsp::timeDomain(std::span<const std::int64_t> intervals, std::span<std::int64_t> histogram,
                      _PARA& result)
{
    const auto c = static_cast<std::int64_t>(intervals.size());
    // TimeAnalysis fills MeanNN, Deviation, RmsSd and the heart-rate fields that are copied into
    // the result further down, so it has to run first.
    TimeAnalysis(intervals, c);
    result.psi = Histogram2(intervals, c, histogram, histogramCounters);
    result.apen = ApEn(intervals, c);
    result.artifact = ArtifactSoo;
    std::vector<double> srdWork(intervals.size());
    result.srd = Srd(intervals, srdWork, c);
    result.tsrd = Tsrd(intervals, c);
    result.meanNN = MeanNN;
    result.mhrt = MeanHRT;
    result.maxHrt = MaxHRT;
    result.minHrt = MinHRT;
    result.sdnn = Deviation;
    result.rmssd = RmsSd;
    result.rrv = 0.0;
}

void CBsp::frequencyDomain(std::span<std::int64_t> beats, const BeatEntries& entries,
                           std::span<double> tachogram, std::span<double> psd, std::int32_t mode,
                           _PARA& result)
{
    std::vector<double> resampled;
    std::vector<double> detrended;
    detrendedTachogram(beats, m_nResize, &entries, resampled, detrended);
    copyWhatFits(resampled, tachogram);
    // Only the largest power of two of tachogram points is transformed: 360 points give N = 256,
    // and the last 104 detrended values are not used.
    const std::int32_t N = FindOrder(static_cast<std::int64_t>(resampled.size()));
    const std::vector<double> spectrum = powerSpectrum(detrended, N);
    copyWhatFits(spectrum, psd);
    // Fills the band fields read just below. In mode 1 it also runs the respiratory slice whose
    // values respiratoryRecord then stores.
    FrequencyAnalysis(spectrum, tachogramIntervalMs, N, mode);
    consolePrintf("order : %d, mode : %d, rsalen : %d\n", N, mode, rsalen);

    result.tp = TotalPower;
    result.vlf = VeryLowTotalPower;
    result.lf = LowTotalPower;
    result.hf = HighTotalPower;
    // The normalised fractions become percentages, so 0.42 turns into 42.
    result.LFNorm = NormalLowFrequency * 100.0;
    result.HFNorm = NormalHighFrequency * 100.0;
    result.Ratio = LfHfRatio;
    if (mode == 1)
        respiratoryRecord(spectrum, N);
}

// A stand-alone respiratory rate. The detrended series is zero-filled to 256 points for a
// 3-minute recording shorter than 256 points and to 512 otherwise; this works on its own
// buffers, since the caller's tachogram may be shorter than the zero fill.
double CBsp::GetRespiration(std::span<std::int64_t> beats, std::span<double> tachogram,
                            std::span<double> psd, std::int32_t n)
{
    const std::int64_t length = std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(beats.size()));
    // −1 marks a call with no samples to read.
    if (length == 0)
        return -1.0;
    BeatEntries entries;
    // Its count of corrections is not used here, but it still updates m_nResize when beats are
    // found.
    removeArtifact(beats, length, entries);
    std::vector<double> resampled;
    std::vector<double> detrended;
    detrendedTachogram(beats, length, &entries, resampled, detrended);
    copyWhatFits(resampled, tachogram);

    const auto m = static_cast<std::int64_t>(detrended.size());
    const std::int32_t points = (length == 90000 && m < 256) ? 256 : 512;
    // The series is only ever lengthened. 240 points (60000 samples) gain 272 zeros to reach 512,
    // while 600 points stay as they are and only their first 512 are transformed.
    detrended.resize(std::max<std::size_t>(detrended.size(), static_cast<std::size_t>(points)), 0.0);
    const std::vector<double> spectrum = powerSpectrum(detrended, points);
    copyWhatFits(spectrum, psd);
    // The 500 ms interval sets the bin width that turns the peak bin into a rate.
    return ResAnalysisInFrequency(spectrum, tachogramIntervalMs, points);
}

} // namespace tessarin::engine
