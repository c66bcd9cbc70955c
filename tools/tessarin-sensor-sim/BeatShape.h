#pragma once
// One heartbeat of a pulse wave, the shape the APG analysis types as a real pulse: a systolic
// wave with a steep upstroke and a slower fall, the dicrotic notch where it meets the smaller
// diastolic wave. A symmetric bump does not do: its APG has a c wave as tall as the a wave,
// and the analysis rejects every such beat.
//
// The simulator streams it at the sensor's scale; the test suites' recording generator uses
// it at theirs. Standard library only.

namespace tessarin::sim {

// Amplitudes in sensor counts, times in seconds after the beat's onset.
struct BeatShape {
    double systolicAmplitude = 8000.0;
    double systolicDelayS = 0.16;
    double systolicRiseWidthS = 0.05;
    double systolicFallWidthS = 0.12;
    double notchDepth = 700.0;
    double notchDelayS = 0.33;
    double notchWidthS = 0.03;
    double diastolicAmplitude = 3000.0;
    double diastolicDelayS = 0.43;
    double diastolicWidthS = 0.10;
};

// A beat adds nothing to the wave this long after its onset (and nothing before it).
inline constexpr double beatDurationS = 1.6;

// What one beat adds to the wave, secondsAfterOnset after its onset.
double beatValue(double secondsAfterOnset, const BeatShape& shape);

// The shape with every amplitude times factor, its timing unchanged.
BeatShape scaledBeat(const BeatShape& shape, double factor);

} // namespace tessarin::sim
