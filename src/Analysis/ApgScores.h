#pragma once
// Pulse-wave scores of the accelerated plethysmogram: a wave ratio judged against the mean
// m and standard deviation s of the person's age band and gender, piecewise linear through
// m − 3s, m − s, m + s and m + 3s with 30, 40 and 30 points, clamped to 2..98. A value
// that is not a number gives a score that is not a number.
//
// Gender 0 reads the male tables and every other value the female ones; ages up to 30
// (negative ones too) are band 0, 31..40 band 1, 41..50 band 2, 51 and above band 3.
#include <cstdint>

namespace tessarin::engine {

// SP score of b/a: falls as the ratio rises.
double CalSPScore(double value, std::int64_t age, std::int32_t gender);
// RBV score of d/a: rises with the ratio.
double CalRBVScore(double value, std::int64_t age, std::int32_t gender);
// BVT score: rises with the value; kept with its tables although no result uses it.
double CalBVTScore(double value, std::int64_t age, std::int32_t gender);
// The rising score; writes the console line "mean : <m>, sdnn : <s>".
double GetPtgScore(double value, double mean, double sdnn);

// Index of an age band and gender into the score tables, 0..7.
std::int32_t apgScoreIndex(std::int64_t age, std::int32_t gender);

} // namespace tessarin::engine
