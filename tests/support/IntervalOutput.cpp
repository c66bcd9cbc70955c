/*
 * Turns the interval array into its nonzero entries, each paired with its index, in rising index
 * order.
 */
#include "IntervalOutput.h"

namespace tessarin::testing {

std::vector<WrittenInterval> writtenIntervals(std::span<const std::int32_t> output)
{
    std::vector<WrittenInterval> written;
    // A zero entry means no beat starts at that index, so it is skipped.
    for (std::size_t i = 0; i < output.size(); ++i)
        if (output[i] != 0)
            written.push_back({std::int64_t(i), output[i]});
    return written;
}

} // namespace tessarin::testing
