/*
 * Locates and reads the repository's PPG recordings. recordingNames lists eight base names.
 * readRecording joins a file name onto the compiled-in folder and reports an empty read as a test
 * failure. readInt32File decodes the raw samples.
 */
#include "SharedData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tessarin::testing {

namespace {

constexpr const char* kRecordingNames[] = {
    "bidmc01_pleth_0-300s_500hz_150000",     "heartpy_data2_40-85s_500hz_22500",
    "heartpy_data3_150-330s_500hz_90000",    "neurokit_rest_ppg_0-300s_500hz_150000",
    "welltory_s06_15-60s_500hz_22500",       "welltory_s16_15-60s_500hz_22500",
    "welltory_s17_15-60s_500hz_22500",       "welltory_s21_15-60s_500hz_22500",
};

} // namespace

std::filesystem::path recordingFolder()
{
    return TESSARIN_RECORDING_FOLDER;
}

std::span<const char* const> recordingNames()
{
    return kRecordingNames;
}

std::vector<std::int32_t> readRecording(std::string_view fileName)
{
    const auto path = recordingFolder() / fileName;
    auto samples = readInt32File(path);
    if (samples.empty())
        ADD_FAILURE() << "the recording " << path << " is missing or empty";
    return samples;
}

std::vector<std::int32_t> readInt32File(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int32_t> samples;
    unsigned char bytes[4];
    // The bytes are put together little-endian whatever the host's byte order. A trailing 1 to 3
    // bytes are dropped because the read fails. FE FF FF FF gives -2.
    while (in.read(reinterpret_cast<char*>(bytes), 4)) {
        const std::uint32_t raw = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                                | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
        samples.push_back(static_cast<std::int32_t>(raw));
    }
    return samples;
}

} // namespace tessarin::testing
