// Time-domain values of the corrected intervals: mean, SDNN, RMSSD, heart rates, the
// histogram stress index, the approximate entropy and the successive-difference ratios.
#include "Bsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tessarin::engine {

namespace {

constexpr double msPerMinute = 60000.0;

std::int64_t boundedCount(std::span<const std::int64_t> values, std::int64_t n)
{
    return std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(values.size()));
}

double populationDeviation(std::span<const std::int64_t> x, std::int64_t n)
{
    double sum = 0.0;
    for (std::int64_t i = 0; i < n; ++i)
        sum += static_cast<double>(x[i]);
    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (std::int64_t i = 0; i < n; ++i)
        squares += (static_cast<double>(x[i]) - mean) * (static_cast<double>(x[i]) - mean);
    return std::sqrt(squares / static_cast<double>(n));
}

bool within(std::int64_t a, std::int64_t b, double r)
{
    return static_cast<double>(std::llabs(a - b)) <= r;
}

// d[i] = √(|x[i] − x[i−1]| · x[i]), then a forward moving mean of 10 (each term divided
// by 10 before summing); the last ten positions repeat the last mean, 0 when N ≤ 10.
std::vector<double> smoothedSuccessiveDifferences(std::span<const std::int64_t> x, std::int64_t n)
{
    std::vector<double> d(static_cast<std::size_t>(n), 0.0);
    for (std::int64_t i = 1; i < n; ++i)
        d[i] = std::sqrt(static_cast<double>(std::llabs(x[i] - x[i - 1])) * static_cast<double>(x[i]));
    std::vector<double> smoothed(static_cast<std::size_t>(n), 0.0);
    double last = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i < n - 10) {
            double mean = 0.0;
            for (std::int64_t j = 0; j < 10; ++j)
                mean += d[i + j] / 10.0;
            last = mean;
        }
        smoothed[i] = last;
    }
    return smoothed;
}

} // namespace

bool CBsp::TimeAnalysis(std::span<const std::int64_t> intervals, std::int64_t count)
{
    if (intervals.data() == nullptr)
        return false;
    const std::int64_t c = boundedCount(intervals, count);
    if (c <= 0) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        MeanNN = Deviation = RmsSd = MeanHRT = MaxHRT = MinHRT = nan;
        return true;
    }
    double sum = 0.0;
    std::int64_t smallest = intervals[0];
    std::int64_t largest = intervals[0];
    for (std::int64_t i = 0; i < c; ++i) {
        sum += static_cast<double>(intervals[i]);
        smallest = std::min(smallest, intervals[i]);
        largest = std::max(largest, intervals[i]);
    }
    MeanNN = sum / static_cast<double>(c);

    double squares = 0.0;
    for (std::int64_t i = 0; i < c; ++i)
        squares += (static_cast<double>(intervals[i]) - MeanNN) * (static_cast<double>(intervals[i]) - MeanNN);
    Deviation = std::sqrt(squares / static_cast<double>(c));

    double successive = 0.0;
    for (std::int64_t i = 1; i < c; ++i) {
        const auto step = static_cast<double>(intervals[i] - intervals[i - 1]);
        successive += step * step;
    }
    RmsSd = std::sqrt(successive / static_cast<double>(c - 1));

    MeanHRT = msPerMinute / MeanNN;
    MaxHRT = msPerMinute / static_cast<double>(smallest);
    MinHRT = msPerMinute / static_cast<double>(largest);
    return true;
}

