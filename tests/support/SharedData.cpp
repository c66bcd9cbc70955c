#include "SharedData.h"

#include <cstdlib>
#include <fstream>

namespace tessarin::testing {

std::filesystem::path sharedPpgFolder()
{
    const char* fromEnv = std::getenv("TESSARIN_SHARED_DATA");
    const std::filesystem::path root = fromEnv && *fromEnv ? fromEnv : TESSARIN_DEFAULT_SHARED_DATA;
    const auto folder = root / "ppg";
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path{};
}

std::vector<std::int32_t> readInt32File(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int32_t> samples;
    unsigned char bytes[4];
    while (in.read(reinterpret_cast<char*>(bytes), 4)) {
        const std::uint32_t raw = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                                | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
        samples.push_back(static_cast<std::int32_t>(raw));
    }
    return samples;
}

} // namespace tessarin::testing
