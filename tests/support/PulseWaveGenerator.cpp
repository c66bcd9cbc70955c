/*
 * Builds synthetic pulse recordings for the tests. Beat onsets are laid out first from the
 * interval list. Each sample then sums the DC offset, a sinusoidal wander, every beat still within
 * sim::beatDurationS of its onset and seeded uniform noise. The total is rounded to whole counts.
 */
#include "PulseWaveGenerator.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tessarin::testing {
PulseRecording generatePulseWave(std::span<const double> beatIntervalsMs, std::size_t sampleCount,
                                 const PulseShape& shape, double firstOnsetMs)
{
    PulseRecording recording;
    const double durationMs = 1000.0 * double(sampleCount) / pulseSampleRateHz;
    double onset = firstOnsetMs;
    // Onsets stop at the first one at or past the end: 1000 samples (2000 ms), first onset 600 and
    // interval 800 give onsets 600 and 1400.
    for (std::size_t k = 0; onset < durationMs; ++k) {
        recording.beatOnsetsMs.push_back(onset);
        // With no intervals the recording has only the first beat.
        if (beatIntervalsMs.empty())
            break;
        onset += beatIntervalsMs[std::min(k, beatIntervalsMs.size() - 1)];
    }

    std::mt19937 random(shape.seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    recording.samples.assign(sampleCount, 0.0);
    const double beatDurationMs = 1000.0 * sim::beatDurationS;
    std::size_t firstBeat = 0;
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const double tMs = 1000.0 * double(i) / pulseSampleRateHz;
        // With positive intervals the onsets ascend, so a beat that began more than beatDurationMs
        // before this sample is skipped for every later sample too.
        while (firstBeat < recording.beatOnsetsMs.size() && recording.beatOnsetsMs[firstBeat] < tMs - beatDurationMs)
            ++firstBeat;
        double value = shape.dcOffset
                     + shape.wanderAmplitude * std::sin(2 * std::numbers::pi * shape.wanderHz * tMs / 1000.0);
        for (std::size_t k = firstBeat; k < recording.beatOnsetsMs.size() && recording.beatOnsetsMs[k] <= tMs; ++k)
            value += sim::beatValue((tMs - recording.beatOnsetsMs[k]) / 1000.0, shape);
        if (shape.noiseAmplitude > 0)
            value += shape.noiseAmplitude * noise(random);
        recording.samples[i] = std::round(value); // the sensor delivers integers
    }
    return recording;
}

PulseRecording generatePulseWaveAtRate(double beatsPerMinute, std::size_t sampleCount, const PulseShape& shape)
{
    const double interval[] = {60000.0 / beatsPerMinute};
    return generatePulseWave(interval, sampleCount, shape);
}

std::vector<double> swingingIntervalsMs(double meanMs, double swingMs, double periodBeats, std::size_t count)
{
    std::vector<double> intervals(count);
    for (std::size_t k = 0; k < count; ++k)
        intervals[k] = std::round(meanMs + swingMs * std::sin(2 * std::numbers::pi * double(k) / periodBeats));
    return intervals;
}

} // namespace tessarin::testing
