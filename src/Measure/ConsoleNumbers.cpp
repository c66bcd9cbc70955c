/*
 * Formats a double for console lines, adding ".0" when its shortest decimal text looks like a
 * whole number.
 */
#include "ConsoleNumbers.h"

#include "Console.h"

namespace tessarin {

std::string shortestDecimalText(double value)
{
    std::string text = shortestDecimal(value);
    if (text.find_first_of(".e") == std::string::npos && text.find("inf") == std::string::npos
        && text.find("nan") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace tessarin
