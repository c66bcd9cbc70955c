#pragma once
// The real PPG recordings the tests read, kept in the repository under tests/data (its README
// names their sources and terms). They are always there, so a recording that cannot be read
// fails the test that wanted it instead of letting it skip.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::testing {

// tests/data of the checkout.
std::filesystem::path recordingFolder();

// The eight recordings' names without extension: <name>.i32 holds the samples, <name>.json
// their source and reference beats.
std::span<const char* const> recordingNames();

// The samples of tests/data/<fileName>; a file that is missing or empty fails the running test
// and gives an empty vector.
std::vector<std::int32_t> readRecording(std::string_view fileName);

// Reads a file of little-endian signed 32-bit samples; empty when it cannot be read.
std::vector<std::int32_t> readInt32File(const std::filesystem::path& path);

} // namespace tessarin::testing
