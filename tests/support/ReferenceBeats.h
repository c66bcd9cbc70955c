#pragma once
// The reference beats that come with the real PPG recordings (their JSON side files), and
// a comparison of detected beats against them.
#include <cstddef>
#include <filesystem>
#include <set>
#include <span>
#include <vector>

namespace tessarin::testing {

struct ReferenceBeats {
    bool present = false;
    std::vector<double> beatTimesMs;       // ms from the first sample
    std::set<std::size_t> excludedIntervals; // interval i runs from beat i to beat i + 1
};

// Reads "reference.beat_times_ms" and the keys of "reference.rr_excluded"; not present when
// the file has no reference. A file that cannot be read fails the running test.
ReferenceBeats readReferenceBeats(const std::filesystem::path& jsonPath);

struct BeatAgreement {
    double delayMs = 0;          // constant delay removed from the detected times
    std::size_t referenceBeats = 0; // reference beats inside the detected span
    std::size_t detectedBeats = 0;
    std::size_t matched = 0;     // detected beats within the tolerance of a reference beat
    std::size_t intervalsCompared = 0;
    double meanAbsIntervalErrorMs = 0;
    double maxAbsIntervalErrorMs = 0;
    double sensitivity() const { return referenceBeats ? double(matched) / double(referenceBeats) : 0.0; }
    double positivePredictiveValue() const { return detectedBeats ? double(matched) / double(detectedBeats) : 0.0; }
};

// The pulse trails the heart's electrical beat by a transit time, so one constant delay of
// 0..1200 ms (the one matching most beats) is removed first; a detected beat within
// toleranceMs of a reference beat is a match. Intervals are compared where two consecutive
// detected beats match two consecutive reference beats and the interval is not excluded.
BeatAgreement compareBeats(std::span<const double> detectedMs, const ReferenceBeats& reference,
                           double toleranceMs = 150.0);

} // namespace tessarin::testing
