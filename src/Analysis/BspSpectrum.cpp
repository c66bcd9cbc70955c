// From the beat array to a power spectrum: interval curve, 2 Hz tachogram, detrending,
// Hann window and the radix-2 transform.
#include "Bsp.h"
#include "BspBeatScan.h"
#include "EngineNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace tessarin::engine {
namespace {

// Zeros of a tachogram (before the first beat) take the integer mean of the truncated values.
void fillZerosWithIntegerMean(std::span<double> tachogram)
{
    std::int64_t truncatedSum = 0;
    bool anyZero = false;
    for (const double v : tachogram) {
        truncatedSum += toInt32(v);
        anyZero = anyZero || v == 0.0;
    }
    if (!anyZero)
        return;
    const auto integerMean = static_cast<double>(truncatedSum / static_cast<std::int64_t>(tachogram.size()));
    for (double& v : tachogram)
        if (v == 0.0)
            v = integerMean;
}

double hannWeight(std::int64_t i, std::int64_t N)
{
    return 0.5 * (1.0 - std::cos(6.283184 * static_cast<double>(i) / static_cast<double>(N)));
}

std::vector<double> hannWindowOf(std::int64_t N)
{
    std::vector<double> w(static_cast<std::size_t>(N));
    for (std::int64_t i = 0; i < N; ++i)
        w[std::size_t(i)] = hannWeight(i, N);
    return w;
}

// The windows of the spectrum lengths of this system's recordings (45 s to 30 min give
// 64..2048 points), each computed once: the same weights without a cosine per point and
// per analysis. Other lengths compute their weights as they go.
const std::vector<double>* hannWindow(std::int64_t N)
{
    switch (N) {
    case 64: { static const auto w = hannWindowOf(64); return &w; }
    case 128: { static const auto w = hannWindowOf(128); return &w; }
    case 256: { static const auto w = hannWindowOf(256); return &w; }
    case 512: { static const auto w = hannWindowOf(512); return &w; }
    case 1024: { static const auto w = hannWindowOf(1024); return &w; }
    case 2048: { static const auto w = hannWindowOf(2048); return &w; }
    default: return nullptr;
    }
}

} // namespace

std::int32_t CBsp::FindOrder(std::int64_t n)
{
    if (n <= 0)
        return 0;
    if (n == 1)
        return 1;
    n = std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max());
    std::int32_t order = 2;
    while (n > 3) {
        n /= 2;
        order *= 2;
    }
    return order;
}

// The curve starts at the screened mean interval, runs linearly from each positive anchor
// towards the next one without reaching it, and holds the last anchor's value. The curve
// is expected zero-filled, so that a non-positive start stays 0 until the first anchor.
void CBsp::Interpolation(std::span<std::int64_t> beats, std::span<double> curve, std::int64_t n) const
{
    n = std::min({n, static_cast<std::int64_t>(beats.size()), static_cast<std::int64_t>(curve.size())});
    if (n <= 0)
        return;
    beats[0] = toInt32(m_dIntMean);

    // Sample offsets as doubles, so that the fill below is plain floating arithmetic the
    // compiler can vectorise; the values are exact integers, the results unchanged.
    std::vector<double> offsets;
    std::int64_t anchor = -1;
    forEachBeat(beats, n, [&](std::int64_t b, std::int64_t value) {
        if (value <= 0)
            return;
        if (anchor >= 0) {
            const std::int64_t gap = b - anchor;
            while (static_cast<std::int64_t>(offsets.size()) < gap)
                offsets.push_back(static_cast<double>(offsets.size()));
            const auto va = static_cast<double>(beats[anchor]);
            const auto rise = static_cast<double>(value - beats[anchor]);
            const auto span = static_cast<double>(gap);
            double* const out = curve.data() + anchor;
            for (std::int64_t t = 0; t < gap; ++t)
                out[t] = va + offsets[t] * rise / span;
        }
        anchor = b;
    });
    if (anchor >= 0)
        std::fill(curve.begin() + anchor, curve.begin() + n, static_cast<double>(beats[anchor]));
}

void CBsp::Resampling(std::span<const double> curve, std::int64_t n, std::span<double> tachogram,
                      std::int64_t m)
{
    m = std::min(m, static_cast<std::int64_t>(tachogram.size()));
    n = std::min(n, static_cast<std::int64_t>(curve.size()));
    if (m <= 0 || n <= 0)
        return;
    const std::int64_t step = n / m;
    for (std::int64_t j = 0; j < m; ++j)
        tachogram[j] = curve[j * step];
    fillZerosWithIntegerMean(tachogram.first(static_cast<std::size_t>(m)));
}

