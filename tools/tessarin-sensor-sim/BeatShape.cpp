/*
 * Sums three Gaussian bumps, each exp(-z²/2) centred at its delay, into one beat: the systolic
 * wave, minus the dicrotic notch, plus the diastolic wave.
 */
#include "BeatShape.h"

#include <cmath>

namespace tessarin::sim {
namespace {

double bump(double t, double delay, double width)
{
    const double z = (t - delay) / width;
    return std::exp(-0.5 * z * z);
}

} // namespace

double beatValue(double secondsAfterOnset, const BeatShape& s)
{
    const double t = secondsAfterOnset;
    if (t < 0.0 || t > beatDurationS)
        return 0.0;
    // Before its peak the systolic bump uses the narrower rise width, after it the wider fall
    // width, which makes the upstroke steeper than the fall.
    const double systolicWidth = t < s.systolicDelayS ? s.systolicRiseWidthS : s.systolicFallWidthS;
    return s.systolicAmplitude * bump(t, s.systolicDelayS, systolicWidth)
         - s.notchDepth * bump(t, s.notchDelayS, s.notchWidthS)
         + s.diastolicAmplitude * bump(t, s.diastolicDelayS, s.diastolicWidthS);
}

BeatShape scaledBeat(const BeatShape& shape, double factor)
{
    BeatShape scaled = shape;
    scaled.systolicAmplitude *= factor;
    scaled.notchDepth *= factor;
    scaled.diastolicAmplitude *= factor;
    return scaled;
}

} // namespace tessarin::sim
