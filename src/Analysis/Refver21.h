#pragma once
// Reference tables of the HRV measures and the judging against them: for nine measures,
// two genders and every age 5..124, five thresholds t0..t4 that split a measure into the
// bands very low, low, normal, high and very high (t2 is the centre). The tables are
// rebuilt from per-age centre values for the Asian (m_nRefType 0) or the Western
// population (any other value) by SetReference, which every band and score operation
// sends again first, so a change of the population counts from the next operation.
//
// Gender 0 reads the male tables and every other value the female ones, in every
// operation; ages are limited to 5..80 by the judging operations and to 5..124 by
// GetRefRange, so no age reads outside a table.
#include "RefRecords.h"

#include <array>
#include <cstdint>

namespace tessarin::engine {

enum class RefMeasure : std::int32_t { MeanHRT, SDNN, PSI, MSI, TP, VLF, LF, HF, LFNorm };

inline constexpr std::int32_t kRefFirstAge = 5;
inline constexpr std::int32_t kRefLastAge = 124;
inline constexpr std::int64_t kRefRows = kRefLastAge - kRefFirstAge + 1;
// The judging operations read ages above this as this age (the tables share the row).
inline constexpr std::int32_t kRefJudgingLastAge = 80;

using RefRow = std::array<double, 5>; // t0, t1, t2 (centre), t3, t4
using RefTable = std::array<RefRow, kRefRows>;

class Refver21 {
public:
    // --- Tables and reference range ---
    void SetReference();
    // Upper (t3) and lower (t1) bounds of TP, VLF, LF, HF and LFNorm; reads the tables as
    // they are (the caller sends SetReference first). The age is limited to 5..124.
    _REFRANGE GetRefRange(std::int32_t age, std::int32_t gender) const;
    // Copies the age's SDNN, PSI, MSI and LFNorm centres into the stress-score reference
    // values of gender 0 or 1; any other gender changes nothing.
    void GetAverageValue(std::int32_t age, std::int32_t gender);
    // Selector 0 lower end, 1 t0, 2 t1, 3 t3, 4 t4, 5 upper end of the heart-rate row.
    double GetRangeValueMeanHRT(std::int32_t age, std::int32_t gender, std::int32_t selector);
    void GetStatus(std::int8_t childFlag);
    void deinit() {}

    // A table as the last SetReference left it: male for gender 0, female otherwise.
    const RefTable& table(RefMeasure measure, std::int32_t gender) const;

    // --- Bands 0..4 ---
    std::int32_t GetHrtState(double value, std::int32_t age, std::int32_t gender);
    std::int32_t GetSdnnState(double value, std::int32_t age, std::int32_t gender);
    std::int32_t GetPsiState(double value, std::int32_t age, std::int32_t gender);
    std::int32_t GetRatioState(double value, std::int32_t age, std::int32_t gender);
    std::int32_t GetTPState(double lnValue, std::int32_t age, std::int32_t gender);
    std::int32_t GetLFState(double lnValue, std::int32_t age, std::int32_t gender);
    std::int32_t GetHFState(double lnValue, std::int32_t age, std::int32_t gender);
    std::int32_t GetLFNormState(double value, std::int32_t age, std::int32_t gender);
    // 10 × (LF band + 1) + (HF band + 1): 11..55; 11 for a gender other than 0 or 1.
    std::int32_t GetSNSPNSState(double lnLf, double lnHf, std::int32_t age, std::int32_t gender);

    // Heart-rate thresholds t0, t1, t3, t4 truncated toward zero; they read the tables as
    // they are, without SetReference.
    std::int32_t GetHrtVeryLow(std::int32_t age, std::int32_t gender) const;
    std::int32_t GetHrtLow(std::int32_t age, std::int32_t gender) const;
    std::int32_t GetHrtHigh(std::int32_t age, std::int32_t gender) const;
    std::int32_t GetHrtVeryHigh(std::int32_t age, std::int32_t gender) const;

    // --- Scores 0..100 ---
    double GetScoreMeanHRT(double value, std::int32_t age, std::int32_t gender);
    double GetScoreSDNN(double value, std::int32_t age, std::int32_t gender);
    double GetScorePsi(double value, std::int32_t age, std::int32_t gender);
    double GetScoreRatio(double value, std::int32_t age, std::int32_t gender);
    double GetScoreTP(double lnValue, std::int32_t age, std::int32_t gender);
    double GetScoreLF(double lnValue, std::int32_t age, std::int32_t gender);
    double GetScoreHF(double lnValue, std::int32_t age, std::int32_t gender);
    // Two-sided balance score: 0..150 at or below the centre, 200 + 0..150 above it.
    double GetScoreLFNorm(double value, std::int32_t age, std::int32_t gender);
    // 20..95 from SDNN, stress index and LF/HF ratio against the reference values.
    double GetStressScore(double sdnn, double psi, double ratio, std::int32_t age, std::int32_t gender);
    double GetTotalScore(double a, double b, double c);

