#pragma once
// What differs between the APG analysis entries, so that they share one pipeline.
#include <cstdint>
#include <span>

namespace tessarin::engine {

struct PtgRunRules {
    // Detector positions; also the limit of the segment-fit check and of the windows.
    // The current entry uses the decimated count, the older entries the full count.
    std::int64_t positions = 0;
    // Samples after the previous accepted beat's detection below which a candidate is noise
    // (a candidate needs r >= refractoryMinimum, r counting from 0).
    std::int32_t refractoryMinimum = 30;
    // The current entry stores a negative interval as 0; the older ones store it unchanged.
    bool clampNegativeIntervals = true;
    // Every entry re-arms after a lost rhythm; tests turn it off to compare with the
    // detector as it was.
    bool rearmAfterLostRhythm = true;
};

// How the result stage types a beat.
enum class PtgTyping {
    DetailedAndClass, // FindType, then the class by iFindType_Detail
    DetailedOnly,     // older analysis type 1: FindType's value goes to nType
};

// One detected beat as the detector saw it.
struct PtgBeatMark {
    std::int32_t position = 0; // decimated position p
    double value = 0.0;        // APG at p
    std::int32_t spacing = 0;  // samples since the previous accepted beat's detection
    bool wavesFound = false;
};

// The arrays one analysis runs on. apg and pulse are indexed with the same positions.
struct PtgSignals {
    std::span<const double> apg;
    std::span<const double> pulse;
    std::span<std::int32_t> intervals;
};

} // namespace tessarin::engine
