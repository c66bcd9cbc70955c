#pragma once
// What the simulated sensor streams: one raw pulse and one raw interval per packet, as the
// sensor puts them on the line (the application stores 4096 - raw pulse, and raw interval x 2 ms).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tessarin::sim {

struct SensorPacket {
    std::uint16_t rawPulse = 0;
    std::uint16_t rawInterval = 0; // 2 ms steps; 0 until the first beat
    bool operator==(const SensorPacket&) const = default;
};

// Raw pulse for a wanted sample s: raw = 4096 - s, kept to 0..65535.
std::uint16_t rawPulseForSample(double sample);

// Counter mode: packet k (1-based within a stream) is an exact function of k, so that a test
// can compute every stored value. The pulse is a sawtooth that is never flat.
constexpr std::uint16_t counterRawPulse(std::int64_t k)
{
    return static_cast<std::uint16_t>(1000 + k % 2000);
}
constexpr std::uint16_t counterRawInterval(std::int64_t k)
{
    return k % 7 == 0 ? 0 : static_cast<std::uint16_t>(300 + k % 200);
}

// A pulse wave at 500 samples per second: each beat a systolic peak, a dicrotic notch and a
// diastolic wave, the beat intervals varying with a respiratory (0.25 Hz) and a slower
// (0.1 Hz) component plus a little seeded jitter, and seeded noise of +-16 on every sample,
// so that no block of 100 samples is ever flat.
class PulseWave {
public:
    PulseWave(double heartRateBpm, std::uint32_t seed);
    SensorPacket next();

private:
    void beginBeat();

    double m_meanIntervalMs;
    std::mt19937 m_random;
    std::int64_t m_sampleIndex = 0;
    std::int64_t m_beatStart = 0;
    std::int64_t m_beatLength = 0; // samples
    std::uint16_t m_rawInterval = 0;
};

// A stored sample file (little-endian int32 pulse samples), optionally with its interval file
// (int32 milliseconds), streamed in a loop. The sensor cannot send a sample above 4096, so a
// recording that goes higher (the shared recordings span 0..60000) is shifted down as a whole:
// its shape, beats and intervals stay, the stored values differ by shift().
class SampleFileWave {
public:
    // Throws std::runtime_error when the pulse file cannot be read or holds no sample.
    SampleFileWave(const std::string& pulsePath, const std::string& intervalPath);
    SensorPacket next();
    void restart() { m_index = 0; }
    std::int32_t shift() const { return m_shift; }

private:
    std::vector<std::int32_t> m_pulse;
    std::int32_t m_shift = 0;
    std::vector<std::int32_t> m_intervalMs;
    std::size_t m_index = 0;
};

} // namespace tessarin::sim
