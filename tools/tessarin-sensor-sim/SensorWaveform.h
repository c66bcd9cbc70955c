#pragma once
// What the simulated sensor streams: one raw pulse and one raw interval per packet, as the
// sensor puts them on the line (the application stores 4096 - raw pulse, and raw interval x 2 ms).
#include <cstdint>
#include <deque>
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

// The default wave: a pulse at 500 samples per second that the analyses read like a real one.
// Each beat is the designed beat shape (steep systolic upstroke, slower fall, dicrotic notch,
// diastolic wave) at the sensor's scale, on a DC offset of 2000 with a slight respiratory
// wander, overlapping the next beat as a real pulse does. The beat intervals vary with a
// respiratory (0.25 Hz) and a slower (0.1 Hz) component plus a little seeded jitter, and every
// sample carries seeded noise of +-16, so that no block of 100 samples is ever flat.
//
// A packet's interval is the one that ended with the latest beat, as the sensor measures it;
// the sensor was already on the finger before the stream, so only the packets before the
// stream's first beat carry 0.
class PulseWave {
public:
    PulseWave(double heartRateBpm, std::uint32_t seed);
    SensorPacket next();

    // Sample index (0 = the stream's first packet) of the latest beat's onset so far; negative
    // before the stream's first beat.
    std::int64_t latestBeatOnset() const { return m_onsets.back(); }

private:
    std::int64_t nextBeatLength(); // samples, from the rate and the modulation at this time

    double m_meanIntervalMs;
    std::mt19937 m_random;
    std::int64_t m_sampleIndex = 0;
    std::deque<std::int64_t> m_onsets; // the beats still adding to the wave, earliest first
    std::int64_t m_nextOnset = 0;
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
