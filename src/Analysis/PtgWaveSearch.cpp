// The a..e wave search. The rules are the system's own decision table; their order and their
// open and closed bounds matter, so each branch below follows one rule of that table.
//
//   e      peak after the systolic peak and before the end of systole, else near the segment
//          middle, else the end of systole itself
//   b      lowest trough in (2, e)
//   2b < e b before the middle: c from a peak in (b, e), d after it; without a peak, d from a
//          trough in (b, b + 0.8 (e - b)) and c from the flat points before d
//   2b >= e b late: it is taken as d; c from a peak in (5, b), B from a trough before c
//   then three corrections: a peak between B and c, a lone trough before B, a peak between
//   d and e.
#include "PtgWaveSearch.h"

#include "EngineNumbers.h"
#include "PtgDsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessarin::engine {
namespace {

constexpr std::int32_t smoothingWidth = 11;
constexpr std::int32_t maxSegment = 64;
constexpr std::int32_t minimumWidth = 22; // ceil(0.7 x 31), the refractory minimum's spacing
constexpr std::int32_t maximumWidth = 60;

// Segment indices in ascending order (a segment is at most 62 entries long).
struct IndexList {
    std::int32_t at[maxSegment]; // only the first `count` are set: built many times a beat
    std::int32_t count = 0;

    void add(std::int32_t j) { at[count++] = j; }
    bool empty() const { return count == 0; }
    std::int32_t first() const { return at[0]; }
    std::int32_t last() const { return at[count - 1]; }
    std::int32_t third() const { return at[2]; }

    // The entries with low < j < high.
    IndexList between(double low, double high) const
    {
        IndexList result;
        for (std::int32_t i = 0; i < count; ++i)
            if (at[i] > low && at[i] < high)
                result.add(at[i]);
        return result;
    }
    IndexList from(std::int32_t low, std::int32_t below) const // low <= j < below
    {
        IndexList result;
        for (std::int32_t i = 0; i < count; ++i)
            if (at[i] >= low && at[i] < below)
                result.add(at[i]);
        return result;
    }
};

// Ties go to the first, in ascending position.
std::int32_t largestOf(const IndexList& list, std::span<const double> seg)
{
    std::int32_t best = list.first();
    for (std::int32_t i = 1; i < list.count; ++i)
        if (seg[list.at[i]] > seg[best])
            best = list.at[i];
    return best;
}

std::int32_t smallestOf(const IndexList& list, std::span<const double> seg)
{
    std::int32_t best = list.first();
    for (std::int32_t i = 1; i < list.count; ++i)
        if (seg[list.at[i]] < seg[best])
            best = list.at[i];
    return best;
}

struct SegmentPoints {
    IndexList peaks;
    IndexList troughs;
    IndexList flats;
};

SegmentPoints findPoints(std::span<const double> work, std::int32_t length)
{
    // Only the first length + 3 entries reach the flat-point test, so the differences and
    // the smoothing run over that prefix (the values are the same as over the whole array).
    const std::int32_t used = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t(length) + 3, work.size()));
    std::array<double, maxSegment + 3> d1{}, d2{}, d3{};
    CPtgDsp::Diff(work.data(), d1.data(), used);
    CPtgDsp::Diff(d1.data(), d2.data(), used);
    CPtgDsp::Smoothing(d2.data(), d3.data(), used, smoothingWidth);

    SegmentPoints points;
    for (std::int32_t j = 1; j <= length - 2; ++j) {
        if (work[j - 1] < work[j] && work[j] > work[j + 1])
            points.peaks.add(j);
        if (work[j - 1] > work[j] && work[j] < work[j + 1])
            points.troughs.add(j);
        if (d3[j - 1] == 0.0)
            points.flats.add(j);
    }
    return points;
}

// Of one or two flat points, the one with the larger segment value (the first when equal).
std::int32_t higherFlat(const IndexList& flats, std::span<const double> seg)
{
    return largestOf(flats, seg);
}

struct Systole {
    std::int32_t peak = 0;
    std::int32_t end = 0;
    std::int32_t validatedEnd = 0;
};

