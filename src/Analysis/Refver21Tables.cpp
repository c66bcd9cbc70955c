// Building the reference tables from the centre values, and reading them.
#include "Refver21.h"
#include "Refver21Centres.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessarin::engine {
namespace {

bool isMale(std::int32_t gender)
{
    return gender == 0;
}

// Mean heart rate: bands one and two spreads wide.
RefRow heartRateRow(double c, double sigma)
{
    return {c - 2 * sigma, c - sigma, c, c + sigma, c + 2 * sigma};
}

// The other linear measures: 0.52σ and 1.28σ, the products taken in double precision.
RefRow spreadRow(double c, double sigma)
{
    return {c - 1.28 * sigma, c - 0.52 * sigma, c, c + 0.52 * sigma, c + 1.28 * sigma};
}

// Western tables lift every value by a share of itself: v + f·v (not v·(1 + f), which can
// move a boundary by one ulp).
RefRow raisedBy(RefRow row, double share)
{
    for (double& v : row)
        v = v + share * v;
    return row;
}

using Exponents = std::array<double, 5>;

RefRow exponentialRow(const Exponents& exponents)
{
    RefRow row{};
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = std::exp(exponents[i]);
    return row;
}

// Stress index: e^(L ± 0.4), e^(L ± 0.7). The Western form changes each exponent x to
// x − 0.3x (male) or x − 0.4x (female), not the value.
RefRow psiRow(double L, bool western, bool male)
{
    Exponents x{L - 0.7, L - 0.4, L, L + 0.4, L + 0.7};
    if (western) {
        for (double& e : x)
            e = male ? e - 0.3 * e : e - 0.4 * e;
    }
    return exponentialRow(x);
}

// LF/HF ratio: e^(L ± 0.4), e^(L ± 1); Western exponents x + 0.2x (male), x + 0.5x (female).
RefRow msiRow(double L, bool western, bool male)
{
    Exponents x{L - 1, L - 0.4, L, L + 0.4, L + 1};
    if (western) {
        for (double& e : x)
            e = male ? e + 0.2 * e : e + 0.5 * e;
    }
    return exponentialRow(x);
}

RefRow lfNormRow(double c, bool western, bool male)
{
    if (western)
        return raisedBy({c - 20, c - 10, c, c + 10, c + 20}, male ? 0.05 : 0.1);
    const double low = male ? (c / 3 + c / 3) - 3.7 : c / 3 + c / 3;
    return {c / 3, low, c, c + 10, c + 20};
}

RefRow linearRow(double c, double sigma, bool western, double westernShare)
{
    const RefRow row = spreadRow(c, sigma);
    return western ? raisedBy(row, westernShare) : row;
}

std::int32_t limitedJudgingAge(std::int32_t age)
{
    return std::clamp(age, kRefFirstAge, kRefJudgingLastAge);
}

} // namespace

const RefCentreRow& refCentresOfAge(std::int32_t age)
{
    const std::int32_t limited = std::clamp(age, kRefCentreFirstAge, kRefCentreLastAge);
    return kRefCentres[static_cast<std::size_t>(limited - kRefCentreFirstAge)];
}

// The tables of a population are the same in every object, so each is built once, on first
// use, by the same row rules, and copied from there: an analysis sends SetReference sixteen
// times, and every build costs 2400 exponentials.
const Refver21& Refver21::builtTables(bool western)
{
    const auto build = [](std::int32_t refType) {
        Refver21 built;
        built.m_nRefType = refType;
        for (std::int64_t row = 0; row < kRefRows; ++row)
            built.buildRow(row, static_cast<std::int32_t>(row) + kRefFirstAge);
        return built;
    };
    static const Refver21 asian = build(0);
    static const Refver21 westernTables = build(1);
    return western ? westernTables : asian;
}

