#include "SensorWaveform.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace tessarin::sim {
namespace {

constexpr double kSamplesPerSecond = 500.0;
constexpr double kBaseline = 2000.0;  // of the stored sample
constexpr double kAmplitude = 900.0;  // of the systolic peak above the baseline
constexpr int kNoise = 16;            // +- on every sample

double gaussian(double x, double centre, double width)
{
    const double z = (x - centre) / width;
    return std::exp(-z * z);
}

// One beat over its phase 0..1: the systolic upstroke and peak, the notch where the two waves
// meet, the smaller diastolic wave, then the run-off towards the next beat.
double beatShape(double phase)
{
    return gaussian(phase, 0.16, 0.065) + 0.42 * gaussian(phase, 0.42, 0.09) + 0.12 * (1.0 - phase);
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
    // The stream starts in the run-off of a beat, so the first packets carry no interval.
    m_beatLength = std::llround(m_meanIntervalMs / 2.0);
    m_beatStart = -m_beatLength * 6 / 10;
}

void PulseWave::beginBeat()
{
    const double t = static_cast<double>(m_sampleIndex) / kSamplesPerSecond;
    const double respiration = 45.0 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
    const double slow = 30.0 * std::sin(2.0 * std::numbers::pi * 0.1 * t + 1.0);
    const double jitter = static_cast<double>(static_cast<int>(m_random() % 21) - 10);
    const double intervalMs = std::max(300.0, m_meanIntervalMs + respiration + slow + jitter);
    m_beatStart = m_sampleIndex;
    m_beatLength = std::llround(intervalMs / 2.0);
    m_rawInterval = static_cast<std::uint16_t>(m_beatLength);
}

SensorPacket PulseWave::next()
{
    if (m_sampleIndex - m_beatStart >= m_beatLength)
        beginBeat();
    const double phase = static_cast<double>(m_sampleIndex - m_beatStart) / static_cast<double>(m_beatLength);
    // A plain modulo keeps the noise the same with every standard library, unlike the distributions.
    const int noise = static_cast<int>(m_random() % (2 * kNoise + 1)) - kNoise;
    ++m_sampleIndex;
    return {rawPulseForSample(kBaseline + kAmplitude * beatShape(phase) + noise), m_rawInterval};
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
