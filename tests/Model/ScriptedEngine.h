#pragma once
// A stand-in for the analysis engine: writes chosen beat intervals, returns chosen HRV
// records and scores, and records what the pipeline sent, so that the pipeline's own rules
// (attempts, interval filter, clamp, logarithms, gender and age) can be seen directly.
#include "AnalysisEngine.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::testing {

class ScriptedEngine : public AnalysisEngine {
public:
    struct ApgCall {
        std::int32_t n, type, attempt, gender, decimation;
    };
    struct HrvCall {
        std::vector<std::int64_t> beats;
        std::size_t tachogram, histogram, psd;
        std::int32_t n, mode;
    };
    // One operation of the reference tables or the APG scores, with its arguments.
    struct ScoreCall {
        std::string operation;
        double value;
        std::int64_t age;
        std::int32_t gender;
    };

    // Per attempt (the last entry repeats): intervals written at sample positions, and the
    // HRV record returned.
    std::vector<std::vector<std::pair<std::size_t, std::int32_t>>> intervalsByAttempt{{}};
    std::vector<engine::_PARA> hrvByAttempt{engine::_PARA{}};
    engine::_PTGRESULT apgRecord{};
    // Scores and bands returned by operation name; the others give 50 and band 2.
    std::map<std::string, double> scores;

    std::vector<ApgCall> apgCalls;
    std::vector<HrvCall> hrvCalls;
    std::vector<std::int32_t> references;
    std::vector<ScoreCall> scoreCalls;
    std::array<double, 3> stressInputs{};   // sdnn, psi and ratio of the last GetStressScore
    std::vector<std::string> events;        // every operation sent, by name, in order

    const ScoreCall* call(const std::string& operation) const
    {
        for (const auto& c : scoreCalls)
            if (c.operation == operation)
                return &c;
        return nullptr;
    }

    engine::_PTGRESULT APGAnalysisOfRecording(std::span<const std::int32_t> samples, std::int32_t* intervals,
                                              std::int32_t type, std::int32_t attempt, std::int32_t gender,
                                              std::int32_t decimation, std::vector<std::int64_t>& writtenAt) override
    {
        events.push_back("APGAnalysis");
        apgCalls.push_back({std::int32_t(samples.size()), type, attempt, gender, decimation});
        writtenAt.clear();
        for (const auto& [at, value] : scripted(intervalsByAttempt)) {
            intervals[at] = value;
            writtenAt.push_back(std::int64_t(at));
        }
        return apgRecord;
    }

    engine::_PARA HrvAnalysis(std::span<std::int64_t> beats, std::span<const std::int64_t>, std::span<double> tachogram,
                              std::span<std::int64_t> histogram, std::span<double> psd, std::int32_t n,
                              std::int32_t mode) override
    {
        events.push_back("HrvAnalysis");
        hrvCalls.push_back({{beats.begin(), beats.end()}, tachogram.size(), histogram.size(), psd.size(), n, mode});
        return scripted(hrvByAttempt);
    }

    std::int32_t FindOrder(std::int64_t n) override
    {
        events.push_back("FindOrder");
        return AnalysisEngine::FindOrder(n);
    }

    void SetReference(std::int32_t refType) override
    {
        events.push_back("SetReference");
        references.push_back(refType);
    }

    double GetStressScore(double sdnn, double psi, double ratio, std::int32_t age, std::int32_t gender) override
    {
        stressInputs = {sdnn, psi, ratio};
        return score("GetStressScore", sdnn, age, gender);
    }
    double GetScorePsi(double v, std::int32_t a, std::int32_t g) override { return score("GetScorePsi", v, a, g); }
    double GetScoreRatio(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreRatio", v, a, g); }
    double GetScoreSDNN(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreSDNN", v, a, g); }
    double GetScoreTP(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreTP", v, a, g); }
    double GetScoreLF(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreLF", v, a, g); }
    double GetScoreHF(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreHF", v, a, g); }
    double GetScoreLFNorm(double v, std::int32_t a, std::int32_t g) override { return score("GetScoreLFNorm", v, a, g); }
    std::int32_t GetHrtState(double v, std::int32_t a, std::int32_t g) override { return band("GetHrtState", v, a, g); }
    std::int32_t GetSdnnState(double v, std::int32_t a, std::int32_t g) override { return band("GetSdnnState", v, a, g); }
    std::int32_t GetPsiState(double v, std::int32_t a, std::int32_t g) override { return band("GetPsiState", v, a, g); }
    std::int32_t GetRatioState(double v, std::int32_t a, std::int32_t g) override { return band("GetRatioState", v, a, g); }
    std::int32_t GetTPState(double v, std::int32_t a, std::int32_t g) override { return band("GetTPState", v, a, g); }
    std::int32_t GetLFState(double v, std::int32_t a, std::int32_t g) override { return band("GetLFState", v, a, g); }
    std::int32_t GetHFState(double v, std::int32_t a, std::int32_t g) override { return band("GetHFState", v, a, g); }
    double CalSPScore(double v, std::int64_t a, std::int32_t g) override { return score("CalSPScore", v, a, g); }
    double CalRBVScore(double v, std::int64_t a, std::int32_t g) override { return score("CalRBVScore", v, a, g); }

private:
    template <typename T>
    const T& scripted(const std::vector<T>& byAttempt) const
    {
        const std::size_t attempt = apgCalls.empty() ? 0 : apgCalls.size() - 1;
        return byAttempt[std::min(attempt, byAttempt.size() - 1)];
    }

    double score(const std::string& operation, double value, std::int64_t age, std::int32_t gender)
    {
        events.push_back(operation);
        scoreCalls.push_back({operation, value, age, gender});
        const auto found = scores.find(operation);
        return found == scores.end() ? 50.0 : found->second;
    }

    std::int32_t band(const std::string& operation, double value, std::int64_t age, std::int32_t gender)
    {
        events.push_back(operation);
        scoreCalls.push_back({operation, value, age, gender});
        const auto found = scores.find(operation);
        return found == scores.end() ? 2 : static_cast<std::int32_t>(found->second);
    }
};

} // namespace tessarin::testing
