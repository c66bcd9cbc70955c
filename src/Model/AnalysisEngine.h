#pragma once
// Every engine operation the analysis pipeline sends, in one class. The default forwards
// each one to the real engine: a fresh CPtgDsp per APG analysis, a fresh CBsp per HRV
// analysis and one Refver21 per SetReference, as the engine objects keep no state worth
// keeping between uses. Tests derive from it to count attempts, return chosen records or
// scores, or record the arguments; the pipeline never reaches the engine another way.
#include "BspRecords.h"
#include "PtgRecords.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tessarin {

namespace engine {
class Refver21;
}

class AnalysisEngine {
public:
    AnalysisEngine();
    virtual ~AnalysisEngine();
    AnalysisEngine(const AnalysisEngine&) = delete;
    AnalysisEngine& operator=(const AnalysisEngine&) = delete;

    virtual engine::_PTGRESULT APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                                           std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                           std::int32_t decimation);
    virtual std::int32_t FindOrder(std::int64_t n);
    virtual engine::_PARA HrvAnalysis(std::span<std::int64_t> beats, std::span<double> tachogram,
                                      std::span<std::int64_t> histogram, std::span<double> psd,
                                      std::int32_t n, std::int32_t mode);

    // A new reference table object for the population (raw RaceType value), with its
    // tables built; the score and band operations below read it.
    virtual void SetReference(std::int32_t refType);

    virtual double GetStressScore(double sdnn, double psi, double ratio, std::int32_t age, std::int32_t gender);
    virtual double GetScorePsi(double value, std::int32_t age, std::int32_t gender);
    virtual double GetScoreRatio(double value, std::int32_t age, std::int32_t gender);
    virtual double GetScoreSDNN(double value, std::int32_t age, std::int32_t gender);
    virtual double GetScoreTP(double lnValue, std::int32_t age, std::int32_t gender);
    virtual double GetScoreLF(double lnValue, std::int32_t age, std::int32_t gender);
    virtual double GetScoreHF(double lnValue, std::int32_t age, std::int32_t gender);
    virtual double GetScoreLFNorm(double value, std::int32_t age, std::int32_t gender);

    virtual std::int32_t GetHrtState(double value, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetSdnnState(double value, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetPsiState(double value, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetRatioState(double value, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetTPState(double lnValue, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetLFState(double lnValue, std::int32_t age, std::int32_t gender);
    virtual std::int32_t GetHFState(double lnValue, std::int32_t age, std::int32_t gender);

    virtual double CalSPScore(double value, std::int64_t age, std::int32_t gender);
    virtual double CalRBVScore(double value, std::int64_t age, std::int32_t gender);

private:
    // The tables of the last SetReference (Asian ones if a score is asked for first).
    engine::Refver21& reference();

    std::unique_ptr<engine::Refver21> m_reference;
};

} // namespace tessarin
