#pragma once
// The console record of a result the HRV screen prints: the measurement as its file names
// it and, when it was analysed, every value of the analysis. Lists are given by their
// length, since a five-minute recording holds hundreds of intervals.
#include <string>
#include <vector>

namespace tessarin {

class PPGResultInfo;

std::vector<std::string> resultDumpLines(const PPGResultInfo& result);

} // namespace tessarin
