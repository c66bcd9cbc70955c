// Typing of one beat: aging index, detailed wave type 1..27, type class 0..7 and the ages.
#include "EngineNumbers.h"
#include "PtgDsp.h"

#include <algorithm>
#include <cmath>

namespace tessarin::engine {
namespace {

// Returned when a beat fails the opening test of FindType; iFindType_Detail maps it to class 7, so
// it is counted outside the wave-type classes 0..6.
constexpr std::int32_t invalidBeat = 18;
// A NaN amplitude makes every comparison false, so it passes the opening test and every rule, and
// is caught only here, just before the fallback; it also maps to class 7.
constexpr std::int32_t notANumberBeat = 17;

// Class of each detailed type 1..27 (index type - 1).
constexpr std::array<std::int32_t, 27> classOfDetailedType = {
    0, 0, 0, 1, 1, 2, 2, 7, 7, 3, 3, 7, 7, 5, 6, 6, 7, 7, 7, 3, 4, 3, 4, 3, 4, 3, 4,
};

// Age regression of one beat, by gender (0 male, anything else female).
struct AgeRegression {
    // A beat's age is slope times its aging index plus intercept, plus 0.5 before conversion. For
    // a male index of 0 that gives 63.089.
    double slope;
    double intercept;
};
constexpr AgeRegression maleRegression{47.93, 62.589};
constexpr AgeRegression femaleRegression{45.76, 60.262};

// Mapping of the regression into a class's age band: A + (D / K) (r - B).
struct ClassAgeRow {
    // For male class 0 with r = 63.089 the age is 20 + (9 / 79) × (63.089 + 42), about 31.97
    // before conversion and clamping.
    double A, D, maleK, maleB, femaleK, femaleB;
};
constexpr std::array<ClassAgeRow, 6> classAgeRows = {{
    {20, 9, 79, -42, 74.75, -36},
    {30, 12, 58.35, -17.5, 43.8, -2.8},
    {43, 12, 37, 16, 35.33, 18.02},
    {56, 13, 53, 23, 56, 20},
    {70, 19, 32.5, 55, 41, 48},
    {70, 19, 38, 67, 53.5, 58}, // classes 5, 6 and any other
}};

// Both FindAge overloads clamp their result into 5..95.
constexpr std::int32_t youngestAge = 5;
constexpr std::int32_t oldestAge = 95;

std::int32_t largestCountIndex(const std::int32_t* counts, std::int32_t last)
{
    std::int32_t best = 0;
    // Stays -1 only if last is negative or no count in 0..last reaches 0.
    std::int32_t result = -1;
    for (std::int32_t i = 0; i <= last; ++i) {
        if (counts[i] >= best)
            result = i; // the last index wins ties, and all-zero counts give `last`
        if (counts[i] > best)
            best = counts[i];
    }
    return result;
}

} // namespace

// Computes (b - c - d - e) / a from the a..e amplitudes; a zero a wave gives 0 instead of
// dividing.
double CPtgDsp::FindIndex(const double* amplitudes)
{
    const double a = amplitudes[0];
    if (a == 0)
        return 0.0;
    return (amplitudes[1] - (amplitudes[2] + amplitudes[3] + amplitudes[4])) / a;
}

std::int32_t CPtgDsp::FindType(const double* amplitudes)
{
    const double a = amplitudes[0], b = amplitudes[1], c = amplitudes[2], d = amplitudes[3], e = amplitudes[4];
    // A beat needs a >= 0, b <= 0, |c| and |e| no larger than a, and e at least 1 above d or above
    // c.
    if (a < 0 || b > 0 || std::abs(c) > a || std::abs(e) > a || (e - d < 1 && e - c < 1))
        return invalidBeat;

    // Because b <= 0 here, b23 <= b3 <= 0, so the bands b23 < x <= b3 and b3 < x < 0 split the
    // range between b and 0 into thirds.
    const double b3 = b / 3, b23 = 2 * b / 3, d3 = d / 3, d23 = 2 * d / 3;
    const bool bDominates = std::abs(b) > std::abs(d);
    // The first rule that matches decides, so the order of the tests below is part of the table.
    if (c >= 0) {
        if (d >= 0 && bDominates)
            return 1;
        if (b3 < d && d < 0 && bDominates)
            return 2;
        if (b23 < d && d <= b3 && bDominates)
            return 3;
    } else {
        const bool G = c >= d && bDominates;
        if (G && b3 < d && d < 0 && c > b3)
            return 4;
        if (G && b23 < d && d <= b3 && b23 < c && c <= b3)
            return 10;
        if (G && b23 < d && d <= b3 && c > b3)
            return 6;
        if (d < 0) {
            const bool H = d > c && bDominates;
            if (H && d > b3 && c > b3)
                return 5;
            if (H && d > b3 && b23 < c && c <= b3)
                return 7;
            if (H && b23 < d && d <= b3 && b23 < c && c <= b3)
                return 11;
        }
    }

    if (c >= 0 && b < d && d <= b23)
        return 20;
    if (c >= 0 && d < b && b <= d23)
        return 21;
    if (b3 < c && c < 0 && b <= d && d < b23)
        return 22;
    if (c < 0 && d < b && b <= d23 && c > d3)
        return 23;
    if (b23 < c && c <= b3 && c < 0 && b <= d && d < b23)
        return 24;
    if (c < 0 && d < b && b <= d23 && d23 < c && c <= d3)
        return 25;
    if (b < c && c < b23 && b <= d)
        return 26;
    if (d < c && c <= d23 && d < b && b <= d23)
        return 27;
    if (c >= 0 && d < b && d23 < b && b <= d3)
        return 14;
    if (c < 0 && d < b && b < 0 && c > b && c > d23 && b > d23)
        return 14;
    if (d < b && b < 0 && c < b && d23 < b && b <= d3 && d23 < c && c <= d3)
        return 15;
    if (d < b && b < 0 && c < b && b > d3 && d3 < c && c < 0)
        return 15;
    if (d < b && b < 0 && c < b && b > d3 && d23 < c && c <= d3)
        return 16;
    if (d < b && b < 0 && c < b && d23 < b && b <= d3 && d < c && c <= d23)
        return 16;
    if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d) || std::isnan(e))
        return notANumberBeat;
    // Reached when no rule matched and no amplitude is NaN: 13 when b <= d, else 14.
    return b <= d ? 13 : 14;
}

