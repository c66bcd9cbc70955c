#pragma once
// CPtgDsp: the accelerated-plethysmogram (APG) analysis of one recorded pulse wave.
// APGAnalysis decimates the 500/s samples to 100/s, low-passes them, forms the APG as the
// second difference, detects beats on it with an adaptive threshold, writes the beat-to-beat
// intervals that the HRV analysis reads, finds the a..e waves of every beat, and types and
// aggregates the beats into a _PTGRESULT. After decimation one position is 10 ms.
//
// One object serves one analysis at a time. Each analysis starts from its own reset, so its
// result depends only on its arguments; the object keeps only the space of its work arrays
// and beat table for the next analysis, which the pipeline's engine reuses.
#include "PtgRecords.h"
#include "PtgRunRules.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tessarin::engine {

class CPtgDsp {
public:
    CPtgDsp() = default;

    // Zero-fills the five owned arrays; the object stays usable.
    void deinit();

    // The analysis entry. intervals has n entries, zero-filled by the caller; only the entry
    // at 5 x (previous beat position) of each beat with waves is written, in ms.
    // Supported: type 2, decimation 2 ("to 100 samples per second"), n >= 9000. Anything
    // else returns the initialised record and writes no interval.
    _PTGRESULT APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                           std::int32_t type, std::int32_t attempt, std::int32_t gender,
                           std::int32_t decimation);
    // The same analysis of the samples as recorded: each sample the analysis reads is
    // converted to the double the entry above would be given, so the results are the same,
    // without a converted copy of the whole recording.
    _PTGRESULT APGAnalysis(const std::int32_t* samples, std::int32_t n, std::int32_t* intervals,
                           std::int32_t type, std::int32_t attempt, std::int32_t gender,
                           std::int32_t decimation);

    // Older forms of the entry, kept beside the current one; nothing in the system calls them.
    _PTGRESULT APGAnalysis_20160201(const double* samples, std::int32_t n, std::int32_t* intervals,
                                    std::int32_t type, std::int32_t attempt);
    _PTGRESULT APGAnalysis_20130411(const double* samples, std::int32_t n, std::int32_t* intervals,
                                    std::int32_t type, std::int32_t attempt);

    // Signal helpers.
    static bool Downsampling(const double* in, double* out, std::int32_t n, std::int32_t m);
    static void Firfilter(const double* in, double* out, std::int32_t n);
    // Firfilter of every fifth of the recorded samples (count of them), each converted to a
    // double as it is read: the same values, without a decimated copy.
    static void FilterDecimated(const std::int32_t* samples, std::int32_t count, double* out);
    static void Smoothing(const double* in, double* out, std::int32_t n, std::int32_t width);
    static void Diff(const double* in, double* out, std::int32_t n);
    static void CutOff(const double* in, double* out, std::int32_t offset, std::int32_t n);
    static double Filter_Median1D_FreeIndex(const double* values, std::int32_t len);
    static void InitPwData(_PWDATA* records, std::int32_t count, std::int32_t n);

    // Resets the detector and writes the APG of the decimated (factor 5) or smoothed
    // (factor 1) signal into out[0 .. n/factor-1]. Any other factor writes nothing.
    void APGPreprocessing_2013(const double* in, std::int32_t n, double* out, std::int32_t m,
                               std::int32_t factor, std::int32_t attempt);

    // Result stage.
    static void InitPTGResult(_PTGRESULT& result, std::int32_t count);
    // A record initialised over the whole window: what every entry returns when it cannot run.
    static _PTGRESULT InitialisedPTGResult();
    static double FindIndex(const double* amplitudes);
    static std::int32_t FindType(const double* amplitudes);
    static std::int32_t iFindType_Detail(std::int32_t detailedType);
    static std::int32_t GetAPGDetailedTypeMax(const std::int32_t* counts);
    static std::int32_t GetAPGTypeMax(const std::int32_t* counts);
    void SetAPGResult_2011(std::span<const _PWDATA> beats, _PTGRESULT& result, std::int32_t t,
                           std::int64_t count, std::int32_t n, std::int32_t mode) const;
    // The beat whose windows and marks the result shows: of the first `count`, the one whose
    // aging index is nearest the aggregated one (nearer than 10000; the first on ties),
    // else the first beat; -1 for an empty table.
    static std::int64_t RepresentativeBeat(std::span<const _PWDATA> beats, std::int64_t count, double agingIndex);
    std::int32_t FindAge(double agingIndex) const;
    std::int32_t FindAge(std::int32_t typeClass, double agingIndex) const;

    // The steps between preprocessing and result stage, open to tests: runs the detector over
    // prepared.apg with the per-beat wave search and fills the beat table and beat marks.
    // The initial threshold must already be in m_dThreshold.
    void DetectBeats(const PtgRunRules& rules, const PtgSignals& prepared);
    void FillWindows(const PtgRunRules& rules, const PtgSignals& prepared);
    void FillWindowsOf(const PtgRunRules& rules, const PtgSignals& prepared, std::size_t beat);
    void RunResultStage(_PTGRESULT& result, PtgTyping typing);

    // Initial thresholds: 0.3 x the median rule of the maxima of three windows, and the
    // older 0.3 x the maximum of APG[0] and APG[100 .. n/2-1].
    static double ThresholdOfThreeWindows(std::span<const double> apg);
    static double ThresholdOfFirstHalf(std::span<const double> apg);

    // Fields, in their historical order.
    bool m_bAPeak_Flag = false;
    std::int32_t m_nTimeSinceMax = 0;
    std::int32_t m_nACount = 0;
    std::int32_t m_nNCount = 0;
    std::int32_t m_nAtoBCount = 0;
    std::int32_t m_nA = 0;
    std::int32_t m_nCount_Imsi = 0;
    std::int32_t m_nBS = 0;
    std::int32_t m_nW = 0;
    std::int32_t m_nW1 = 0;
    std::int32_t m_nNoise_Count = 0;
    std::int32_t m_nX_Count = 0;
    std::int32_t m_nPeakCount = 0;
    std::int32_t m_nSWN = 0;
    std::int32_t m_nStandard = 0;
    std::int32_t m_nBPM_40 = 0;
    std::int32_t m_nBPM_150 = 0;
    std::int32_t m_nBPM_200 = 0;
    std::int32_t m_nRefractory = 0;
    std::int32_t m_nMaxValue_Pos = 0;
    std::int32_t m_nX = 0;
    std::int32_t m_nCU_A = 0;
    std::int32_t m_nE1_Pos = 0;
    std::int32_t m_nB1_Pos = 0;
    std::int32_t m_nC1_Pos = 0;
    std::int32_t m_nD1_Pos = 0;
    std::int32_t m_nType = 0;
    std::int32_t m_nPwDataSize = 0;
    std::int32_t m_nBeatCnt = 0;
    std::int32_t m_nBeatCntDown = 0;
    std::int32_t m_nGender = 0;
    double m_dThreshold = 0.0;
    double m_dPEAK = 0.0;
    double m_dMaxValue = 0.0;
    double m_dLastDatum = 0.0;
    double m_dLData = 0.0;
    double m_dNMedian = 0.0;
    double m_dMinB = 0.0;
    std::array<std::int32_t, 7> m_arrayAtoABuff{};
    std::array<char, 50> m_strPOS_CASE{};
    std::array<std::int32_t, 5> m_parax{};
    std::vector<_PWDATA> m_pPwData;
    std::vector<_PWDATA> m_pPwDataDown; // beat table of the running analysis
    std::array<std::int32_t, 8> m_cntType{};
    std::array<std::int32_t, 27> m_cntDetailedType{};
    double m_MeanHRT = 0.0;

    // Per-beat detector values of the running analysis, parallel to m_pPwDataDown.
    std::vector<PtgBeatMark> m_beatMarks;
    // Detector positions at which the last analysis re-armed after a lost rhythm, and the
    // entries of the interval array it wrote, in ascending order; kept after the call returns.
    std::vector<std::int64_t> m_rearmPositions;
    std::vector<std::int64_t> m_intervalPositions;