// Interpolation and Resampling in one: the curve's value at each sampled position, by the
// same formula and in the same order of operations, from the beat entries instead of the
// curve of every position. Entry 0 is overwritten as the interpolation does.
void CBsp::sampleTachogram(std::span<std::int64_t> beats, const BeatEntries& entries,
                           std::span<double> tachogram) const
{
    const std::int64_t n = entries.n;
    const auto m = static_cast<std::int64_t>(tachogram.size());
    beats[0] = toInt32(m_dIntMean);
    // The anchors: the positive entries, entry 0 with its new value.
    std::vector<std::int64_t> at;
    at.reserve(entries.at.size() + 1);
    if (beats[0] > 0)
        at.push_back(0);
    for (std::size_t k = 0; k < entries.at.size(); ++k)
        if (entries.at[k] > 0 && entries.value[k] > 0)
            at.push_back(entries.at[k]);
    if (m <= 0)
        return;
    const std::int64_t step = n / m;
    std::size_t next = 0; // the first anchor after the sampled position
    for (std::int64_t j = 0; j < m; ++j) {
        const std::int64_t t = j * step;
        while (next < at.size() && at[next] <= t)
            ++next;
        if (next == 0) {
            tachogram[j] = 0.0; // before the first anchor the curve keeps its zero fill
        } else if (next == at.size()) {
            tachogram[j] = static_cast<double>(beats[at.back()]);
        } else {
            const std::int64_t anchor = at[next - 1];
            const auto va = static_cast<double>(beats[anchor]);
            const auto rise = static_cast<double>(beats[at[next]] - beats[anchor]);
            const auto span = static_cast<double>(at[next] - anchor);
            tachogram[j] = va + static_cast<double>(t - anchor) * rise / span;
        }
    }
    fillZerosWithIntegerMean(tachogram);
}

// The line is fitted over all m samples, although only the first FindOrder(m) of them are
// transformed: later beats still shape the detrended spectrum.
void CBsp::LinearRgr(std::span<const double> tachogram, std::span<double> detrended, std::int64_t m)
{
    m = std::min({m, static_cast<std::int64_t>(tachogram.size()), static_cast<std::int64_t>(detrended.size())});
    if (m <= 0)
        return;
    double sumI = 0.0;
    double sumY = 0.0;
    double sumIY = 0.0;
    double sumII = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        const auto index = static_cast<double>(i);
        sumI += index;
        sumY += tachogram[i];
        sumIY += index * tachogram[i];
        sumII += index * index;
    }
    const auto count = static_cast<double>(m);
    const double denominator = count * sumII - sumI * sumI;
    const double slope = (count * sumIY - sumI * sumY) / denominator;
    const double intercept = (sumY * sumII - sumI * sumIY) / denominator;
    double mean = 0.0;
    for (std::int64_t i = 0; i < m; ++i) {
        detrended[i] = tachogram[i] - (slope * static_cast<double>(i) + intercept);
        mean += detrended[i];
    }
    mean /= count;
    for (std::int64_t i = 0; i < m; ++i)
        detrended[i] -= mean;
}

// The periodic Hann window with 6.283184 in place of 2π; the rounded constant is part of
// the system's numbers.
double CBsp::hanning(std::span<double> values, std::int64_t N)
{
    N = std::min(N, static_cast<std::int64_t>(values.size()));
    if (N <= 0) // the mean power of no window, 0 / 0
        return std::numeric_limits<double>::quiet_NaN();
    const std::vector<double>* table = hannWindow(N);
    double power = 0.0;
    for (std::int64_t i = 0; i < N; ++i) {
        const double w = table ? (*table)[std::size_t(i)] : hannWeight(i, N);
        values[i] *= w;
        power += w * w;
    }
    return power / static_cast<double>(N);
}

// Forward radix-2 decimation-in-time transform, unscaled, on the first FindOrder(N) values.
void CBsp::FFT(std::span<double> re, std::span<double> im, std::int64_t N)
{
    N = std::min({N, static_cast<std::int64_t>(re.size()), static_cast<std::int64_t>(im.size())});
    const std::int64_t L = FindOrder(N);
    if (L <= 1)
        return;

    std::int64_t j = 0;
    for (std::int64_t i = 0; i <= L - 2; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        std::int64_t k = L / 2;
        while (j >= k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }

    for (std::int64_t half = 1; half < L; half *= 2) {
        const std::int64_t span = 2 * half;
        const double theta = std::numbers::pi / static_cast<double>(half);
        const double stepRe = std::cos(theta);
        const double stepIm = -std::sin(theta);
        double twiddleRe = 1.0;
        double twiddleIm = 0.0;
        for (std::int64_t position = 0; position < half; ++position) {
            for (std::int64_t i = position; i < L; i += span) {
                const std::int64_t partner = i + half;
                const double tRe = twiddleRe * re[partner] - twiddleIm * im[partner];
                const double tIm = twiddleRe * im[partner] + twiddleIm * re[partner];
                re[partner] = re[i] - tRe;
                im[partner] = im[i] - tIm;
                re[i] += tRe;
                im[i] += tIm;
            }
            const double nextRe = twiddleRe * stepRe - twiddleIm * stepIm;
            twiddleIm = twiddleRe * stepIm + twiddleIm * stepRe;
            twiddleRe = nextRe;
        }
    }
}

std::vector<double> powerSpectrum(std::span<const double> series, std::int32_t N)
{
    if (N <= 0)
        return {};
    const auto size = static_cast<std::size_t>(N);
    std::vector<double> re(size, 0.0);
    std::vector<double> im(size, 0.0);
    std::copy_n(series.begin(), std::min(size, series.size()), re.begin());
    const double windowPower = CBsp::hanning(re, N);
    CBsp::FFT(re, im, N);
    std::vector<double> psd(size);
    const auto length = static_cast<double>(N);
    const auto halfLength = static_cast<double>(N / 2);
    for (std::size_t k = 0; k < size; ++k)
        psd[k] = (re[k] * re[k] + im[k] * im[k]) / length / halfLength / windowPower;
    return psd;
}

} // namespace tessarin::engine
