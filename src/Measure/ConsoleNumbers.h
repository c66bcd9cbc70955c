#pragma once
// Numbers in the fixed console lines of the serial-port window: the shortest decimal text
// that reads back as the same double, a whole number with ".0" ("800.0", "74.81296758104739",
// "1e+16"), as the system the lines were written for prints a double.
#include <string>

namespace tessarin {

std::string shortestDecimalText(double value);

} // namespace tessarin