private:
    template <typename Sample>
    _PTGRESULT AnalyseSamples(const Sample* samples, std::int32_t n, std::int32_t* intervals,
                              std::int32_t type, std::int32_t attempt, std::int32_t gender,
                              std::int32_t decimation);
    void ResetDetector();
    void FormApg(const double* filtered, std::int32_t count, double* out);
    void AcceptBeat(const PtgRunRules& rules, const PtgSignals& prepared);
    void UpdateBeatStatistics(std::int32_t k);
    void SearchIfTheSegmentFits(const PtgRunRules& rules, const PtgSignals& prepared, std::int32_t k);
    void NoteNoisePeak(double peak);
    bool RhythmLost(std::int32_t r, std::int64_t i) const;
    void Rearm(std::span<const double> apg, std::int64_t positions, std::int64_t i);
    void SearchWaves(const PtgSignals& prepared, std::int32_t position, std::int32_t width);
    void TypeBeat(_PWDATA& beat, PtgTyping typing);
    void ReleaseBeatTable();
    _PTGRESULT RunPipeline(const PtgRunRules& rules, const PtgSignals& prepared, PtgTyping typing);
    enum class OlderThreshold { ThreeWindowMedian, FirstHalfMaximum };
    _PTGRESULT RunOlderEntry(const double* samples, std::int32_t n, std::int32_t* intervals,
                             std::int32_t attempt, OlderThreshold threshold, PtgTyping typing);

    std::vector<double> m_noisePeaks;
    std::vector<double> m_segmentWork; // cleared once per analysis, see SearchWaves
    // Work arrays of APGAnalysis, kept for the object's next analysis: the decimated and
    // the filtered samples and the APG.
    std::vector<double> m_decimatedWork;
    std::vector<double> m_pulseWork;
    std::vector<double> m_apgWork;
    double m_signalMedian = 0.0;
    double m_noiseMedian = 0.0;
    // Beats and noise peaks counted before the last re-arm: the threshold updates count
    // from there, as they count from the start before any re-arm.
    std::int32_t m_beatsBeforeRearm = 0;
    std::size_t m_noiseBeforeRearm = 0;
    std::int64_t m_spacingSum = 0;
};

} // namespace tessarin::engine
