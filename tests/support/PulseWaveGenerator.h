#pragma once
// Designed pulse-wave recordings at 500 samples per second, for end-to-end tests of the
// analyses: each beat is a systolic peak, a dicrotic notch and a diastolic wave on a DC
// offset like a real sensor's. A plain sine or Gaussian has no b..e waves worth the name and
// only exercises the analysis's invalid-beat paths.
#include "BeatShape.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tessarin::testing {

inline constexpr double pulseSampleRateHz = 500.0;

// A recording's beats (the simulator's beat shape, at this scale by default) and what the
// sensor adds around them.
struct PulseShape : sim::BeatShape {
    double dcOffset = 30000.0;
    double wanderAmplitude = 0.0; // slow baseline wander (breathing), counts
    double wanderHz = 0.25;
    double noiseAmplitude = 0.0;  // uniform noise in +-amplitude, counts
    unsigned seed = 1;
};

struct PulseRecording {
    std::vector<double> samples;      // sensor counts, 500 per second
    std::vector<double> beatOnsetsMs; // onset of every beat that starts inside the recording
};

// Beats follow one another by the given intervals (ms), the first starting at firstOnsetMs;
// the last interval repeats when the recording is longer than the intervals.
PulseRecording generatePulseWave(std::span<const double> beatIntervalsMs, std::size_t sampleCount,
                                 const PulseShape& shape = {}, double firstOnsetMs = 600.0);

// A steady heart rate.
PulseRecording generatePulseWaveAtRate(double beatsPerMinute, std::size_t sampleCount,
                                       const PulseShape& shape = {});

// Intervals that swing sinusoidally around a mean (like breathing does), period in beats.
std::vector<double> swingingIntervalsMs(double meanMs, double swingMs, double periodBeats,
                                        std::size_t count);

} // namespace tessarin::testing
