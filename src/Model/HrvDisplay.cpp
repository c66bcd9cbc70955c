/*
 * Prepares what the HRV screen and page draw beside a result's numbers. referenceAge clamps an age
 * to the reference tables' range, referenceGuides turns one reference range into six upper and
 * lower guide pairs, and heartRateSeries turns RR intervals into per-beat rates with their spread
 * about a given mean.
 */
#include "HrvDisplay.h"

#include "Refver21.h"

#include <algorithm>
#include <cmath>

namespace tessarin {

std::int32_t referenceAge(std::int64_t age)
{
    // Ages outside the tables are read at the nearest end; a large 64-bit age is clamped before it
    // is narrowed.
    return std::int32_t(std::clamp<std::int64_t>(age, engine::kRefFirstAge, engine::kRefLastAge));
}

std::array<std::pair<double, double>, kHrvVerticalBarCount> referenceGuides(const engine::_REFRANGE& r)
{
    return {{
        {r.TpUpper, r.TpLower},
        {r.VlfUpper, r.VlfLower},
        {r.LfUpper, r.LfLower},
        {r.HfUpper, r.HfLower},
        {r.LFNormUpper, r.LFNormLower},
        // The normalised HF is 100 minus the normalised LF, so its range is the LF range mirrored.
        {100 - r.LFNormUpper, 100 - r.LFNormLower},
    }};
}

HeartRateSeries heartRateSeries(const std::vector<std::int64_t>& intervalsMs, double meanRate)
{
    HeartRateSeries series;
    series.rates.reserve(intervalsMs.size());
    double squares = 0;
    for (std::int64_t interval : intervalsMs) {
        // Example: an interval of 800 ms gives 60000 / 800 = 75 beats per minute.
        const double rate = 60000.0 / double(interval);
        squares += (rate - meanRate) * (rate - meanRate);
        series.rates.push_back(rate);
    }
    if (!intervalsMs.empty())
        series.deviation = std::sqrt(squares / double(intervalsMs.size()));
    return series;
}

} // namespace tessarin
