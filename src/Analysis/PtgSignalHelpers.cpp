// Signal helpers of the APG analysis: decimation, the 31-tap low-pass, the moving average,
// differences, the engine's "median" and the beat-record reset.
#include "PtgDsp.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace tessarin::engine {
namespace {

constexpr std::int32_t firTapCount = 31;
constexpr std::int32_t firHalf = 15;

// Symmetric taps; they sum to 0.9999, not 1, so a constant input does not pass exactly.
constexpr std::array<double, firTapCount> firTaps = {
    0,       0.0012,  0.0028,  0.0042,  0.0039, 0,      -0.0083, -0.0186,
    -0.0254, -0.0212, 0,       0.0396,  0.0919, 0.1451, 0.1849,  0.1997,
    0.1849,  0.1451,  0.0919,  0.0396,  0,      -0.0212, -0.0254, -0.0186,
    -0.0083, 0,       0.0039,  0.0042,  0.0028, 0.0012, 0,
};

} // namespace

void CPtgDsp::deinit()
{
    m_arrayAtoABuff.fill(0);
    m_strPOS_CASE.fill(0);
    m_parax.fill(0);
    m_cntType.fill(0);
    m_cntDetailedType.fill(0);
}

bool CPtgDsp::Downsampling(const double* in, double* out, std::int32_t n, std::int32_t m)
{
    if (m != n / 5 || m < 0)
        return false;
    for (std::int64_t i = 0; i < m; ++i)
        out[i] = in[5 * i];
    return true;
}

void CPtgDsp::Firfilter(const double* in, double* out, std::int32_t n)
{
    if (n < firTapCount + 1) {
        std::copy(in, in + std::max<std::int32_t>(n, 0), out);
        return;
    }
    std::fill(out, out + n, 0.0);
    // Taps outer, outputs inner: every output still sums its terms in tap order k = 0..30,
    // and the inner loop vectorises.
    const std::int64_t last = std::int64_t(n) - firHalf - 1;
    for (std::int32_t k = 0; k < firTapCount; ++k) {
        const double tap = firTaps[k];
        // Indexed from `in` itself: a pointer moved before the array's start is undefined.
        const std::int64_t shift = k - firHalf;
        for (std::int64_t j = firHalf; j <= last; ++j)
            out[j] += in[j + shift] * tap;
    }
    std::fill(out, out + firTapCount, out[firTapCount]);
    std::copy(in + n - firHalf, in + n, out + n - firHalf);
}

void CPtgDsp::Smoothing(const double* in, double* out, std::int32_t n, std::int32_t width)
{
    if (n <= 0)
        return;
    std::vector<double> inputCopy;
    const double* source = in;
    if (in == out) {
        inputCopy.assign(in, in + n);
        source = inputCopy.data();
    } else
        std::copy(in, in + n, out);
    if (width < 1)
        return;
    const std::int64_t half = width / 2;
    for (std::int64_t j = half + 1; j <= std::int64_t(n) - half - 1; ++j) {
        double sum = 0.0;
        for (std::int64_t k = j - half; k < j - half + width; ++k)
            sum += source[k];
        out[j] = sum / width;
    }
}

void CPtgDsp::Diff(const double* in, double* out, std::int32_t n)
{
    if (n < 2) {
        if (n == 1)
            out[0] = 0.0;
        return;
    }
    for (std::int64_t i = n - 1; i >= 1; --i)
        out[i] = in[i] - in[i - 1];
    out[0] = out[1];
}

void CPtgDsp::CutOff(const double* in, double* out, std::int32_t offset, std::int32_t n)
{
    for (std::int64_t i = 0; i < n; ++i)
        out[i] = in[offset + i];
}

double CPtgDsp::Filter_Median1D_FreeIndex(const double* values, std::int32_t len)
{
    if (len <= 0)
        return std::numeric_limits<double>::quiet_NaN(); // 0 / 0
    if (len <= 2)
        return len == 1 ? values[0] : (values[0] + values[1]) / 2;
    // One bubble pass only: the largest value ends last, the rest stay nearly in order.
    std::vector<double> copy(values, values + len);
    for (std::int32_t i = 1; i < len; ++i)
        if (copy[i - 1] > copy[i])
            std::swap(copy[i - 1], copy[i]);
    return copy[len / 2];
}

void CPtgDsp::InitPwData(_PWDATA* records, std::int32_t count, std::int32_t n)
{
    const std::int32_t entries = std::clamp<std::int32_t>(count, 0, 600);
    for (std::int32_t r = 0; r < n; ++r) {
        _PWDATA& record = records[r];
        std::fill_n(record.dPulse.begin(), entries, 0.0);
        std::fill_n(record.dApg.begin(), entries, 0.0);
        record.dAmp.fill(0.0);
        record.nPos.fill(0);
        record.dAgingIndex = 0.0;
        record.nFlag = 0;
        record.nType = -1;
    }
}

} // namespace tessarin::engine