Systole findSystole(std::span<const double> pulse, std::int32_t width)
{
    const std::int32_t span = std::min<std::int32_t>(toInt32(std::ceil(1.5 * width)),
                                                     static_cast<std::int32_t>(pulse.size()));
    Systole systole;
    if (span <= 0)
        return systole;
    std::int32_t hpos = 0;
    double mn = pulse[0];
    for (std::int32_t j = 1; j < span; ++j) {
        if (pulse[j] > pulse[hpos])
            hpos = j;
        mn = std::min(mn, pulse[j]);
    }
    if (hpos < 0.2 * width || hpos > 0.9 * width)
        hpos = std::min(toInt32(std::ceil(0.4 * width)), span - 1);
    // The bound is compared with the plain pulse value, which is not mean-removed.
    const double bound = 0.3 * (pulse[hpos] - mn);
    std::int32_t end = span;
    if (!(pulse[hpos] > bound))
        end = hpos;
    else
        for (std::int32_t j = hpos + 1; j < span; ++j)
            if (pulse[j] <= bound) {
                end = j;
                break;
            }
    systole.peak = hpos;
    systole.end = end;
    systole.validatedEnd = (0.6 * width <= end && end <= width) ? end : toInt32(std::ceil(0.9 * width));
    return systole;
}

// b before the middle of (0, e): B = b.
void earlyTrough(const SegmentPoints& pts, std::span<const double> seg, PtgWaves& w, std::int32_t b)
{
    const std::int32_t e = w.e;
    w.B = b;
    const IndexList peaks = pts.peaks.between(b, e);
    if (!peaks.empty()) {
        w.c = largestOf(peaks, seg);
        const IndexList troughs = pts.troughs.between(w.c, e);
        if (!troughs.empty()) {
            w.d = smallestOf(troughs, seg);
            return;
        }
        const IndexList flats = pts.flats.from(w.c, e);
        if (flats.empty())
            w.d = w.c;
        else if (flats.count <= 2)
            w.d = (w.c + higherFlat(flats, seg)) / 2;
        else
            w.d = flats.third();
        return;
    }
    const std::int32_t u = toInt32(0.8 * (e - b));
    w.validatedEnd = u;
    const IndexList troughs = pts.troughs.between(b, b + u);
    if (!troughs.empty()) {
        w.d = smallestOf(troughs, seg);
        const IndexList flats = pts.flats.between(b, w.d);
        w.c = (flats.count == 1 || flats.count == 2) ? (w.d + higherFlat(flats, seg)) / 2 : w.d;
        return;
    }
    const IndexList flats = pts.flats.between(b, e);
    if (flats.empty())
        w.c = w.d = (e + b) / 2;
    else if (flats.count <= 2)
        w.c = w.d = (b + higherFlat(flats, seg)) / 2;
    else
        w.c = w.d = flats.third(); // the same rule as the neighbouring cases
}

// b at or after the middle of (0, e): it is taken as d.
void lateTrough(const SegmentPoints& pts, std::span<const double> seg, PtgWaves& w, std::int32_t b)
{
    w.d = b;
    const IndexList peaks = pts.peaks.between(5, b);
    if (!peaks.empty()) {
        w.c = largestOf(peaks, seg);
        const IndexList troughs = pts.troughs.between(2, w.c);
        if (!troughs.empty()) {
            w.B = smallestOf(troughs, seg);
            return;
        }
        const IndexList flats = pts.flats.between(2, w.c);
        w.B = flats.count >= 3 ? flats.third() : w.c; // one or two: as with none
        return;
    }
    const IndexList troughs = pts.troughs.between(2, b);
    if (!troughs.empty()) {
        w.B = smallestOf(troughs, seg);
        const IndexList flats = pts.flats.between(w.B, b);
        if (flats.empty())
            w.c = w.B;
        else if (flats.count <= 2)
            w.c = (b + higherFlat(flats, seg)) / 2;
        else
            w.c = flats.third();
        return;
    }
    const IndexList flats = pts.flats.between(2, b);
    if (flats.empty())
        w.c = w.B = b / 2;
    else if (flats.count <= 2)
        w.c = w.B = (b + higherFlat(flats, seg)) / 2;
    else
        w.c = w.B = flats.third();
}

