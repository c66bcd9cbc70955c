#pragma once
// One analysed measurement: the HRV values, scores and bands, the beat intervals and the
// APG values of one pulse file. Only the analysis pipeline fills one; it lives in memory
// and is never stored. Until then every number is -1 and every list empty, so a score or
// band at -1 means that no analysis has filled the record.
//
// Units: heart rates in beats per minute, intervals and NN values in milliseconds,
// spectral powers in ms^2, normalised powers and shares in percent. Bands run 0..4 (very
// low, low, normal, high, very high); scores run 2..98 except the unclamped RatioScore
// (0..150 at or below the reference LF share, 200 plus that distance above it).
#include <cstdint>
#include <vector>

namespace tessarin {

struct PPGResult {
    double mhrt = -1.0;
    double maxHrt = -1.0;
    double minHrt = -1.0;
    std::int32_t artifact = -1;   // intervals the HRV analysis corrected as ectopic beats
    double meanNN = -1.0;
    double psi = -1.0;
    double sdnn = -1.0;
    double rmssd = -1.0;
    double rrv = -1.0;
    double apen = -1.0;
    double srd = -1.0;
    double tsrd = -1.0;
    double tp = -1.0;
    double vlf = -1.0;
    double lf = -1.0;
    double hf = -1.0;
    double HFNorm = -1.0;
    double LFNorm = -1.0;
    double Ratio = -1.0;   // LF/HF; -1000 when LF or HF is 0

    double stressScore = -1.0;
    double psiScore = -1.0;
    double msiScore = -1.0;
    double sdnnScore = -1.0;
    double TPScore = -1.0;
    double RatioScore = -1.0;
    double LFScore = -1.0;
    double HFScore = -1.0;

    std::int32_t hrtState = -1;
    std::int32_t sdnnState = -1;
    std::int32_t psiState = -1;
    std::int32_t msiState = -1;
    std::int32_t tpState = -1;
    std::int32_t lfState = -1;
    std::int32_t hfState = -1;

    std::vector<std::int64_t> nInterval;   // beat intervals that passed the 214..3000 ms filter
    std::vector<double> dPw;               // pulse window of the representative beat, 120 values
    std::vector<double> dAccpw;            // its APG (second-difference) window, 120 values

    std::int32_t type = -1;           // wave-type class with the most beats, 0..6
    std::int32_t DetailedType = -1;   // most frequent detailed type, as its index
    double PtgInde = -1.0;            // APG aging index
    std::int32_t Age = -1;            // vascular age, years
    double bpa = -1.0;
    double cpa = -1.0;
    double dpa = -1.0;
    double epa = -1.0;
    std::int32_t atoe = -1;               // a wave to e wave, milliseconds
    std::vector<double> dtype;            // share of beats per wave-type class 0..7
    std::vector<std::int32_t> npParaX;    // a..e positions in the representative window
    std::vector<double> dbpParaY;         // a..e amplitudes
    double dSPScore = -1.0;               // pulse-wave score of bpa
    double dRBVScore = -1.0;              // pulse-wave score of dpa
};

// Whether an analysis found beats to report. A recording without one (bad finger contact, a
// flat or clipped signal) still gives a record whose scores and bands look like a person's,
// so every screen, page and workbook row asks this first and shows such a result as empty.
// The analysis retries once when the spectrum holds no power; the record holds the retry's
// values, so "no power" here means both attempts found none.
inline bool hasUsableBeats(const PPGResult& result)
{
    const bool noPower = result.tp == 0.0 && result.lf == 0.0 && result.hf == 0.0;
    return !result.nInterval.empty() && !noPower;
}

} // namespace tessarin