std::int32_t CPtgDsp::iFindType_Detail(std::int32_t detailedType)
{
    // Anything outside 1..27 counts as class 7.
    if (detailedType < 1 || detailedType > 27)
        return 7;
    return classOfDetailedType[detailedType - 1];
}

std::int32_t CPtgDsp::GetAPGDetailedTypeMax(const std::int32_t* counts)
{
    // Compares detailed types 1..25 (indices 0..24); the result is the type minus one.
    return largestCountIndex(counts, 24);
}

std::int32_t CPtgDsp::GetAPGTypeMax(const std::int32_t* counts)
{
    // Compares classes 0..6; class 7 is never chosen.
    return largestCountIndex(counts, 6);
}

std::int32_t CPtgDsp::FindAge(double agingIndex) const
{
    const AgeRegression& r = m_nGender == 0 ? maleRegression : femaleRegression;
    return std::clamp(toInt32(r.slope * agingIndex + r.intercept + 0.5), youngestAge, oldestAge);
}

std::int32_t CPtgDsp::FindAge(std::int32_t typeClass, double agingIndex) const
{
    const bool male = m_nGender == 0;
    const AgeRegression& regression = male ? maleRegression : femaleRegression;
    const double r = regression.slope * agingIndex + regression.intercept + 0.5;
    // Classes 5, 6 and any value outside 0..4 use the last row.
    const ClassAgeRow& row = classAgeRows[typeClass >= 0 && typeClass <= 4 ? typeClass : 5];
    const double K = male ? row.maleK : row.femaleK;
    const double B = male ? row.maleB : row.femaleB;
    return std::clamp(toInt32(row.A + (row.D / K) * (r - B)), youngestAge, oldestAge);
}

} // namespace tessarin::engine
