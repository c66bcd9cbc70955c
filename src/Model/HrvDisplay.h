#pragma once
// What the HRV result screen and the HRV report page both draw of a result beyond its numbers:
// the heart rate per beat with its spread about the analysis' mean, the age the reference
// tables are read at, and the reference guides of the six vertical bars. One copy, so that
// screen and paper cannot drift apart.
#include "RefRecords.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tessarin {

// The vertical bars: TP, VLF, LF, HF (ln ms^2), normalised LF and normalised HF (percent).
inline constexpr std::size_t kHrvVerticalBarCount = 6;

// The age the reference tables are read at: the person's age limited to 5..124.
std::int32_t referenceAge(std::int64_t age);

// The reference guides (upper, lower) of the six vertical bars, in their order.
std::array<std::pair<double, double>, kHrvVerticalBarCount> referenceGuides(const engine::_REFRANGE& range);

// The heart rate 60000 / RR of each interval and the deviation of those rates about
// `meanRate` (the analysis' own mean, not the mean of the plotted rates):
// sqrt(sum((h - meanRate)^2) / n); 0 without intervals.
struct HeartRateSeries {
    std::vector<double> rates;
    double deviation = 0;
};
HeartRateSeries heartRateSeries(const std::vector<std::int64_t>& intervalsMs, double meanRate);

} // namespace tessarin
