// The result stage of the APG analysis.
#include "PtgDsp.h"

#include <algorithm>

namespace tessarin::engine {

void CPtgDsp::InitPTGResult(_PTGRESULT& result, std::int32_t count)
{
    const std::int32_t entries = std::clamp<std::int32_t>(count, 0, 120);
    std::fill_n(result.dPw.begin(), entries, 0.0);
    std::fill_n(result.dAccpw.begin(), entries, 0.0);
    result.nAgeHist.fill(0);
    result.PtgInde = 0.0;
    result.Age = 0;
    result.bpa = result.cpa = result.dpa = result.epa = 0.0;
    result.atoe = 0;
    result.dMeanHrt = 0.0;
    result.npParaX.fill(0);
    result.dbpParaY.fill(0.0);
    result.type = -1;
}

// Temporary: the typing and aggregation of the beats follow; until then the record stays
// as InitPTGResult left it.
void CPtgDsp::RunResultStage(_PTGRESULT&, PtgTyping) {}

} // namespace tessarin::engine
