// Bands 0..4 of a measured value and the heart-rate threshold getters.
#include "Console.h"
#include "EngineNumbers.h"
#include "Refver21.h"

namespace tessarin::engine {
namespace {

// A value that is not a number fails every comparison and lands in band 4.
std::int32_t bandOf(double x, const RefRow& t)
{
    // t[0] and t[1] are exclusive lower bounds of bands 1 and 2, and t[3] and t[4] are inclusive
    // upper bounds of bands 2 and 3; the centre t[2] is never read. With the row {50, 60, 70, 80,
    // 90}, 49.9 gives 0, 60 gives 2, 80 gives 2, 80.5 gives 3 and 91 gives 4.
    if (x < t[0])
        return 0;
    if (x < t[1])
        return 1;
    if (x <= t[3])
        return 2;
    if (x <= t[4])
        return 3;
    return 4;
}

// This only traces to the console; no getter's result depends on it.
void traceHeartRateLimits(double veryLow, double low, double high, double veryHigh)
{
    consolePrintf("state = %s, %s , %s , %s\n", fixedDecimal(veryLow).c_str(), fixedDecimal(low).c_str(),
                  fixedDecimal(high).c_str(), fixedDecimal(veryHigh).c_str());
}

} // namespace

// SetReference runs first, so the row comes from the tables of the current m_nRefType. judgingRow
// limits the age to 5..80 and takes the male table for gender 0 and the female one for any other
// gender.
std::int32_t Refver21::band(RefMeasure measure, double value, std::int32_t age, std::int32_t gender)
{
    SetReference();
    return bandOf(value, judgingRow(measure, age, gender));
}

std::int32_t Refver21::GetHrtState(double value, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::MeanHRT, value, age, gender);
}

std::int32_t Refver21::GetSdnnState(double value, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::SDNN, value, age, gender);
}

std::int32_t Refver21::GetPsiState(double value, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::PSI, value, age, gender);
}

std::int32_t Refver21::GetRatioState(double value, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::MSI, value, age, gender);
}

std::int32_t Refver21::GetTPState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::TP, lnValue, age, gender);
}

std::int32_t Refver21::GetLFState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::LF, lnValue, age, gender);
}

std::int32_t Refver21::GetHFState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::HF, lnValue, age, gender);
}

std::int32_t Refver21::GetLFNormState(double value, std::int32_t age, std::int32_t gender)
{
    return band(RefMeasure::LFNorm, value, age, gender);
}

std::int32_t Refver21::GetSNSPNSState(double lnLf, double lnHf, std::int32_t age, std::int32_t gender)
{
    SetReference();
    // The single-measure bands read the female tables for any nonzero gender, but here an unknown
    // gender returns 11. For example, LF band 2 and HF band 4 give 10 × 3 + 5 = 35.
    if (gender != 0 && gender != 1)
        return 11;
    const std::int32_t lf = bandOf(lnLf, judgingRow(RefMeasure::LF, age, gender));
    const std::int32_t hf = bandOf(lnHf, judgingRow(RefMeasure::HF, age, gender));
    return 10 * (lf + 1) + (hf + 1);
}

std::int32_t Refver21::GetHrtVeryLow(std::int32_t age, std::int32_t gender) const
{
    // There is no SetReference here, so the tables are read as the last operation left them. A
    // gender other than 0 or 1 gets the fixed limits 50, 0 and 0, with 115 below age 9 and 105
    // otherwise.
    return toInt32(heartRateLimits(age, gender).t0);
}

std::int32_t Refver21::GetHrtLow(std::int32_t age, std::int32_t gender) const
{
    return toInt32(heartRateLimits(age, gender).t1);
}

std::int32_t Refver21::GetHrtHigh(std::int32_t age, std::int32_t gender) const
{
    const HeartRateLimits t = heartRateLimits(age, gender);
    // The high getters print all four limits before returning one; the low getters print nothing.
    traceHeartRateLimits(t.t0, t.t1, t.t3, t.t4);
    return toInt32(t.t3);
}

std::int32_t Refver21::GetHrtVeryHigh(std::int32_t age, std::int32_t gender) const
{
    const HeartRateLimits t = heartRateLimits(age, gender);
    traceHeartRateLimits(t.t0, t.t1, t.t3, t.t4);
    return toInt32(t.t4);
}

} // namespace tessarin::engine
