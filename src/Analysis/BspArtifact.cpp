// Artifact correction of the beat intervals and compaction of the beat array.
#include "Bsp.h"
#include "BspBeatScan.h"
#include "EngineNumbers.h"

#include <algorithm>
#include <cmath>

namespace tessarin::engine {

namespace {

std::vector<std::int64_t> nonZeroEntries(std::span<const std::int64_t> values, std::int64_t n)
{
    std::vector<std::int64_t> x;
    forEachBeat(values, n, [&](std::int64_t, std::int64_t value) { x.push_back(value); });
    return x;
}

// Clamps n into 0..size, so a negative count reads nothing and an oversized one stops at the
// array's end.
std::int64_t boundedCount(std::span<const std::int64_t> values, std::int64_t n)
{
    return std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(values.size()));
}

// Mean of the intervals after a 2-SD screen: an outlier is replaced by the last value that
// passed, or by the truncated plain mean while none has passed yet.
double screenedMean(const std::vector<std::int64_t>& x)
{
    // Both callers return before this when there are no beats, since c = 0 would divide by zero
    // here.
    const auto c = static_cast<double>(x.size());
    double sum = 0.0;
    for (const auto v : x)
        sum += static_cast<double>(v);
    const double mean = sum / c;
    double squares = 0.0;
    for (const auto v : x)
        squares += (static_cast<double>(v) - mean) * (static_cast<double>(v) - mean);
    // This is the population SD, divided by the count. For nine 800s and one 2000, the mean is
    // 920, the SD 360 and the upper bound 1640, so the 2000 counts as 800 and the screened mean is
    // 800.
    const double sd = std::sqrt(squares / c);
    const double upper = mean + 2.0 * sd;
    const double lower = mean - 2.0 * sd;

    double lastPassed = static_cast<double>(toInt32(mean));
    double screenedSum = 0.0;
    for (const auto v : x) {
        const auto value = static_cast<double>(v);
        // Written as a negated comparison so that a value lying exactly on a bound passes.
        if (!(value > upper || value < lower))
            lastPassed = value;
        screenedSum += lastPassed;
    }
    return screenedSum / c;
}

} // namespace

// Each interval is judged against the corrected interval two beats back, so that a single
// long or short beat cannot drag its own reference with it.
std::int32_t CBsp::correctArtifacts(std::vector<std::int64_t>& x)
{
    m_dIntMean = screenedMean(x);
    double ref = m_dIntMean;
    double prev = m_dIntMean;
    std::int32_t corrected = 0;
    for (auto& v : x) {
        const auto value = static_cast<double>(v);
        // With ref and prev both 800, a value of 1100 exceeds 1040 and becomes (800 + 800) / 2 =
        // 800; a value of 500 falls under 560 and is replaced the same way.
        if (value > 1.3 * ref || value < 0.7 * ref) {
            v = toInt32((ref + prev) * 0.5);
            ++corrected;
        }
        ref = prev;
        // prev takes the corrected value, so a replaced beat, not the raw one, becomes a later
        // reference.
        prev = static_cast<double>(v);
    }
    return corrected;
}

std::int32_t CBsp::RemoveArtifact(std::span<std::int64_t> beats, std::int64_t n)
{
    BeatEntries entries;
    return removeArtifact(beats, n, entries);
}

std::int32_t CBsp::removeArtifact(std::span<std::int64_t> beats, std::int64_t n, BeatEntries& entries,
                                  const std::span<const std::int64_t>* knownPositions)
{
    n = boundedCount(beats, n);
    // The bounded n is recorded so that detrendedTachogram can tell whether these entries cover
    // the range it samples.
    entries.n = n;
    entries.at.clear();
    entries.value.clear();
    const auto add = [&](std::int64_t i, std::int64_t value) {
        entries.at.push_back(i);
        entries.value.push_back(value);
    };
    if (knownPositions) {
        // Known positions are taken as given, and only those outside 0..n − 1 are dropped.
        for (const std::int64_t i : *knownPositions)
            if (i >= 0 && i < n)
                add(i, beats[std::size_t(i)]);
    } else {
        forEachBeat(beats, n, add);
    }
    // With no beats, m_nResize keeps its earlier value, which analyse then reads back.
    if (entries.value.empty())
        return 0;
    const std::int32_t corrected = correctArtifacts(entries.value);
    // Writing back in place leaves the array holding the corrected intervals at the original beat
    // positions.
    for (std::size_t k = 0; k < entries.at.size(); ++k)
        beats[std::size_t(entries.at[k])] = entries.value[k];
    m_nResize = static_cast<std::int32_t>(n);
    return corrected;
}

std::int32_t CBsp::RemoveArtifact_old(std::span<const std::int64_t> values,
                                      std::span<std::int64_t> corrected, std::int64_t n)
{
    n = std::min(boundedCount(values, n), static_cast<std::int64_t>(corrected.size()));
    auto x = nonZeroEntries(values, n);
    if (x.empty())
        return 0;
    const std::int32_t count = correctArtifacts(x);
    auto next = x.begin();
    // This walk visits the same entries that nonZeroEntries did, so next never runs past x.
    // Positions of corrected without a source beat keep their old values.
    forEachBeat(values, n, [&](std::int64_t i, std::int64_t) { corrected[i] = *next++; });
    m_nResize = static_cast<std::int32_t>(n);
    return count;
}

std::int64_t CBsp::CountBeat(std::span<const std::int64_t> values, std::int64_t n)
{
    std::int64_t count = 0;
    forEachBeat(values, boundedCount(values, n), [&](std::int64_t, std::int64_t) { ++count; });
    return count;
}

void CBsp::SaveRealBeat(std::span<const std::int64_t> source, std::span<std::int64_t> destination,
                        std::int64_t n)
{
    n = boundedCount(source, n);
    auto out = destination.begin();
    forEachBeat(source, n, [&](std::int64_t, std::int64_t value) {
        // Writing stops once the destination is full, so a short destination drops the later
        // beats.
        if (out != destination.end())
            *out++ = value;
    });
}

} // namespace tessarin::engine