void applyCorrections(const SegmentPoints& pts, std::span<const double> seg, PtgWaves& w)
{
    const IndexList peaksBeforeC = pts.peaks.between(w.B, w.c);
    if (!peaksBeforeC.empty())
        w.c = peaksBeforeC.last();

    const IndexList troughsBeforeB = pts.troughs.between(2, w.B);
    if (troughsBeforeB.count == 1) {
        const std::int32_t previousB = w.B;
        const std::int32_t t = troughsBeforeB.first();
        w.B = t;
        const IndexList peaks = pts.peaks.between(t - 1, previousB + 1); // t <= j <= B'
        if (!peaks.empty()) {
            if (seg[w.c] > 0)
                w.e = w.c;
            w.c = largestOf(peaks, seg);
        }
        w.d = previousB;
    }

    const IndexList peaksAfterD = pts.peaks.between(w.d, w.e);
    if (!peaksAfterD.empty() && seg[peaksAfterD.first()] > 0)
        w.e = peaksAfterD.first();
}

} // namespace

PtgWaves FindWaves(std::span<const double> work, std::int32_t length,
                   std::span<const double> pulseFromBeat, std::int32_t width)
{
    PtgWaves waves;
    // The rules place e up to 0.9 w and read the segment at every position they return; only
    // the widths the detector gives (22..60) keep those inside a segment of w + 2.
    if (width < minimumWidth || width > maximumWidth || length != width + 2 || length > maxSegment
        || std::int64_t(work.size()) < length)
        return waves;
    const std::span<const double> seg = work.first(length);
    const SegmentPoints pts = findPoints(work, length);
    const Systole systole = findSystole(pulseFromBeat, width);
    waves.endOfSystole = systole.end;
    waves.validatedEnd = systole.validatedEnd;

    IndexList ePeaks = pts.peaks.between(systole.peak, systole.validatedEnd);
    if (ePeaks.empty())
        ePeaks = pts.peaks.between(0.2 * width, width);
    waves.e = ePeaks.empty() ? systole.validatedEnd : largestOf(ePeaks, seg);

    const IndexList bTroughs = pts.troughs.between(2, waves.e);
    const std::int32_t b = bTroughs.empty() ? 0 : smallestOf(bTroughs, seg);
    waves.troughNearBeat = b >= waves.e - b ? 7 : 2;

    if (2 * b < waves.e)
        earlyTrough(pts, seg, waves, b);
    else
        lateTrough(pts, seg, waves, b);
    applyCorrections(pts, seg, waves);
    return waves;
}

void CPtgDsp::SearchWaves(const PtgSignals& prepared, std::int32_t position, std::int32_t width)
{
    const std::int32_t length = width + 2;
    m_nA = length;
    // The work array is cleared once per analysis, not per beat: the entries after this
    // beat's segment still hold an earlier beat's APG and reach the flat-point test.
    CutOff(prepared.apg.data(), m_segmentWork.data(), position, length);
    const PtgWaves waves = FindWaves(m_segmentWork, length, prepared.pulse.subspan(position), width);

    m_nX = waves.endOfSystole;
    m_nCU_A = waves.validatedEnd;
    m_nType = waves.troughNearBeat;
    m_nB1_Pos = waves.B;
    m_nC1_Pos = waves.c;
    m_nD1_Pos = waves.d;
    m_nE1_Pos = waves.e;

    _PWDATA& beat = m_pPwDataDown.back();
    beat.nPos = {23, waves.B + 24, waves.c + 24, waves.d + 24, waves.e + 24};
    const double* seg = m_segmentWork.data();
    beat.dAmp = {seg[0], seg[waves.B], seg[waves.c], seg[waves.d], seg[waves.e]};
}

} // namespace tessarin::engine
