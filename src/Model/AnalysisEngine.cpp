/*
 * Forwards each engine operation to engine objects that it creates on first use or on each call.
 * Both APG analysis forms share one CPtgDsp, made on the first call and then kept. Each HRV
 * analysis builds its own CBsp on the stack. The reference table object is replaced on every
 * SetReference; when a score or band is asked for before any SetReference, it is built with
 * refType 0. FindOrder, CalSPScore and CalRBVScore go to engine calls that need no object held
 * here.
 */
#include "AnalysisEngine.h"

#include "ApgScores.h"
#include "Bsp.h"
#include "PtgDsp.h"
#include "Refver21.h"

namespace tessarin {

AnalysisEngine::AnalysisEngine() = default;
AnalysisEngine::~AnalysisEngine() = default;

engine::_PTGRESULT AnalysisEngine::APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                                               std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                               std::int32_t decimation)
{
    // Heap: the object carries its beat tables and working arrays.
    if (!m_apg)
        m_apg = std::make_unique<engine::CPtgDsp>();
    // The analysis fills the caller's interval array through the pointer; its summary comes back
    // as the return value.
    return m_apg->APGAnalysis(samples, n, intervals, type, attempt, gender, decimation);
}

// This form shares the same CPtgDsp as APGAnalysis, so a call of either form reuses the object
// made by the other.
engine::_PTGRESULT AnalysisEngine::APGAnalysisOfRecording(std::span<const std::int32_t> samples,
                                                          std::int32_t* intervals, std::int32_t type,
                                                          std::int32_t attempt, std::int32_t gender,
                                                          std::int32_t decimation, std::vector<std::int64_t>& writtenAt)
{
    if (!m_apg)
        m_apg = std::make_unique<engine::CPtgDsp>();
    // The recorded 32-bit samples go to the engine as they are; no converted double copy of the
    // recording is built here.
    const auto result = m_apg->APGAnalysis(samples.data(), static_cast<std::int32_t>(samples.size()), intervals, type,
                                           attempt, gender, decimation);
    // Read after the analysis, so it holds this run's positions; it replaces whatever writtenAt
    // held before. The pipeline uses it to read and clear only those entries.
    writtenAt = m_apg->m_intervalPositions;
    return result;
}

std::int32_t AnalysisEngine::FindOrder(std::int64_t n)
{
    // FindOrder is called on the class itself, so no CBsp object is made for it.
    return engine::CBsp::FindOrder(n);
}

engine::_PARA AnalysisEngine::HrvAnalysis(std::span<std::int64_t> beats, std::span<const std::int64_t> beatPositions,
                                          std::span<double> tachogram, std::span<std::int64_t> histogram,
                                          std::span<double> psd, std::int32_t n, std::int32_t mode)
{
    // A new CBsp for each call, so no state carries from one HRV analysis to the next through this
    // object.
    engine::CBsp hrv;
    return hrv.HrvAnalysis(beats, beatPositions, tachogram, histogram, psd, n, mode);
}

void AnalysisEngine::SetReference(std::int32_t refType)
{
    // Each call discards the previous tables and builds new ones. The type must be set before
    // SetReference, which builds the tables for that type.
    m_reference = std::make_unique<engine::Refver21>();
    m_reference->setM_nRefType(refType);
    m_reference->SetReference();
}

engine::Refver21& AnalysisEngine::reference()
{
    // A score or band asked for before any SetReference gets tables built for refType 0.
    if (!m_reference)
        SetReference(0);
    return *m_reference;
}

double AnalysisEngine::GetStressScore(double sdnn, double psi, double ratio, std::int32_t age, std::int32_t gender)
{
    // This and every score and band operation below read the current reference tables; the
    // pipeline calls SetReference with the subject's population before it asks for any of them.
    return reference().GetStressScore(sdnn, psi, ratio, age, gender);
}

double AnalysisEngine::GetScorePsi(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetScorePsi(value, age, gender);
}

double AnalysisEngine::GetScoreRatio(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreRatio(value, age, gender);
}

double AnalysisEngine::GetScoreSDNN(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreSDNN(value, age, gender);
}

double AnalysisEngine::GetScoreTP(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreTP(lnValue, age, gender);
}

double AnalysisEngine::GetScoreLF(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreLF(lnValue, age, gender);
}

double AnalysisEngine::GetScoreHF(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreHF(lnValue, age, gender);
}

double AnalysisEngine::GetScoreLFNorm(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetScoreLFNorm(value, age, gender);
}

std::int32_t AnalysisEngine::GetHrtState(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetHrtState(value, age, gender);
}

std::int32_t AnalysisEngine::GetSdnnState(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetSdnnState(value, age, gender);
}

std::int32_t AnalysisEngine::GetPsiState(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetPsiState(value, age, gender);
}

std::int32_t AnalysisEngine::GetRatioState(double value, std::int32_t age, std::int32_t gender)
{
    return reference().GetRatioState(value, age, gender);
}

std::int32_t AnalysisEngine::GetTPState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetTPState(lnValue, age, gender);
}

std::int32_t AnalysisEngine::GetLFState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetLFState(lnValue, age, gender);
}

std::int32_t AnalysisEngine::GetHFState(double lnValue, std::int32_t age, std::int32_t gender)
{
    return reference().GetHFState(lnValue, age, gender);
}

double AnalysisEngine::CalSPScore(double value, std::int64_t age, std::int32_t gender)
{
    // The SP and RBV scores come from free engine functions. They take the age as 64 bits and do
    // not read the reference tables, so SetReference does not affect them.
    return engine::CalSPScore(value, age, gender);
}

double AnalysisEngine::CalRBVScore(double value, std::int64_t age, std::int32_t gender)
{
    return engine::CalRBVScore(value, age, gender);
}

} // namespace tessarin
