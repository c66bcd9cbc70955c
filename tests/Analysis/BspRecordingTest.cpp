// End-to-end sanity of the HRV values on the reference beats of the real recordings.
#include "BeatArrayGenerator.h"
#include "Bsp.h"
#include "Console.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using tessarin::engine::_PARA;
using tessarin::engine::CBsp;

namespace {

// If the file cannot be opened, streaming its empty buffer leaves the string empty, which the
// ASSERT after the call catches.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Just enough JSON for the recordings' description files: the number array or the number
// that follows a key, searched from a position.
std::size_t keyPosition(const std::string& json, const std::string& key, std::size_t from = 0)
{
    return json.find("\"" + key + "\"", from);
}

// Takes the first '[' after the key and the first ']' after that, so only a flat array can be
// read. Numbers are parsed with strtod and may be separated by commas, spaces or newlines. Parsing
// stops at the first text strtod cannot read, and if the key or a bracket is absent the result is
// empty.
std::vector<double> numberArray(const std::string& json, const std::string& key)
{
    std::vector<double> values;
    const auto at = keyPosition(json, key);
    if (at == std::string::npos)
        return values;
    const auto open = json.find('[', at);
    // If open is npos, this find also returns npos, so the one check below covers both brackets.
    const auto close = json.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return values;
    const char* cursor = json.c_str() + open + 1;
    const char* const end = json.c_str() + close;
    while (cursor < end) {
        char* next = nullptr;
        const double value = std::strtod(cursor, &next);
        if (next == cursor)
            break;
        values.push_back(value);
        cursor = next;
        while (cursor < end && (*cursor == ',' || *cursor == ' ' || *cursor == '\n'))
            ++cursor;
    }
    return values;
}

// The field is the first occurrence of its key after the object's key. The value is read by strtod
// from just after the next colon.
std::optional<double> numberAfter(const std::string& json, const std::string& objectKey, const std::string& field)
{
    const auto object = keyPosition(json, objectKey);
    if (object == std::string::npos)
        return std::nullopt;
    const auto at = keyPosition(json, field, object);
    if (at == std::string::npos)
        return std::nullopt;
    const auto colon = json.find(':', at);
    return std::strtod(json.c_str() + colon + 1, nullptr);
}

// sdnn bounds the analysis result from below by the valid-interval figure and from above by the
// all-interval figure.
struct Reference {
    double ibi;
    double sdnnLow;  // of the valid intervals
    double sdnnHigh; // of all intervals
};

// ECG references give figures with and without the irregular intervals; the chest-strap
// references give one set.
std::optional<Reference> referenceFigures(const std::string& json)
{
    // Files with a single reference set use the same sdnn for both bounds.
    if (auto ibi = numberAfter(json, "hrv_from_reference", "ibi"))
        return Reference{*ibi, *numberAfter(json, "hrv_from_reference", "sdnn"),
                         *numberAfter(json, "hrv_from_reference", "sdnn")};
    auto ibi = numberAfter(json, "hrv_from_reference_all_intervals", "ibi");
    auto low = numberAfter(json, "hrv_from_reference_valid_intervals", "sdnn");
    auto high = numberAfter(json, "hrv_from_reference_all_intervals", "sdnn");
    if (!ibi || !low || !high)
        return std::nullopt;
    return Reference{*ibi, *low, *high};
}

} // namespace

// For each recording, the reference beat times are rebuilt into a beat array and analysed in mode
// 2. The results are then checked against the reference figures and against each other.
TEST(BspRecording, ReferenceBeatsGivePlausibleHrvValues)
{
    tessarin::ConsoleCapture console;
    int analysed = 0;
    for (const char* name : tessarin::testing::recordingNames()) {
        SCOPED_TRACE(name);
        const std::string json = readText(tessarin::testing::recordingFolder() / (std::string(name) + ".json"));
        ASSERT_FALSE(json.empty()) << "the recording's side file is missing";
        const auto times = numberArray(json, "beat_times_ms");
        const auto reference = referenceFigures(json);
        const auto samples = numberAfter(json, "file", "n_samples");
        // Recordings without beat times, reference figures or a sample count are skipped. The
        // count at the end checks how many were analysed.
        if (times.empty() || !reference || !samples)
            continue;

        const auto n = static_cast<std::int32_t>(*samples);
        auto beats = tessarin::testing::beatArrayFromBeatTimes(times, n);
        // The same buffer sizes the pipeline uses: one tachogram point per 250 samples, 1700
        // histogram bins, and a FindOrder-length spectrum.
        std::vector<double> tachogram(static_cast<std::size_t>(n / 250));
        std::vector<std::int64_t> histogram(1700);
        std::vector<double> psd(static_cast<std::size_t>(CBsp::FindOrder(n / 250)));
        CBsp bsp;
        const _PARA p = bsp.HrvAnalysis(beats, tachogram, histogram, psd, n, 2);

        // meanNN must be within 1% of the reference inter-beat interval.
        EXPECT_NEAR(p.meanNN, reference->ibi, 0.01 * reference->ibi);
        EXPECT_NEAR(p.mhrt, 60000.0 / p.meanNN, 1e-9);
        EXPECT_GE(p.sdnn, 0.9 * reference->sdnnLow);
        EXPECT_LE(p.sdnn, 1.05 * reference->sdnnHigh);
        // At most one interval in twenty may be replaced as an artifact.
        EXPECT_LE(p.artifact, static_cast<std::int32_t>(times.size() / 20));
        EXPECT_GT(p.maxHrt, p.mhrt);
        EXPECT_LT(p.minHrt, p.mhrt);
        for (const double v : {p.psi, p.apen, p.srd, p.tsrd, p.rmssd})
            EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
        EXPECT_GT(p.tp, 0.0);
        // The three bands partition the total band, so their sum must equal tp up to rounding.
        EXPECT_NEAR(p.vlf + p.lf + p.hf, p.tp, 1e-9 * p.tp);
        EXPECT_NEAR(p.LFNorm + p.HFNorm, 100.0, 1e-9);
        EXPECT_NEAR(p.Ratio, p.lf / p.hf, 1e-12 * p.Ratio);
        ++analysed;
    }
    // Every recording but the two HeartPy examples comes with reference beats.
    EXPECT_EQ(analysed, 6);
}
