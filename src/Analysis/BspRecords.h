#pragma once
// The records the HRV analysis hands back by value.
#include <cstdint>
#include <vector>

namespace tessarin::engine {

// One HRV analysis. The pipeline copies it into the result record field by field, by name.
// An analysis without beats leaves every field 0 except mhrt, which is −1.
struct _PARA {
    double meanNN = 0.0; // ms
    double mhrt = 0.0;   // beats per minute
    double maxHrt = 0.0; // beats per minute
    double minHrt = 0.0; // beats per minute
    double sdnn = 0.0;   // ms
    double rmssd = 0.0;  // ms
    double psi = 0.0;    // histogram stress index
    double rrv = 0.0;    // always 0
    double apen = 0.0;
    double srd = 0.0;
    double tsrd = 0.0;
    std::int32_t artifact = 0; // corrected intervals
    double tp = 0.0;           // ms², bins 1..0.4 Hz
    double vlf = 0.0;          // ms²
    double lf = 0.0;           // ms²
    double hf = 0.0;           // ms²
    double LFNorm = 0.0;       // percent
    double HFNorm = 0.0;       // percent
    double Ratio = 0.0;        // LF/HF; −1000 when LF or HF is 0
};

// The respiratory part of the analysis (mode 1 only; the system never asks for it).
struct _RSAPARA {
    double mMaxFrqPoint = 0.0;
    double mMaxFrqPointHz = 0.0;
    double mSmunOfPSD = 0.0;
    // A copy of the respiratory slice of the spectrum, so the record never points into a
    // dropped analysis object.
    std::vector<double> mPsdData;
    std::int32_t mlen = 0;
    double realbreath = 0.0; // breaths per minute
};

} // namespace tessarin::engine
