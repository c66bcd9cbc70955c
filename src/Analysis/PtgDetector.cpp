// The beat detector of the APG analysis and the bookkeeping of each accepted beat: its
// position, the segment width, the interval output and the windows.
#include "EngineNumbers.h"
#include "PtgDsp.h"

#include <algorithm>
#include <cmath>

namespace tessarin::engine {
namespace {

constexpr double peakDropRatio = 0.5;      // a sample below half the running maximum ends it
constexpr std::int32_t maximumHoldSamples = 10;
constexpr std::int32_t windowLead = 24;    // window entry 24 is the beat position
constexpr std::int32_t windowLength = 120;
constexpr std::int32_t intervalMsPerPosition = 10; // one decimated position is 10 ms
constexpr std::int32_t fullRatePerPosition = 5;
constexpr std::int32_t lostRhythmSamples = 300;    // three seconds without an accepted beat
constexpr std::int32_t beatsBeforeThresholdMoves = 8;
constexpr std::int64_t rearmWindow = 600;          // each of the three windows, six seconds
// The wave search reads at most a 64-entry segment and the three entries after it, so the
// segment work array needs no more than these, however long the recording.
constexpr std::size_t segmentWorkLength = 64 + 3;

} // namespace

void CPtgDsp::DetectBeats(const PtgRunRules& rules, const PtgSignals& prepared)
{
    m_pPwDataDown.clear();
    m_beatMarks.clear();
    m_noisePeaks.clear();
    m_signalMedian = m_noiseMedian = 0.0;
    m_spacingSum = 0;
    m_rearmPositions.clear();
    m_intervalPositions.clear();
    m_beatsBeforeRearm = 0;
    m_noiseBeforeRearm = 0;
    m_segmentWork.assign(std::min(prepared.apg.size(), segmentWorkLength), 0.0);
    // Accepted beats lie more than the refractory minimum apart, which bounds the table;
    // reserving it once saves copying the records as the table grows. The space is kept for
    // the next analysis of the same object.
    const std::size_t mostBeats = std::size_t(std::max<std::int64_t>(rules.positions, 0))
                                / std::size_t(std::max(rules.refractoryMinimum, 0) + 1) + 2;
    m_pPwDataDown.reserve(mostBeats);
    m_beatMarks.reserve(mostBeats);

    const std::int64_t positions = std::min<std::int64_t>(rules.positions, prepared.apg.size());
    for (std::int64_t i = 0; i < positions; ++i) {
        const double x = prepared.apg[i];
        m_dLData = x;
        m_dPEAK = 0;
        const std::int32_t r = m_nRefractory;
        m_nRefractory = r + 1;
        if (m_nTimeSinceMax > 0)
            ++m_nTimeSinceMax;

        if (x > m_dLastDatum && x > m_dMaxValue) {
            m_dMaxValue = x;
            if (x > 0)
                m_nTimeSinceMax = 1;
            m_dLastDatum = x;
            continue;
        }
        if (x < peakDropRatio * m_dMaxValue || m_nTimeSinceMax > maximumHoldSamples) {
            const double peak = m_dMaxValue;
            m_dPEAK = peak;
            m_nMaxValue_Pos = static_cast<std::int32_t>(i) - m_nTimeSinceMax;
            m_dMaxValue = 0;
            m_nTimeSinceMax = 0;
            m_dLastDatum = x;
            if (peak == 0)
                continue;
            if (rules.rearmAfterLostRhythm && RhythmLost(r, i))
                Rearm(prepared.apg, positions, i);
            if (peak >= m_dThreshold && r >= rules.refractoryMinimum)
                AcceptBeat(rules, prepared);
            else
                NoteNoisePeak(peak);
            continue;
        }
        m_dLastDatum = x;
    }
}

// A stretch of artefacts can be taken as beats whose large values lift the signal median;
// the threshold then stays above every real beat, and since only an accepted beat moves the
// signal median, nothing brings it down again. So after three seconds without a beat the
// detector starts over as it starts at the beginning of a recording, from the APG ahead.
bool CPtgDsp::RhythmLost(std::int32_t r, std::int64_t i) const
{
    return m_nACount >= beatsBeforeThresholdMoves && r >= lostRhythmSamples
        && (m_rearmPositions.empty() || i - m_rearmPositions.back() >= lostRhythmSamples);
}

// The threshold from the three six-second windows from i on (the last 18 s when fewer
// remain), with the true median of their maxima; the medians and the counts of their
// updates start again. Beat numbering, spacings and the distance buffer go on unchanged.
void CPtgDsp::Rearm(std::span<const double> apg, std::int64_t positions, std::int64_t i)
{
    const std::int64_t start = std::max<std::int64_t>(0, std::min(i, positions - 3 * rearmWindow));
    double maxima[3];
    for (std::int64_t w = 0; w < 3; ++w) {
        maxima[w] = 0.0;
        const std::int64_t first = start + w * rearmWindow;
        const std::int64_t end = std::min(first + rearmWindow, positions);
        for (std::int64_t at = first; at < end; ++at)
            maxima[w] = std::max(maxima[w], apg[std::size_t(at)]);
    }
    std::sort(maxima, maxima + 3);
    m_dThreshold = 0.3 * maxima[1];
    m_signalMedian = m_noiseMedian = 0.0;
    m_beatsBeforeRearm = m_nACount;
    m_noiseBeforeRearm = m_noisePeaks.size();
    m_rearmPositions.push_back(i);
}

void CPtgDsp::NoteNoisePeak(double peak)
{
    m_noisePeaks.push_back(peak);
    ++m_nNCount;
    if (m_noisePeaks.size() - m_noiseBeforeRearm >= 8 && m_nACount - m_beatsBeforeRearm >= 8) {
        m_noiseMedian = Filter_Median1D_FreeIndex(m_noisePeaks.data() + m_noisePeaks.size() - 4, 4);
        m_dThreshold = m_noiseMedian + 0.5 * (m_signalMedian - m_noiseMedian);
    }
}

namespace {

// The position is the largest APG value 1..5 samples after the running maximum (q is one
// before it); among equal values the latest wins. Only positions inside the array are read.
std::int64_t beatPosition(std::span<const double> apg, std::int64_t q)
{
    const std::int64_t size = static_cast<std::int64_t>(apg.size());
    std::int64_t best = -1;
    for (std::int64_t at = q + 6; at >= q + 2; --at) {
        if (at < 0 || at >= size)
            continue;
        if (best < 0 || apg[at] > apg[best])
            best = at;
    }
    return best >= 0 ? best : std::clamp<std::int64_t>(q, 0, size - 1);
}

} // namespace

void CPtgDsp::AcceptBeat(const PtgRunRules& rules, const PtgSignals& prepared)
{
    const std::int32_t k = m_nACount;
    PtgBeatMark mark;
    mark.position = static_cast<std::int32_t>(beatPosition(prepared.apg, m_nMaxValue_Pos));
    mark.value = prepared.apg[std::size_t(mark.position)];
    m_beatMarks.push_back(mark);
    m_pPwDataDown.emplace_back();
    ++m_nPeakCount;
    m_bAPeak_Flag = true;

    UpdateBeatStatistics(k);
    m_beatMarks[k].spacing = m_nRefractory;
    m_spacingSum += m_nRefractory;
    m_nRefractory = 0;
    SearchIfTheSegmentFits(rules, prepared, k);

    m_bAPeak_Flag = false;
    ++m_nACount;
}

// The distance buffer from the third beat on and the median distance from the eighth on;
// the signal median and threshold from the eighth beat since the start or the last re-arm.
void CPtgDsp::UpdateBeatStatistics(std::int32_t k)
{
    if (k >= 2) {
        std::copy(m_arrayAtoABuff.begin() + 1, m_arrayAtoABuff.begin() + 5, m_arrayAtoABuff.begin());
        m_arrayAtoABuff[4] = m_beatMarks[k].position - m_beatMarks[k - 1].position;
    }
    if (k < 7)
        return;
    double distances[5];
    for (int j = 0; j < 5; ++j)
        distances[j] = m_arrayAtoABuff[j];
    m_nStandard = toInt32(Filter_Median1D_FreeIndex(distances, 5));
    if (k - m_beatsBeforeRearm < 7)
        return;
    double values[5];
    for (int j = 0; j < 5; ++j)
        values[j] = m_beatMarks[k - 4 + j].value;
    m_signalMedian = Filter_Median1D_FreeIndex(values, 5);
    m_dThreshold = m_noiseMedian + 0.5 * (m_signalMedian - m_noiseMedian);
}

// The segment width from the mean spacing of all beats so far, then the wave search and the
// interval to the previous beat when the segment fits before the end.
void CPtgDsp::SearchIfTheSegmentFits(const PtgRunRules& rules, const PtgSignals& prepared, std::int32_t k)
{
    const std::int64_t limit = std::min<std::int64_t>(
        rules.positions, std::min(prepared.apg.size(), prepared.pulse.size()));
    const std::int64_t p = m_beatMarks[k].position;
    if (p + 2 * std::int64_t(m_nSWN) >= limit)
        return;
    const std::int64_t mean = m_spacingSum / (std::int64_t(k) + 1);
    std::int32_t width = toInt32(std::ceil(0.7 * static_cast<double>(mean)));
    if (width > 60)
        width = 50; // 50, not 60
    m_nSWN = width;
    if (p + 2 * std::int64_t(width) >= limit)
        return;
    SearchWaves(prepared, m_beatMarks[k].position, width);
    m_beatMarks[k].wavesFound = true;
    if (k == 0)
        return;
    const std::int64_t previous = m_beatMarks[k - 1].position;
    std::int64_t interval = intervalMsPerPosition * (p - previous);
    if (interval < 0 && rules.clampNegativeIntervals)
        interval = 0;
    const std::int64_t at = fullRatePerPosition * previous;
    if (at < 0 || at >= std::int64_t(prepared.intervals.size()))
        return;
    prepared.intervals[std::size_t(at)] = static_cast<std::int32_t>(interval);
    m_intervalPositions.push_back(at);
}

void CPtgDsp::FillWindows(const PtgRunRules& rules, const PtgSignals& prepared)
{
    for (std::size_t k = 0; k < m_beatMarks.size(); ++k)
        FillWindowsOf(rules, prepared, k);
}

void CPtgDsp::FillWindowsOf(const PtgRunRules& rules, const PtgSignals& prepared, std::size_t k)
{
    const std::int64_t limit = std::min<std::int64_t>(
        rules.positions, std::min(prepared.apg.size(), prepared.pulse.size()));
    const std::int64_t p = m_beatMarks[k].position;
    if (p < windowLead || p + 96 >= limit)
        return;
    _PWDATA& beat = m_pPwDataDown[k];
    for (std::int64_t w = 0; w < windowLength; ++w) {
        const std::int64_t at = p - windowLead + w;
        if (at == 0)
            continue;
        beat.dPulse[w] = prepared.pulse[at];
        beat.dApg[w] = prepared.apg[at];
    }
}

} // namespace tessarin::engine
