#include "ConsoleNumbers.h"

#include <array>
#include <charconv>

namespace tessarin {

std::string shortestDecimalText(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    if (text.find_first_of(".e") == std::string::npos && text.find("inf") == std::string::npos
        && text.find("nan") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace tessarin