// Stress index = (AMo / c · 100) / (2 · Mo · MxDMn) over the intervals of 301..1999 ms.
// Mo is the mean of the intervals that fall in the mode bin itself, so it exists whenever
// AMo does.
double CBsp::Histogram2(std::span<const std::int64_t> intervals, std::int64_t count,
                        std::span<std::int64_t> histogram, std::int64_t histogramLength)
{
    constexpr std::int64_t lowest = 301;
    constexpr std::int64_t highest = 1999;
    constexpr std::int64_t binCount = 170;
    const std::int64_t c = boundedCount(intervals, count);
    const std::int64_t length =
        std::clamp<std::int64_t>(histogramLength, 0, static_cast<std::int64_t>(histogram.size()));

    std::fill(histogram.begin(), histogram.begin() + length, 0);
    std::array<std::int64_t, binCount> bins{};
    std::int64_t smallest = 2000;
    std::int64_t largest = 300;
    for (std::int64_t i = 0; i < c; ++i) {
        const std::int64_t x = intervals[i];
        if (x < lowest || x > highest)
            continue;
        if (x - 300 < length)
            ++histogram[x - 300];
        smallest = std::min(smallest, x);
        largest = std::max(largest, x);
        ++bins[(x - 300) / 10];
    }

    std::int64_t modeBin = 0;
    for (std::int64_t k = 1; k < binCount; ++k)
        if (bins[k] > bins[modeBin])
            modeBin = k;
    const auto amo = static_cast<double>(bins[modeBin]);

    double moSum = 0.0;
    std::int64_t moCount = 0;
    for (std::int64_t i = 0; i < c; ++i) {
        const std::int64_t x = intervals[i];
        if (x >= lowest && x <= highest && (x - 300) / 10 == modeBin) {
            moSum += static_cast<double>(x) / 1000.0;
            ++moCount;
        }
    }
    const double mo = moSum / static_cast<double>(moCount);
    const double mxDMn = static_cast<double>(largest - smallest) / 1000.0;
    return (amo / static_cast<double>(c) * 100.0) / (2.0 * mo * mxDMn);
}

namespace {

struct MatchCounts {
    std::int64_t c2 = 0; // ordered pairs of matching templates of 2
    std::int64_t c3 = 0; // ... of 3
};

// Every pair, as the definition reads.
MatchCounts pairMatchCounts(std::span<const std::int64_t> x, std::int64_t n, double r)
{
    // Both counts are symmetric in (i, j): count i < j once and double it.
    MatchCounts m;
    for (std::int64_t i = 0; i <= n - 2; ++i) {
        for (std::int64_t j = i; j <= n - 2; ++j) {
            if (!within(x[j], x[i], r) || !within(x[j + 1], x[i + 1], r))
                continue;
            const std::int64_t pairs = (i == j) ? 1 : 2;
            m.c2 += pairs;
            if (j <= n - 3 && within(x[j + 2], x[i + 2], r))
                m.c3 += pairs;
        }
    }
    return m;
}

// Values this far from 0 keep every difference exact in a double, so a match is an integer
// distance of at most floor(r).
constexpr std::int64_t gridValueLimit = std::int64_t(1) << 40;
constexpr double gridToleranceLimit = 2147483647.0;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The same counts from a grid. Intervals come on a 10 ms grid, so templates repeat: equal
// templates are taken once with their number, w, and match each other in w x w ordered
// pairs. Template i is the point (x[i], x[i+1]) with x[i+2] beside it (the last template of
// 2 has no third value). A matching template lies in its own or a neighbouring cell of side
// floor(r) + 1, and a match is a distance of at most floor(r) in every coordinate. Each pair
// of distinct templates is found once, from the cell that comes first in the sorted order,
// and counts w x w' in both orders.
struct Template {
    std::int64_t a, b, c;
    bool hasThird;
    auto operator<=>(const Template&) const = default;
};

struct WeightedTemplate {
    std::int64_t cx, cy; // grid cell of (a, b)
    Template t;
    std::int64_t weight;
};

std::vector<WeightedTemplate> mergedTemplates(std::span<const std::int64_t> x, std::int64_t n, std::int64_t side)
{
    std::vector<Template> templates;
    templates.reserve(static_cast<std::size_t>(n - 1));
    for (std::int64_t i = 0; i <= n - 2; ++i) {
        const bool third = i <= n - 3;
        templates.push_back({x[i], x[i + 1], third ? x[i + 2] : 0, third});
    }
    std::sort(templates.begin(), templates.end());
    std::vector<WeightedTemplate> merged;
    for (std::size_t k = 0; k < templates.size();) {
        std::size_t next = k + 1;
        while (next < templates.size() && templates[next] == templates[k])
            ++next;
        const Template& t = templates[k];
        merged.push_back({floorDiv(t.a, side), floorDiv(t.b, side), t, std::int64_t(next - k)});
        k = next;
    }
    return merged;
}

MatchCounts gridMatchCounts(std::span<const std::int64_t> x, std::int64_t n, double r)
{
    const auto R = static_cast<std::int64_t>(std::floor(r));
    auto templates = mergedTemplates(x, n, R + 1);
    const auto cellBefore = [](const WeightedTemplate& p, const WeightedTemplate& q) {
        return p.cx != q.cx ? p.cx < q.cx : p.cy < q.cy;
    };
    std::sort(templates.begin(), templates.end(), cellBefore);
    const auto near = [R](std::int64_t u, std::int64_t v) { return (u > v ? u - v : v - u) <= R; };
    MatchCounts m;
    const auto countPair = [&](const WeightedTemplate& p, const WeightedTemplate& q) {
        if (!near(p.t.a, q.t.a) || !near(p.t.b, q.t.b))
            return;
        const std::int64_t pairs = 2 * p.weight * q.weight;
        m.c2 += pairs;
        if (p.t.hasThird && q.t.hasThird && near(p.t.c, q.t.c))
            m.c3 += pairs;
    };
    const auto end = templates.end();
    for (auto cell = templates.begin(); cell != end;) {
        const auto cellEnd = std::upper_bound(cell, end, *cell, cellBefore);
        for (auto p = cell; p != cellEnd; ++p) {
            const std::int64_t self = p->weight * p->weight;
            m.c2 += self;
            if (p->t.hasThird)
                m.c3 += self;
            for (auto q = p + 1; q != cellEnd; ++q)
                countPair(*p, *q);
        }
        // The neighbouring cells after this one in the sorted order: (cx, cy+1) and the
        // three of column cx+1; the other four see this cell as one after them.
        const std::int64_t cx = cell->cx, cy = cell->cy;
        const std::pair<std::int64_t, std::int64_t> later[] = {{cx, cy + 1}, {cx + 1, cy - 1}, {cx + 1, cy}, {cx + 1, cy + 1}};
        for (const auto& [nx, ny] : later) {
            WeightedTemplate key{};
            key.cx = nx;
            key.cy = ny;
            const auto [first, last] = std::equal_range(cellEnd, end, key, cellBefore);
            for (auto p = cell; p != cellEnd; ++p)
                for (auto q = first; q != last; ++q)
                    countPair(*p, *q);
        }
        cell = cellEnd;
    }
    return m;
}

bool gridApplies(std::span<const std::int64_t> x, std::int64_t n, double r)
{
    if (n < 3 || !(r >= 0.0 && r < gridToleranceLimit))
        return false;
    return std::all_of(x.begin(), x.begin() + n,
                       [](std::int64_t v) { return v > -gridValueLimit && v < gridValueLimit; });
}

} // namespace

