#pragma once
// Every engine operation the analysis pipeline sends, in one class. The default forwards
// each one to the real engine: one CPtgDsp for every APG analysis of this engine (each
// analysis starts from its own reset; the object only keeps its work arrays' space), a
// fresh CBsp per HRV analysis and one Refver21 per SetReference. Tests derive from it to
// count attempts, return chosen records or scores, or record the arguments; the pipeline
// never reaches the engine another way.
//
// The engine also holds the pipeline's own work arrays (the interval output and the beat
// array), so that analyses through one engine reuse their memory instead of getting fresh
// pages from the system each time.
#include "BspRecords.h"
#include "PtgRecords.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tessarin {

namespace engine {
class CPtgDsp;
class Refver21;
}

// The pipeline's arrays of one recording. Between analyses the interval output and the beat
// array hold zeros only: an attempt clears the entries it and the engine wrote, which
// HrvAnalysis limits to the entries that hold beats and entry 0.
struct AnalysisWork {
    std::vector<std::int32_t> intervalOutput;
    std::vector<std::int64_t> beats;
};

class AnalysisEngine {
public:
    AnalysisEngine();
    virtual ~AnalysisEngine();
    AnalysisEngine(const AnalysisEngine&) = delete;
    AnalysisEngine& operator=(const AnalysisEngine&) = delete;

    virtual engine::_PTGRESULT APGAnalysis(const double* samples, std::int32_t n, std::int32_t* intervals,
                                           std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                           std::int32_t decimation);
    // The same on the samples as recorded (the pipeline's call): the values the analysis
    // reads are the ones the double form would be given. writtenAt receives the entries of
    // the interval array that the analysis wrote (every other entry keeps its value).
    virtual engine::_PTGRESULT APGAnalysisOfRecording(std::span<const std::int32_t> samples, std::int32_t* intervals,
                                                      std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                                      std::int32_t decimation, std::vector<std::int64_t>& writtenAt);
    virtual std::int32_t FindOrder(std::int64_t n);
    // beatPositions: ascending, the position of every non-zero entry of beats below n.
    // Changes only the entries of `beats` that hold a beat, and entry 0.
    virtual engine::_PARA HrvAnalysis(std::span<std::int64_t> beats, std::span<const std::int64_t> beatPositions,
                                      std::span<double> tachogram, std::span<std::int64_t> histogram,
                                      std::span<double> psd, std::int32_t n, std::int32_t mode);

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

    AnalysisWork& work() { return m_work; }

private:
    // The tables of the last SetReference (Asian ones if a score is asked for first).
    engine::Refver21& reference();

    std::unique_ptr<engine::Refver21> m_reference;
    std::unique_ptr<engine::CPtgDsp> m_apg;
    AnalysisWork m_work;
};

} // namespace tessarin
