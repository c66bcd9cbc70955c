#pragma once
// Number rules shared by every engine class.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tessarin::engine {

// The engine's only double-to-integer conversion: truncation toward zero, and
// −2147483648 for NaN, ±infinity or any value whose truncation leaves the 32-bit range
// (the x86 CVTTSD2SI result). A plain static_cast would be undefined for those values.
constexpr std::int32_t toInt32(double value) noexcept
{
    constexpr std::int32_t invalid = std::numeric_limits<std::int32_t>::min();
    if (!(value > -2147483649.0 && value < 2147483648.0)) // also false for NaN
        return invalid;
    return static_cast<std::int32_t>(value);
}

} // namespace tessarin::engine
