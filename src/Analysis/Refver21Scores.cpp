// Scores 0..100 of a measured value, the two-sided balance score of the normalised LF,
// the stress score and the total score.
#include "RefRounding.h"
#include "Refver21.h"

#include <algorithm>
#include <cmath>

namespace tessarin::engine {
namespace {

// Six linear 20-point segments over L, t0, t1, t3, t4, U. At the lower end of a segment
// the score is the segment's base without a division, so equal thresholds never divide
// by zero there.
double segmentScore(double x, const RefRow& t, double lowerEnd, double upperEnd)
{
    // NaN is passed back as it is: it fails every comparison below and would otherwise fall
    // through to 100.
    if (std::isnan(x))
        return x;
    // The segment's base, plus up to 20 points in proportion to where x lies between from and to.
    const auto rise = [x](double base, double from, double to) {
        return x == from ? base : base + 20 * (x - from) / (to - from);
    };
    // With t = {50, 60, 70, 80, 90}, the gaps are 10, 20 and 10, so w = 20, lowerEnd = 30 and
    // upperEnd = 110. Then 65 scores 40 + 20 × 5 / 20 = 45, and 95 scores 80 + 20 × 5 / 20 = 85.
    // The whole normal band t1..t3 is one segment, so t[2] plays no part.
    if (x < lowerEnd)
        return 0;
    if (x < t[0])
        return x == lowerEnd ? 0.0 : 20 * (x - lowerEnd) / (t[0] - lowerEnd);
    if (x < t[1])
        return rise(20, t[0], t[1]);
    if (x < t[3])
        return rise(40, t[1], t[3]);
    if (x < t[4])
        return rise(60, t[3], t[4]);
    if (x < upperEnd)
        return rise(80, t[4], upperEnd);
    return 100;
}

// The distance below the centre is 0..50 down to t1, 50..100 down to t0, 100..150 down to 0, and
// 150 below 0. With t = {20, 40, 50, 60, 70}, 45 gives 25, 30 gives 75 and 10 gives 125.
double lowSideDistance(double x, const RefRow& t)
{
    const double c = t[2];
    if (x >= c)
        return 0;
    if (x > t[1])
        return 50 * (c - x) / (c - t[1]);
    if (x >= t[0])
        return 50 + 50 * (t[1] - x) / (t[1] - t[0]);
    if (x >= 0)
        return 100 + 50 * (t[0] - x) / t[0];
    return 150;
}

// This mirrors the low side, with 100 as the top end instead of 0. With t = {20, 40, 50, 60, 70},
// 55 gives 25, 65 gives 75 and 85 gives 100 + 50 × 15 / 30 = 125.
double highSideDistance(double x, const RefRow& t)
{
    const double c = t[2];
    if (x < c)
        return 0;
    if (x <= t[3])
        return 50 * (x - c) / (t[3] - c);
    if (x <= t[4])
        return 50 + 50 * (x - t[3]) / (t[4] - t[3]);
    if (x <= 100)
        return 100 + 50 * (x - t[4]) / (100 - t[4]);
    return 150;
}

} // namespace

// The caller passes an age already limited to 5..80. Ages 5..20 get the finer rounding unless the
// child flag is set.
bool Refver21::roundsCoarse(std::int32_t limitedAge) const
{
    return limitedAge > 20 || m_nChild != 0;
}

double Refver21::score(RefMeasure measure, double value, std::int32_t age, std::int32_t gender,
                       Rounding coarse, bool widthCoversT0)
{
    SetReference();
    const std::int32_t limited = std::clamp(age, kRefFirstAge, kRefJudgingLastAge);
    const RefRow& t = judgingRow(measure, limited, gender);

    // w is the widest threshold gap, and the outer segments reach w beyond t0 and t4. For SDNN, w
    // is at least |t0|, so t0 − w ≤ 0 and lowerEnd is always 0.
    double w = std::max({std::abs(t[1] - t[0]), std::abs(t[3] - t[1]), std::abs(t[4] - t[3])});
    if (widthCoversT0)
        w = std::max(w, std::abs(t[0]));
    const double lowerEnd = std::max(0.0, t[0] - w);
    const double upperEnd = t[4] + w;

    // Two decimals apply at age 20 or below without the child flag; otherwise each measure uses
    // its own coarse rounding. The rounded value, not the raw one, is scored.
    double x = roundToTwoDecimals(value);
    if (roundsCoarse(limited))
        x = coarse == Rounding::Whole ? roundToWhole(value) : roundToOneDecimal(value);
    return segmentScore(x, t, lowerEnd, upperEnd);
}

double Refver21::GetScoreMeanHRT(double value, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::MeanHRT, value, age, gender, Rounding::Whole, false);
}

