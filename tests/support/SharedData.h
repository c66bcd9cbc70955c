#pragma once
// Where the real PPG recordings of the project live (../shared/data beside the checkout).
// Tests that need them skip with a message when the folder is absent.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::testing {

// The folder "ppg" of the shared data, or an empty path when it is not there.
std::filesystem::path sharedPpgFolder();

// Reads a file of little-endian signed 32-bit samples; empty when it cannot be read.
std::vector<std::int32_t> readInt32File(const std::filesystem::path& path);

} // namespace tessarin::testing
