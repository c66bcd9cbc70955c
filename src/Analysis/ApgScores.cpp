// Pulse-wave score tables and the two score directions.
#include "ApgScores.h"

#include "Console.h"

#include <array>
#include <string>

namespace tessarin::engine {
namespace {

// Indexed by gender × 4 + age band: male ≤30, 31..40, 41..50, ≥51, then female.
using ScoreTable = std::array<double, 8>;

// Each score pairs a mean table with an SD table read at the same index from apgScoreIndex, so
// every table's entries must stay in the gender × 4 + age band order.
constexpr ScoreTable SPMean{-0.79, -0.81, -0.72, -0.57, -0.8, -0.72, -0.6, -0.54};
constexpr ScoreTable SPSD{0.08, 0.11, 0.11, 0.13, 0.11, 0.11, 0.11, 0.11};
constexpr ScoreTable RBVMean{-0.1, -0.17, -0.29, -0.38, -0.1, -0.24, -0.3, -0.36};
constexpr ScoreTable RBVSD{0.13, 0.15, 0.11, 0.14, 0.16, 0.09, 0.08, 0.12};
constexpr ScoreTable BVTMean{0.01, 0.01, -0.08, -0.18, 0.07, -0.01, -0.1, -0.2};
constexpr ScoreTable BVTSD{0.13, 0.12, 0.13, 0.11, 0.1, 0.12, 0.07, 0.08};

// Comparisons fail for NaN, so it passes through unchanged.
double clampedScore(double score)
{
    if (score > 98)
        return 98;
    if (score < 2)
        return 2;
    return score;
}

} // namespace

std::int32_t apgScoreIndex(std::int64_t age, std::int32_t gender)
{
    std::int32_t band = 3;
    if (age <= 30)
        band = 0;
    else if (age <= 40)
        band = 1;
    else if (age <= 50)
        band = 2;
    // Age 45 with gender 1 gives band 2 and index 1 × 4 + 2 = 6; age 55 with gender 0 keeps the
    // default band 3 and gives index 3.
    return (gender == 0 ? 0 : 1) * 4 + band;
}

double CalSPScore(double value, std::int64_t age, std::int32_t gender)
{
    const auto i = static_cast<std::size_t>(apgScoreIndex(age, gender));
    const double m = SPMean[i];
    const double s = SPSD[i];
    double score = 0;
    // The branches fall as the value rises: a value equal to m gives 70 − 40 · s / (2s) = 50, m −
    // 3s gives 100 and m + 3s gives 0, and the last two are then clamped to 98 and 2.
    if (value < m - s)
        score = 100 - 30 * (value - (m - 3 * s)) / (2 * s);
    else if (value < m + s)
        score = 70 - 40 * (value - (m - s)) / (2 * s);
    else
        score = 30 - 30 * (value - (m + s)) / (2 * s);
    return clampedScore(score);
}

double GetPtgScore(double value, double mean, double sdnn)
{
    // Logged on every call, so each RBV and each BVT score writes its own line.
    consoleLine("mean : " + shortestDecimal(mean) + ", sdnn : " + shortestDecimal(sdnn));
    const double m = mean;
    const double s = sdnn;
    double score = 0;
    // These branches mirror the SP score: m − s gives 30, m gives 50 and m + s gives 70.
    if (value < m - s)
        score = 30 * (value - (m - 3 * s)) / (2 * s);
    else if (value < m + s)
        score = 30 + 40 * (value - (m - s)) / (2 * s);
    else
        score = 70 + 30 * (value - (m + s)) / (2 * s);
    return clampedScore(score);
}

double CalRBVScore(double value, std::int64_t age, std::int32_t gender)
{
    const auto i = static_cast<std::size_t>(apgScoreIndex(age, gender));
    return GetPtgScore(value, RBVMean[i], RBVSD[i]);
}

double CalBVTScore(double value, std::int64_t age, std::int32_t gender)
{
    const auto i = static_cast<std::size_t>(apgScoreIndex(age, gender));
    return GetPtgScore(value, BVTMean[i], BVTSD[i]);
}

} // namespace tessarin::engine
