#pragma once
// CBsp: the HRV analysis of one recording's beat array (time domain, histogram, entropy,
// spectrum). One object serves one analysis; its fields hold the intermediate values.
//
// The beat array lies on the 500 Hz sample grid: entry i holds the interval in ms of the
// beat that starts at sample i, 0 where none starts. Counts and loop bounds are signed
// 64-bit so that the bounds of short series (n − 2, n − 10, ...) go negative, not huge.
#include "BspRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tessarin::engine {

class CBsp {
public:
    // Runs the whole analysis. beats is corrected in place and its entry 0 is overwritten
    // by the interpolation; tachogram (n/250 values), histogram (1700 counters) and psd
    // (FindOrder(n/250) values) receive what fits of the intermediate arrays. Mode 1 adds
    // the respiratory part.
    _PARA HrvAnalysis(std::span<std::int64_t> beats, std::span<double> tachogram,
                      std::span<std::int64_t> histogram, std::span<double> psd, std::int32_t n,
                      std::int32_t mode);
    // The same when the caller knows where the beats are: beatPositions holds, ascending,
    // the position of every non-zero entry of beats below n (and nothing else), and the
    // analysis reads those entries instead of looking through the whole array.
    _PARA HrvAnalysis(std::span<std::int64_t> beats, std::span<const std::int64_t> beatPositions,
                      std::span<double> tachogram, std::span<std::int64_t> histogram,
                      std::span<double> psd, std::int32_t n, std::int32_t mode);

    // Largest power of two not above n; 0 for n ≤ 0 (there is no such length).
    static std::int32_t FindOrder(std::int64_t n);

    // Time domain.
    std::int32_t RemoveArtifact(std::span<std::int64_t> beats, std::int64_t n);
    std::int32_t RemoveArtifact_old(std::span<const std::int64_t> values,
                                    std::span<std::int64_t> corrected, std::int64_t n);
    static std::int64_t CountBeat(std::span<const std::int64_t> values, std::int64_t n);
    static void SaveRealBeat(std::span<const std::int64_t> source,
                             std::span<std::int64_t> destination, std::int64_t n);
    bool TimeAnalysis(std::span<const std::int64_t> intervals, std::int64_t count);
    static double Histogram2(std::span<const std::int64_t> intervals, std::int64_t count,
                             std::span<std::int64_t> histogram, std::int64_t histogramLength);
    static double ApEn(std::span<const std::int64_t> intervals, std::int64_t count);
    static double Srd(std::span<const std::int64_t> intervals, std::span<double> work,
                      std::int64_t count);
    static double Tsrd(std::span<const std::int64_t> intervals, std::int64_t count);

    // Spectrum.
    void Interpolation(std::span<std::int64_t> beats, std::span<double> curve, std::int64_t n) const;
    static void Resampling(std::span<const double> curve, std::int64_t n,
                           std::span<double> tachogram, std::int64_t m);
    static void LinearRgr(std::span<const double> tachogram, std::span<double> detrended,
                          std::int64_t m);
    static double hanning(std::span<double> values, std::int64_t N);
    static void FFT(std::span<double> re, std::span<double> im, std::int64_t N);
    bool FrequencyAnalysis(std::span<const double> psd, std::int32_t interval, std::int32_t N,
                           std::int32_t mode);

    // Respiration (nothing in the system sends these).
    double ResAnalysisInFrequency(std::span<const double> psd, std::int32_t interval,
                                  std::int32_t N);
    _RSAPARA GetRSAPARA() const { return rsaPara; }
    double GetRespiration(std::span<std::int64_t> beats, std::span<double> tachogram,
                          std::span<double> psd, std::int32_t n);

    void deintit() {}

    std::int32_t ArtifactSoo = 0;
    std::int32_t rsalen = 0;
    std::int32_t m_nResize = 0;
    double MeanNN = 0.0;
    double Deviation = 0.0;
    double RmsSd = 0.0;
    double MeanHRT = 0.0;
    double MaxHRT = 0.0;
    double MinHRT = 0.0;
    double Stidx = 0.0; // spare, never written
    double Ctr = 0.0;   // spare, never written
    double Apen = 0.0;  // spare, never written
    double Nsrp = 0.0;  // spare, never written
    double MaxFrqPoint = 0.0;
    double MaxFrqPointHz = 0.0;
    double sumOfPSD = 0.0;
    std::vector<double> psdData;
    double TotalPower = 0.0;
    double VeryLowTotalPower = 0.0;
    double LowTotalPower = 0.0;
    double HighTotalPower = 0.0;
    double LfHfRatio = 0.0;
    double NormalLowFrequency = 0.0;  // fraction
    double NormalHighFrequency = 0.0; // fraction
    double m_dIntMean = 0.0;
    _RSAPARA rsaPara;

private:
    struct Bands {
        std::int64_t kVLF = 0;
        std::int64_t kLF = 0;
        std::int64_t kTP = 0;
        double df = 0.0;
    };
    static Bands bandLimits(std::span<const double> psd, std::int32_t interval, std::int32_t N);
    void sumBands(std::span<const double> psd, const Bands& bands);
    void respiratorySlice(std::span<const double> psd, const Bands& bands);
    void respiratoryRecord(std::span<const double> psd, std::int32_t N);
    std::int32_t correctArtifacts(std::vector<std::int64_t>& x);
    // The non-zero entries of the beat array's first n positions, in order: one walk over
    // the array serves the correction, the counts, the intervals and the interpolation.
    struct BeatEntries {
        std::int64_t n = 0;
        std::vector<std::int64_t> at;
        std::vector<std::int64_t> value; // as corrected and written back
    };
    std::int32_t removeArtifact(std::span<std::int64_t> beats, std::int64_t n, BeatEntries& entries,
                                const std::span<const std::int64_t>* knownPositions = nullptr);
    _PARA analyse(std::span<std::int64_t> beats, const std::span<const std::int64_t>* knownPositions,
                  std::span<double> tachogram, std::span<std::int64_t> histogram, std::span<double> psd,
                  std::int32_t n, std::int32_t mode);
    void timeDomain(std::span<const std::int64_t> intervals, std::span<std::int64_t> histogram,
                    _PARA& result);
    void frequencyDomain(std::span<std::int64_t> beats, const BeatEntries& entries,
                         std::span<double> tachogram, std::span<double> psd, std::int32_t mode,
                         _PARA& result);
    // Interpolation, resampling and detrending: the tachogram and its detrended copy. With
    // the entries of the same n positions the tachogram is sampled from the interpolation's
    // formula directly, without the curve of n values.
    void detrendedTachogram(std::span<std::int64_t> beats, std::int64_t n, const BeatEntries* entries,
                            std::vector<double>& tachogram, std::vector<double>& detrended) const;
    void sampleTachogram(std::span<std::int64_t> beats, const BeatEntries& entries,
                         std::span<double> tachogram) const;
};

// The power spectrum of the first N values of a series: Hann window, transform, and
// |X|² / N / (N/2) / (mean window power) for every bin, the mirrored half included.
std::vector<double> powerSpectrum(std::span<const double> series, std::int32_t N);

} // namespace tessarin::engine