// Not the textbook per-template entropy: pooled match counts of templates of 2 and 3 over
// all ordered pairs, self-matches included, as one ratio. The counts are integers, so the
// grid gives exactly the counts of the pair loop.
double CBsp::ApEn(std::span<const std::int64_t> intervals, std::int64_t count)
{
    const std::int64_t n = boundedCount(intervals, count);
    const double r = 0.2 * populationDeviation(intervals, n);
    const MatchCounts m = gridApplies(intervals, n, r) ? gridMatchCounts(intervals, n, r)
                                                       : pairMatchCounts(intervals, n, r);
    const std::int64_t c2 = m.c2;
    const std::int64_t c3 = m.c3;
    const auto n1 = static_cast<double>(n - 1);
    const auto n2 = static_cast<double>(n - 2);
    return std::log((static_cast<double>(c2) / (n1 * n1)) / (static_cast<double>(c3) / (n2 * n2)));
}

double CBsp::Srd(std::span<const std::int64_t> intervals, std::span<double> work, std::int64_t count)
{
    const std::int64_t n = std::min(boundedCount(intervals, count), static_cast<std::int64_t>(work.size()));
    const auto smoothed = smoothedSuccessiveDifferences(intervals, n);
    const std::int64_t k = n / 5;
    double early = 0.0;
    double late = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        work[i] = smoothed[i] / static_cast<double>(i < k ? k : n - k);
        (i < k ? early : late) += work[i];
    }
    return late / early;
}

double CBsp::Tsrd(std::span<const std::int64_t> intervals, std::int64_t count)
{
    const std::int64_t n = boundedCount(intervals, count);
    const auto smoothed = smoothedSuccessiveDifferences(intervals, n);
    double sum = 0.0;
    for (const double v : smoothed)
        sum += v;
    return sum / static_cast<double>(n);
}

} // namespace tessarin::engine
