// Preprocessing of the APG analysis: detector reset, the APG of the filtered signal and the
// initial detection thresholds.
#include "Console.h"
#include "PtgDsp.h"

#include <algorithm>
#include <vector>

namespace tessarin::engine {

void CPtgDsp::ResetDetector()
{
    m_nTimeSinceMax = m_nACount = m_nNCount = m_nAtoBCount = 0;
    m_nBS = m_nW = m_nW1 = m_nNoise_Count = m_nX_Count = m_nPeakCount = 0;
    m_nRefractory = m_nMaxValue_Pos = m_nA = m_nCU_A = 0;
    m_dThreshold = m_dPEAK = m_dMaxValue = m_dLastDatum = m_dLData = m_dNMedian = 0.0;
    m_dMinB = 10000;
    m_arrayAtoABuff.fill(0);
    m_bAPeak_Flag = false;
    m_nSWN = 50;
    m_nStandard = 60;
    m_nBPM_40 = 150;
    m_nBPM_150 = 40;
    m_nBPM_200 = 30;
}

// The filtered signal minus its mean, differenced twice with Diff's rule: d[i] = c[i] -
// c[i-1], d[0] = d[1], then the same on d. One pass after the mean forms each value from the
// same operands in the same order as the three separate steps. APG[0] = APG[1] = 0.
void CPtgDsp::FormApg(const double* filtered, std::int32_t count, double* out)
{
    if (count <= 0)
        return;
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i)
        sum += filtered[i];
    const double mean = sum / count;
    if (count == 1) {
        out[0] = 0.0;
        return;
    }
    double centredBefore = filtered[0] - mean;
    double firstBefore = 0.0;
    for (std::int32_t i = 1; i < count; ++i) {
        const double centred = filtered[i] - mean;
        const double first = centred - centredBefore;
        if (i == 1)
            firstBefore = first; // d[0] = d[1]
        out[i] = first - firstBefore;
        centredBefore = centred;
        firstBefore = first;
    }
    out[0] = out[1];
}

void CPtgDsp::APGPreprocessing_2013(const double* in, std::int32_t n, double* out, std::int32_t,
                                    std::int32_t factor, std::int32_t attempt)
{
    ResetDetector();
    consolePrintf("nSize_In : %d\n", n);
    // 64 bits: n / -1 of the smallest n does not fit 32. A factor of 0 keeps no sample, and
    // n / 0 must never be computed.
    const std::int64_t tracedCount = factor == 0 ? 0 : std::int64_t(n) / factor;
    if (factor != 5 && factor != 1) {
        consolePrintf("nSize_Out : %lld\n", static_cast<long long>(tracedCount));
        return; // nothing else is defined, so nothing is written
    }
    const std::int32_t count = static_cast<std::int32_t>(std::max<std::int64_t>(tracedCount, 0));
    std::vector<double> filtered(static_cast<std::size_t>(count));
    if (factor == 5) {
        std::vector<double> decimated(static_cast<std::size_t>(count));
        Downsampling(in, decimated.data(), n, count);
        Firfilter(decimated.data(), filtered.data(), count);
        if (attempt != 1) {
            decimated = filtered;
            Firfilter(decimated.data(), filtered.data(), count);
        }
    } else {
        filtered.assign(in, in + count);
        for (int pass = 0; pass < 4; ++pass)
            Smoothing(filtered.data(), filtered.data(), count, 11);
    }
    FormApg(filtered.data(), count, out);
    consolePrintf("nSize_Out : %d\n", static_cast<std::int32_t>(tracedCount));
}

double CPtgDsp::ThresholdOfThreeWindows(std::span<const double> apg)
{
    const auto windowMax = [&](std::size_t first, std::size_t last) {
        double best = 0.0;
        for (std::size_t i = first; i <= last && i < apg.size(); ++i)
            best = std::max(best, apg[i]);
        return best;
    };
    const double maxima[3] = {windowMax(20, 599), windowMax(600, 1199), windowMax(1200, 1799)};
    return 0.3 * Filter_Median1D_FreeIndex(maxima, 3);
}

double CPtgDsp::ThresholdOfFirstHalf(std::span<const double> apg)
{
    if (apg.empty())
        return 0.0;
    double best = apg[0];
    const std::size_t end = apg.size() / 2; // APG[100 .. n/2 - 1]
    for (std::size_t i = 100; i < end; ++i)
        best = std::max(best, apg[i]);
    return 0.3 * best;
}

} // namespace tessarin::engine