void Refver21::SetReference()
{
    const bool western = m_nRefType != 0;
    const std::int8_t population = western ? 1 : 0;
    if (m_tablesPopulation == population)
        return; // only SetReference writes the tables: they hold this population already
    const Refver21& built = builtTables(western);
    m_dMeanHRT_M = built.m_dMeanHRT_M;
    m_dMeanHRT_F = built.m_dMeanHRT_F;
    m_dSDNN_M = built.m_dSDNN_M;
    m_dSDNN_F = built.m_dSDNN_F;
    m_dPSI_M = built.m_dPSI_M;
    m_dPSI_F = built.m_dPSI_F;
    m_dMSI_M = built.m_dMSI_M;
    m_dMSI_F = built.m_dMSI_F;
    m_dTP_M = built.m_dTP_M;
    m_dTP_F = built.m_dTP_F;
    m_dVLF_M = built.m_dVLF_M;
    m_dVLF_F = built.m_dVLF_F;
    m_dLF_M = built.m_dLF_M;
    m_dLF_F = built.m_dLF_F;
    m_dHF_M = built.m_dHF_M;
    m_dHF_F = built.m_dHF_F;
    m_dLFNorm_M = built.m_dLFNorm_M;
    m_dLFNorm_F = built.m_dLFNorm_F;
    m_tablesPopulation = population;
}

void Refver21::buildRow(std::int64_t row, std::int32_t age)
{
    const RefCentreRow& c = refCentresOfAge(age);
    const bool west = m_nRefType != 0;
    const auto r = static_cast<std::size_t>(row);

    // Heart rate has no Western form, nor has female HF.
    m_dMeanHRT_M[r] = heartRateRow(c[kCentreHrtM], 10.3);
    m_dMeanHRT_F[r] = heartRateRow(c[kCentreHrtF], 10.28);
    m_dSDNN_M[r] = linearRow(c[kCentreSdnnM], 15.66, west, 0.15);
    m_dSDNN_F[r] = linearRow(c[kCentreSdnnF], 15.02, west, 0.2);
    m_dPSI_M[r] = psiRow(c[kCentreLnPsiM], west, true);
    m_dPSI_F[r] = psiRow(c[kCentreLnPsiF], west, false);
    m_dMSI_M[r] = msiRow(c[kCentreLnMsiM], west, true);
    m_dMSI_F[r] = msiRow(c[kCentreLnMsiF], west, false);
    m_dTP_M[r] = linearRow(c[kCentreTpM], 0.93, west, 0.05);
    m_dTP_F[r] = linearRow(c[kCentreTpF], 0.91, west, 0.1);
    m_dVLF_M[r] = linearRow(c[kCentreVlfM], 1.04, west, 0.03);
    m_dVLF_F[r] = linearRow(c[kCentreVlfF], 1.01, west, 0.06);
    m_dLF_M[r] = linearRow(c[kCentreLfM], 1.14, west, 0.1);
    m_dLF_F[r] = linearRow(c[kCentreLfF], 1.13, west, 0.2);
    m_dHF_M[r] = linearRow(c[kCentreHfM], 1.16, west, 0.05);
    m_dHF_F[r] = spreadRow(c[kCentreHfF], 1.2);
    m_dLFNorm_M[r] = lfNormRow(c[kCentreLfnM], west, true);
    m_dLFNorm_F[r] = lfNormRow(c[kCentreLfnF], west, false);
}

const RefTable& Refver21::table(RefMeasure measure, std::int32_t gender) const
{
    const bool male = isMale(gender);
    switch (measure) {
    case RefMeasure::MeanHRT: return male ? m_dMeanHRT_M : m_dMeanHRT_F;
    case RefMeasure::SDNN: return male ? m_dSDNN_M : m_dSDNN_F;
    case RefMeasure::PSI: return male ? m_dPSI_M : m_dPSI_F;
    case RefMeasure::MSI: return male ? m_dMSI_M : m_dMSI_F;
    case RefMeasure::TP: return male ? m_dTP_M : m_dTP_F;
    case RefMeasure::VLF: return male ? m_dVLF_M : m_dVLF_F;
    case RefMeasure::LF: return male ? m_dLF_M : m_dLF_F;
    case RefMeasure::HF: return male ? m_dHF_M : m_dHF_F;
    case RefMeasure::LFNorm: break;
    }
    return male ? m_dLFNorm_M : m_dLFNorm_F;
}

