#pragma once
// Rounding of a measured value before it is scored. The decimal forms go through the
// engine's int32 conversion, so NaN and values whose scaled form leaves the 32-bit range
// become −2147483648 / 10 (or / 100): far below every threshold. The whole-number form
// keeps NaN and infinities.
#include "EngineNumbers.h"

#include <cmath>

namespace tessarin::engine {

inline double roundToWhole(double value)
{
    return std::floor(value + 0.5);
}

inline double roundToOneDecimal(double value)
{
    return toInt32(value * 10 + 0.5) / 10.0;
}

inline double roundToTwoDecimals(double value)
{
    return toInt32(value * 100 + 0.5) / 100.0;
}

} // namespace tessarin::engine
