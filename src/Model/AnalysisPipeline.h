#pragma once
// The one place where the analysis engine is driven: a recorded pulse wave in, a scored
// PPGResult out. The APG analysis finds the beats and their a..e waves; its beat intervals
// of 214..3000 ms feed the HRV analysis; the HRV values are scored and banded against the
// reference tables of the person's age, gender and population, the wave ratios against the
// APG score tables. When the HRV powers all come out exactly 0 (the beat detection found
// nothing usable), both analyses run once more, with the attempt number telling the APG
// analysis to try harder, and the second attempt's values are kept whatever they are.
//
// Console lines: "cnta = <attempts before this one>" at the start of each attempt and
// "free memory" at its end, between the engine's own lines.
#include "PPGResult.h"
#include "SettingEnums.h"

#include <cstdint>
#include <span>

namespace tessarin {

class AnalysisEngine;
class UserInfo;

// What the engine is told about the person and the setting.
struct AnalysisSubject {
    std::int64_t age = 0;          // calendar years
    std::int32_t gender = 0;       // 0 male, 1 female
    std::int32_t population = 0;   // raw RaceType value
};

// The person's age (this calendar year minus the birth year) and gender: 0 for Male and 1
// for every other stored value, since the engine's tables know only these two.
AnalysisSubject analysisSubject(const UserInfo& person, RaceType population);

// Every field of the result set, from the engine's records; only the seven 0..100 scores
// are limited (RatioScore is a two-sided balance score and passes as it is).
PPGResult analyzeRecording(std::span<const std::int32_t> samples, const AnalysisSubject& subject,
                           AnalysisEngine& engine);

// A score limited to 2..98; a value that is not a number passes unchanged.
double clampedScore(double score);

// A beat interval the HRV analysis may see: 214..3000 ms (280 down to 20 beats a minute).
bool isPlausibleBeatInterval(std::int64_t intervalMs);

} // namespace tessarin