const RefRow& Refver21::judgingRow(RefMeasure measure, std::int32_t age, std::int32_t gender) const
{
    const std::int32_t limited = limitedJudgingAge(age);
    return table(measure, gender)[static_cast<std::size_t>(limited - kRefFirstAge)];
}

_REFRANGE Refver21::GetRefRange(std::int32_t age, std::int32_t gender) const
{
    // Rows 75..119 (ages 80..124) are equal, so limiting to the table keeps every valid
    // age's answer and gives an unset or stale birth year the nearest row instead of a
    // read outside the table.
    const auto r = static_cast<std::size_t>(std::clamp(age, kRefFirstAge, kRefLastAge) - kRefFirstAge);
    const RefRow& tp = table(RefMeasure::TP, gender)[r];
    const RefRow& vlf = table(RefMeasure::VLF, gender)[r];
    const RefRow& lf = table(RefMeasure::LF, gender)[r];
    const RefRow& hf = table(RefMeasure::HF, gender)[r];
    const RefRow& lfNorm = table(RefMeasure::LFNorm, gender)[r];
    return {tp[3], tp[1], vlf[3], vlf[1], lf[3], lf[1], hf[3], hf[1], lfNorm[3], lfNorm[1]};
}

void Refver21::GetAverageValue(std::int32_t age, std::int32_t gender)
{
    SetReference();
    if (gender != 0 && gender != 1)
        return;
    const double sdnn = judgingRow(RefMeasure::SDNN, age, gender)[2];
    const double psi = judgingRow(RefMeasure::PSI, age, gender)[2];
    const double msi = judgingRow(RefMeasure::MSI, age, gender)[2];
    const double lfNorm = judgingRow(RefMeasure::LFNorm, age, gender)[2];
    if (gender == 0) {
        m_dRefRange_SDNN_M = sdnn;
        m_dRefRange_PSI_M = psi;
        m_dRefRange_MSI_M = msi;
        m_dRefRange_LFNORM_M = lfNorm;
    } else {
        m_dRefRange_SDNN_F = sdnn;
        m_dRefRange_PSI_F = psi;
        m_dRefRange_MSI_F = msi;
        m_dRefRange_LFNORM_F = lfNorm;
    }
}

Refver21::HeartRateLimits Refver21::heartRateLimits(std::int32_t age, std::int32_t gender) const
{
    const std::int32_t limited = limitedJudgingAge(age);
    if (gender != 0 && gender != 1)
        return {50, 0, 0, limited < 9 ? 115.0 : 105.0};
    const RefRow& row = judgingRow(RefMeasure::MeanHRT, limited, gender);
    return {row[0], row[1], row[3], row[4]};
}

double Refver21::GetRangeValueMeanHRT(std::int32_t age, std::int32_t gender, std::int32_t selector)
{
    SetReference();
    const std::int32_t limited = limitedJudgingAge(age);
    const HeartRateLimits t = heartRateLimits(limited, gender);
    double lowerEnd = 50;
    double upperEnd = 110;
    if (limited <= 20 && m_nChild == 0) {
        const double w = std::max({std::abs(t.t1 - t.t0), std::abs(t.t3 - t.t1), std::abs(t.t4 - t.t3)});
        lowerEnd = std::max(0.0, t.t0 - w);
        upperEnd = t.t4 + w;
    }
    switch (selector) {
    case 0: return lowerEnd;
    case 1: return t.t0;
    case 2: return t.t1;
    case 3: return t.t3;
    case 4: return t.t4;
    case 5: return upperEnd;
    default: return 0;
    }
}

void Refver21::GetStatus(std::int8_t childFlag)
{
    SetReference();
    m_nChild = childFlag;
}

} // namespace tessarin::engine
