/*
 * Reads a recording's JSON side file by text search, without a JSON parser, and scores detected
 * beats against it. compareBeats first finds the constant delay that lines up the most detected
 * beats. It then counts matches and compares the intervals between consecutive matched pairs.
 * nearestWithin's binary search needs ascending reference times.
 */
#include "ReferenceBeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace tessarin::testing {
namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The position just after `"key":` at or after `from`, or npos.
std::size_t afterKey(const std::string& text, const std::string& key, std::size_t from)
{
    const std::size_t at = text.find('"' + key + '"', from);
    if (at == std::string::npos)
        return at;
    const std::size_t colon = text.find(':', at);
    return colon == std::string::npos ? colon : colon + 1;
}

std::vector<double> numberArray(const std::string& text, std::size_t from)
{
    std::vector<double> values;
    const std::size_t open = text.find('[', from);
    // The array runs from the first '[' at or after `from` to the next ']'. Without both brackets
    // the result is empty.
    const std::size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return values;
    const char* cursor = text.c_str() + open + 1;
    const char* end = text.c_str() + close;
    while (cursor < end) {
        char* next = nullptr;
        const double value = std::strtod(cursor, &next);
        // strtod steps over any character it cannot start a number at, such as a comma or a space,
        // one at a time: [12.5, 800] gives 12.5 and 800.
        if (next == cursor) {
            ++cursor;
            continue;
        }
        values.push_back(value);
        cursor = next;
    }
    return values;
}

// The integer keys of the object that starts at or after `from`.
std::set<std::size_t> integerKeys(const std::string& text, std::size_t from)
{
    std::set<std::size_t> keys;
    const std::size_t open = text.find('{', from);
    if (open == std::string::npos)
        return keys;
    // A string at depth 1 counts as a key only when it follows the opening brace or a depth-1
    // comma and is all digits: {"3": "x", "17": {"a": 1}} gives 3 and 17.
    int depth = 0;
    bool inString = false;
    std::string current;
    bool expectKey = true;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
                if (depth == 1 && expectKey && !current.empty()
                    && std::all_of(current.begin(), current.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    keys.insert(std::stoul(current));
                // Until the next depth-1 comma any string is a value, so a value such as "5" is
                // never taken for a key.
                expectKey = false;
            } else {
                current += ch;
            }
            continue;
        }
        if (ch == '"') {
            inString = true;
            current.clear();
        } else if (ch == '{') {
            ++depth;
        } else if (ch == '}') {
            if (--depth == 0)
                break;
        } else if (ch == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

} // namespace

ReferenceBeats readReferenceBeats(const std::filesystem::path& jsonPath)
{
    ReferenceBeats reference;
    const std::string text = readText(jsonPath);
    if (text.empty()) {
        ADD_FAILURE() << "the recording's side file " << jsonPath << " is missing or empty";
        return reference;
    }
    const std::size_t block = afterKey(text, "reference", 0);
    if (block == std::string::npos)
        return reference;
    const std::size_t valueStart = text.find_first_not_of(" \t\r\n", block);
    if (valueStart == std::string::npos || text[valueStart] != '{')
        return reference; // null: no reference for this recording
    const std::size_t times = afterKey(text, "beat_times_ms", valueStart);
    if (times == std::string::npos)
        return reference;
    reference.beatTimesMs = numberArray(text, times);
    const std::size_t excluded = afterKey(text, "rr_excluded", valueStart);
    const std::size_t blockEnd = afterKey(text, "peer_heartpy", valueStart);
    // rr_excluded is read only when it comes before "peer_heartpy". Without that key blockEnd is
    // npos, and any rr_excluded found is accepted.
    if (excluded != std::string::npos && excluded < blockEnd)
        reference.excludedIntervals = integerKeys(text, excluded);
    reference.present = !reference.beatTimesMs.empty();
    return reference;
}

namespace {

// Index of the reference beat nearest to t within the tolerance, or -1.
long nearestWithin(std::span<const double> reference, double t, double tolerance)
{
    // In a sorted list only the last time below t and the first time at or above it can be
    // nearest. When it is begin, both candidates are the first element.
    const auto it = std::lower_bound(reference.begin(), reference.end(), t);
    long best = -1;
    double bestDistance = tolerance;
    for (auto candidate : {it - (it != reference.begin() ? 1 : 0), it}) {
        if (candidate == reference.end())
            continue;
        const double distance = std::abs(*candidate - t);
        // A distance exactly equal to the tolerance still matches, and on a tie the later
        // reference beat wins.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = long(candidate - reference.begin());
        }
    }
    return best;
}

} // namespace

BeatAgreement compareBeats(std::span<const double> detectedMs, const ReferenceBeats& reference,
                           double toleranceMs)
{
    BeatAgreement result;
    result.detectedBeats = detectedMs.size();
    if (detectedMs.empty() || reference.beatTimesMs.empty())
        return result;
    const std::span<const double> ref = reference.beatTimesMs;
    double bestDelay = 0;
    std::size_t bestMatches = 0;
    // The search tries 241 delays in 5 ms steps. Only a strictly larger count replaces the best,
    // so the smallest delay wins a tie, and the delay stays 0 when nothing matches.
    for (double delay = 0; delay <= 1200; delay += 5) {
        std::size_t matches = 0;
        for (double t : detectedMs)
            matches += nearestWithin(ref, t - delay, toleranceMs) >= 0;
        if (matches > bestMatches) {
            bestMatches = matches;
            bestDelay = delay;
        }
    }
    result.delayMs = bestDelay;
    std::vector<long> matchOf(detectedMs.size());
    for (std::size_t k = 0; k < detectedMs.size(); ++k) {
        matchOf[k] = nearestWithin(ref, detectedMs[k] - bestDelay, toleranceMs);
        result.matched += matchOf[k] >= 0;
    }
    // The first and last detected times, shifted by the delay and widened by the tolerance on both
    // sides, bound the reference beats that are counted.
    const double first = detectedMs.front() - bestDelay - toleranceMs;
    const double last = detectedMs.back() - bestDelay + toleranceMs;
    result.referenceBeats = std::size_t(std::count_if(ref.begin(), ref.end(), [&](double t) { return t >= first && t <= last; }));

    double sum = 0;
    for (std::size_t k = 1; k < detectedMs.size(); ++k) {
        const long j = matchOf[k - 1];
        // Example: detected 1000 and 1810 with delay 300 match reference beats 700 and 1500, so
        // the error is |810 - 800| = 10 ms. Pairs whose matches are not consecutive, or whose
        // interval j is excluded, are skipped.
        if (j < 0 || matchOf[k] != j + 1 || reference.excludedIntervals.count(std::size_t(j)))
            continue;
        const double error = std::abs((detectedMs[k] - detectedMs[k - 1]) - (ref[j + 1] - ref[j]));
        sum += error;
        result.maxAbsIntervalErrorMs = std::max(result.maxAbsIntervalErrorMs, error);
        ++result.intervalsCompared;
    }
    result.meanAbsIntervalErrorMs = result.intervalsCompared ? sum / double(result.intervalsCompared) : 0.0;
    return result;
}

} // namespace tessarin::testing
