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

// The taps that are not 0, in tap order. With finite inputs a zero tap adds +0 or -0 to a
// sum that started at +0, which changes no bit of it (such a sum is never -0), so those terms
// can be left out; an infinity or NaN times 0 is NaN, so with any of them every term counts.
struct NonZeroTaps {
    std::array<std::int32_t, firTapCount> k{};
    std::int32_t count = 0;
};

constexpr NonZeroTaps nonZeroTaps = [] {
    NonZeroTaps taps;
    for (std::int32_t k = 0; k < firTapCount; ++k)
        if (firTaps[k] != 0)
            taps.k[taps.count++] = k;
    return taps;
}();

bool allFinite(const double* values, std::int64_t n)
{
    double probe = 0.0; // x - x is 0 for a finite x and NaN otherwise
    for (std::int64_t i = 0; i < n; ++i)
        probe += values[i] - values[i];
    return probe == 0.0;
}

// out[t] = the filter's sum over window[t .. t + 30] for t = 0..outputs-1. Eight outputs at a
// time in registers, each summing its terms from 0.0 in tap order: the same additions in the
// same order as one output at a time, in one pass over the data.
template <bool skipZeroTaps>
void filterRange(const double* window, double* out, std::int64_t outputs)
{
    constexpr std::int32_t terms = skipZeroTaps ? nonZeroTaps.count : firTapCount;
    const auto tapIndex = [](std::int32_t t) { return skipZeroTaps ? nonZeroTaps.k[t] : t; };
    constexpr std::int64_t group = 8;
    std::int64_t j = 0;
    for (; j + group <= outputs; j += group) {
        double sum[group] = {};
        const double* at = window + j;
        for (std::int32_t t = 0; t < terms; ++t) {
            const std::int32_t k = tapIndex(t);
            const double tap = firTaps[k];
            for (std::int64_t q = 0; q < group; ++q)
                sum[q] += at[k + q] * tap;
        }
        std::copy(sum, sum + group, out + j);
    }
    for (; j < outputs; ++j) {
        double sum = 0.0;
        for (std::int32_t t = 0; t < terms; ++t)
            sum += window[j + tapIndex(t)] * firTaps[tapIndex(t)];
        out[j] = sum;
    }
}

// The parts of the filter around the filtered outputs 15..n-16: those before start at 0, the
// first 31 outputs then take the value at 31, and the last 15 pass their input.
template <typename Input>
void finishFilter(const Input& input, double* out, std::int64_t n)
{
    const std::int64_t last = n - firHalf - 1;
    std::fill(out, out + firHalf, 0.0);
    std::fill(out + std::max<std::int64_t>(last + 1, firHalf), out + n, 0.0);
    std::fill(out, out + firTapCount, out[firTapCount]);
    for (std::int64_t i = n - firHalf; i < n; ++i)
        out[i] = input(i);
}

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
    const std::int64_t outputs = std::int64_t(n) - 2 * firHalf; // outputs 15..n-16
    if (allFinite(in, n))
        filterRange<true>(in, out + firHalf, outputs);
    else
        filterRange<false>(in, out + firHalf, outputs);
    finishFilter([in](std::int64_t i) { return in[i]; }, out, n);
}

void CPtgDsp::FilterDecimated(const std::int32_t* samples, std::int32_t count, double* out)
{
    const auto decimated = [samples](std::int64_t i) { return static_cast<double>(samples[5 * i]); };
    if (count < firTapCount + 1) {
        for (std::int64_t i = 0; i < count; ++i)
            out[i] = decimated(i);
        return;
    }
    // Converted samples are finite; they pass through a window that stays in the cache.
    constexpr std::int64_t block = 512;
    double window[block + firTapCount - 1];
    const std::int64_t outputs = std::int64_t(count) - 2 * firHalf;
    for (std::int64_t first = 0; first < outputs; first += block) {
        const std::int64_t size = std::min(block, outputs - first);
        for (std::int64_t t = 0; t < size + firTapCount - 1; ++t)
            window[t] = decimated(first + t);
        filterRange<true>(window, out + firHalf + first, size);
    }
    finishFilter(decimated, out, count);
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
    // One bubble pass only: the largest value ends last, the rest stay nearly in order. The
    // pass carries the larger of each compared pair on and leaves the other behind; entry
    // len / 2 is final once the pass has compared it with entry len / 2 + 1, so the pass
    // stops there and needs no copy of the values.
    const std::int32_t wanted = len / 2;
    double carried = values[0];
    double left = carried;
    for (std::int32_t i = 1; i <= wanted + 1; ++i) {
        const double next = values[i];
        if (carried > next) {
            left = next;
        } else {
            left = carried;
            carried = next;
        }
    }
    return left;
}

void CPtgDsp::InitPwData(_PWDATA* records, std::int32_t count, std::int32_t n)
{
    const std::int32_t entries = std::clamp<std::int32_t>(count, 0, std::int32_t(kPwWindowLength));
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