    // --- Accessors ---
    std::int32_t getM_nRefType() const { return m_nRefType; }
    void setM_nRefType(std::int32_t refType) { m_nRefType = refType; }
    std::int8_t getM_nChild() const { return m_nChild; }
    void setM_nChild(std::int8_t child) { m_nChild = child; }

    double getM_dRefRange_SDNN_M() const { return m_dRefRange_SDNN_M; }
    double getM_dRefRange_PSI_M() const { return m_dRefRange_PSI_M; }
    double getM_dRefRange_MSI_M() const { return m_dRefRange_MSI_M; }
    double getM_dRefRange_SDNN_F() const { return m_dRefRange_SDNN_F; }
    double getM_dRefRange_PSI_F() const { return m_dRefRange_PSI_F; }
    double getM_dRefRange_MSI_F() const { return m_dRefRange_MSI_F; }
    double getM_dRefRange_LFNORM_M() const { return m_dRefRange_LFNORM_M; }
    double getM_dRefRange_LFNORM_F() const { return m_dRefRange_LFNORM_F; }
    void setM_dRefRange_SDNN_M(double v) { m_dRefRange_SDNN_M = v; }
    void setM_dRefRange_PSI_M(double v) { m_dRefRange_PSI_M = v; }
    void setM_dRefRange_MSI_M(double v) { m_dRefRange_MSI_M = v; }
    void setM_dRefRange_SDNN_F(double v) { m_dRefRange_SDNN_F = v; }
    void setM_dRefRange_PSI_F(double v) { m_dRefRange_PSI_F = v; }
    void setM_dRefRange_MSI_F(double v) { m_dRefRange_MSI_F = v; }
    void setM_dRefRange_LFNORM_M(double v) { m_dRefRange_LFNORM_M = v; }
    void setM_dRefRange_LFNORM_F(double v) { m_dRefRange_LFNORM_F = v; }

private:
    enum class Rounding { Whole, OneDecimal };
    struct HeartRateLimits { double t0, t1, t3, t4; };

    // The row that judges an age (limited to 5..80) of a gender.
    const RefRow& judgingRow(RefMeasure measure, std::int32_t age, std::int32_t gender) const;
    std::int32_t band(RefMeasure measure, double value, std::int32_t age, std::int32_t gender);
    double score(RefMeasure measure, double value, std::int32_t age, std::int32_t gender,
                 Rounding coarse, bool widthCoversT0);
    bool roundsCoarse(std::int32_t limitedAge) const;
    HeartRateLimits heartRateLimits(std::int32_t age, std::int32_t gender) const;
    void buildRow(std::int64_t row, std::int32_t age);
    static const Refver21& builtTables(bool western);

    RefTable m_dMeanHRT_M{}, m_dMeanHRT_F{};
    RefTable m_dSDNN_M{}, m_dSDNN_F{};
    RefTable m_dPSI_M{}, m_dPSI_F{};
    RefTable m_dMSI_M{}, m_dMSI_F{};
    RefTable m_dTP_M{}, m_dTP_F{};
    RefTable m_dVLF_M{}, m_dVLF_F{};
    RefTable m_dLF_M{}, m_dLF_F{};
    RefTable m_dHF_M{}, m_dHF_F{};
    RefTable m_dLFNorm_M{}, m_dLFNorm_F{};
    std::int8_t m_nChild = 0;
    std::int32_t m_nRefType = 0;
    double m_dRefRange_SDNN_M = 0;
    double m_dRefRange_PSI_M = 0;
    double m_dRefRange_MSI_M = 0;
    double m_dRefRange_SDNN_F = 0;
    double m_dRefRange_PSI_F = 0;
    double m_dRefRange_MSI_F = 0;
    double m_dRefRange_LFNORM_M = 0;
    double m_dRefRange_LFNORM_F = 0;
    // The population the tables were last filled for: 0 Asian, 1 Western, -1 none yet.
    std::int8_t m_tablesPopulation = -1;
};

} // namespace tessarin::engine
