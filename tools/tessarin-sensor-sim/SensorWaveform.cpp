#include "SensorWaveform.h"

#include "BeatShape.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace tessarin::sim {
namespace {

constexpr double kSamplesPerSecond = 500.0;
constexpr double kBaseline = 2000.0;       // of the stored sample, between beats
constexpr double kBeatScale = 0.15;        // of the designed beat: about 1200 from foot to peak
constexpr double kRespirationHz = 0.25;
constexpr double kWanderAmplitude = 30.0;  // breathing lifts and lowers the baseline a little
constexpr int kNoise = 16;                 // +- on every sample

const BeatShape& sensorBeat()
{
    static const BeatShape beat = scaledBeat(BeatShape{}, kBeatScale);
    return beat;
}

// Beat lengths stay within 20..200 beats a minute, whatever rate was asked for (not a
// number gives the shortest).
std::int64_t beatLengthSamples(double intervalMs)
{
    const double bounded = intervalMs >= 300.0 ? std::min(intervalMs, 3000.0) : 300.0;
    return std::llround(bounded * kSamplesPerSecond / 1000.0);
}

double sineAt(double hz, double seconds, double phase = 0.0)
{
    return std::sin(2.0 * std::numbers::pi * hz * seconds + phase);
}

std::vector<std::int32_t> readInt32File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::int32_t> values;
    unsigned char bytes[4];
    while (in.read(reinterpret_cast<char*>(bytes), 4)) {
        const std::uint32_t u = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8
            | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        values.push_back(static_cast<std::int32_t>(u));
    }
    return values;
}

} // namespace

std::uint16_t rawPulseForSample(double sample)
{
    const double raw = std::clamp(std::round(4096.0 - sample), 0.0, 65535.0);
    return static_cast<std::uint16_t>(raw);
}

PulseWave::PulseWave(double heartRateBpm, std::uint32_t seed)
    : m_meanIntervalMs(60000.0 / heartRateBpm)
    , m_random(seed)
{
    // The stream starts in the run-off of a beat, 60 % through it, with the beat before it
    // still fading; the first packets carry no interval.
    const std::int64_t length = beatLengthSamples(m_meanIntervalMs);
    const std::int64_t intoBeat = length * 6 / 10;
    m_onsets = {-length - intoBeat, -intoBeat};
    m_nextOnset = length - intoBeat;
}

std::int64_t PulseWave::nextBeatLength()
{
    const double t = static_cast<double>(m_sampleIndex) / kSamplesPerSecond;
    const double respiration = 45.0 * sineAt(kRespirationHz, t);
    const double slow = 30.0 * sineAt(0.1, t, 1.0);
    const double jitter = static_cast<double>(static_cast<int>(m_random() % 21) - 10);
    return beatLengthSamples(m_meanIntervalMs + respiration + slow + jitter);
}

SensorPacket PulseWave::next()
{
    if (m_sampleIndex == m_nextOnset) {
        m_rawInterval = static_cast<std::uint16_t>(m_sampleIndex - m_onsets.back());
        m_onsets.push_back(m_sampleIndex);
        m_nextOnset = m_sampleIndex + nextBeatLength();
    }
    const double beatDuration = beatDurationS * kSamplesPerSecond;
    while (m_onsets.size() > 1 && static_cast<double>(m_sampleIndex - m_onsets.front()) > beatDuration)
        m_onsets.pop_front();

    const double t = static_cast<double>(m_sampleIndex) / kSamplesPerSecond;
    double value = kBaseline + kWanderAmplitude * sineAt(kRespirationHz, t);
    for (const std::int64_t onset : m_onsets)
        value += beatValue(static_cast<double>(m_sampleIndex - onset) / kSamplesPerSecond, sensorBeat());
    // A plain modulo keeps the noise the same with every standard library, unlike the distributions.
    const int noise = static_cast<int>(m_random() % (2 * kNoise + 1)) - kNoise;
    ++m_sampleIndex;
    return {rawPulseForSample(value + noise), m_rawInterval};
}

SampleFileWave::SampleFileWave(const std::string& pulsePath, const std::string& intervalPath)
    : m_pulse(readInt32File(pulsePath))
{
    if (m_pulse.empty())
        throw std::runtime_error(pulsePath + " holds no sample");
    m_shift = std::max(0, *std::max_element(m_pulse.begin(), m_pulse.end()) - 4096);
    if (!intervalPath.empty())
        m_intervalMs = readInt32File(intervalPath);
}

SensorPacket SampleFileWave::next()
{
    const std::size_t i = m_index;
    m_index = (m_index + 1) % m_pulse.size();
    const std::int32_t ms = i < m_intervalMs.size() ? m_intervalMs[i] : 0;
    return {rawPulseForSample(double(m_pulse[i]) - m_shift), static_cast<std::uint16_t>(std::clamp(ms / 2, 0, 65535))};
}

} // namespace tessarin::sim