double Refver21::GetScoreSDNN(double value, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::SDNN, value, age, gender, Rounding::Whole, true);
}

double Refver21::GetScorePsi(double value, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::PSI, value, age, gender, Rounding::Whole, false);
}

double Refver21::GetScoreRatio(double value, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::MSI, value, age, gender, Rounding::OneDecimal, false);
}

double Refver21::GetScoreTP(double lnValue, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::TP, lnValue, age, gender, Rounding::OneDecimal, false);
}

double Refver21::GetScoreLF(double lnValue, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::LF, lnValue, age, gender, Rounding::OneDecimal, false);
}

double Refver21::GetScoreHF(double lnValue, std::int32_t age, std::int32_t gender)
{
    return score(RefMeasure::HF, lnValue, age, gender, Rounding::OneDecimal, false);
}

double Refver21::GetScoreLFNorm(double value, std::int32_t age, std::int32_t gender)
{
    SetReference();
    const std::int32_t limited = std::clamp(age, kRefFirstAge, kRefJudgingLastAge);
    const RefRow& t = judgingRow(RefMeasure::LFNorm, limited, gender);

    // The side follows the unrounded value; NaN is not above the centre, so it lands on
    // the low side, where its rounded form (−2147483648 / 10) scores 150.
    const bool highSide = value > t[2];
    // The clamp keeps the distance within 0..150. The 200 offset tells the sides apart, so with t
    // = {20, 40, 50, 60, 70}, 55 returns 225 and 45 returns 25.
    const double x = roundsCoarse(limited) ? roundToOneDecimal(value) : roundToTwoDecimals(value);
    const double s = std::clamp(highSide ? highSideDistance(x, t) : lowSideDistance(x, t), 0.0, 150.0);
    return highSide ? 200 + s : s;
}

double Refver21::GetStressScore(double sdnn, double psi, double ratio, std::int32_t /*age*/,
                                std::int32_t gender)
{
    SetReference();
    // The reference values are whatever GetAverageValue last stored: the male ones for gender 0
    // and the female ones for any other gender. With male values sdnn = ref − 15, psi = ref and
    // ratio = ref, q = 1 and s = (1.63 × 10 / 2.66 + 50) / 0.9 ≈ 62.36.
    const bool male = gender == 0;
    const double refSdnn = male ? m_dRefRange_SDNN_M : m_dRefRange_SDNN_F;
    const double refPsi = male ? m_dRefRange_PSI_M : m_dRefRange_PSI_F;
    const double refMsi = male ? m_dRefRange_MSI_M : m_dRefRange_MSI_F;
    const double k = male ? 2.4 : 1.8;

    const double q = (refSdnn - sdnn) / 15 + (psi - refPsi) / 60 + 2 * (ratio - refMsi) / k;
    double s = male ? (q + 0.63) * 10 / 2.66 + 50 : q * 10 / 2.73 + 50;
    s = s / 0.9;
    // A result below 20 becomes 20, and 95 or above becomes 95. NaN fails both tests and is
    // returned as it is.
    if (s < 20)
        return 20;
    if (s >= 95)
        return 95;
    return s;
}

double Refver21::GetTotalScore(double a, double b, double c)
{
    SetReference();
    // Below 40, c is mirrored to 100 − c. With a = 40, b = 20 and c = 50, the total is (3 × 120 +
    // 6 × 50 + 125) / 15 = 785 / 15 ≈ 52.33.
    const double cPrime = c < 40 ? 100 - c : c;
    const double total =
        (3 * (150 - 1.5 * b) + 6 * std::floor(1.25 * a + 0.5) + (150 - 2.5 * (cPrime - 40))) / 15;
    // "At least 10", written so that a value that is not a number passes on.
    return total < 10 ? 10 : total;
}

} // namespace tessarin::engine
