#pragma once
// What the serial suites ask of the simulated sensor: a counter stream as fast as the line
// takes it, the bytes its packets put on the line, and a hold on its reading that ends by
// itself.
#include "SensorSimulator.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tessarin::testing {

// The counter wave as fast as the line takes it, `budget` packets per stream (-1: no limit).
inline sim::SensorOptions fastCounter(std::int64_t budget)
{
    sim::SensorOptions options;
    options.wave = sim::SensorOptions::Wave::Counter;
    options.packetsPerSecond = 0;
    options.packetBudget = budget;
    return options;
}

// The line bytes of the packets: a 0xFF marker, then pulse and interval high byte first.
inline std::vector<std::uint8_t> packetBytes(const std::vector<sim::SensorPacket>& packets)
{
    std::vector<std::uint8_t> bytes;
    for (const sim::SensorPacket& p : packets)
        bytes.insert(bytes.end(), {0xFF, std::uint8_t(p.rawPulse >> 8), std::uint8_t(p.rawPulse),
                                   std::uint8_t(p.rawInterval >> 8), std::uint8_t(p.rawInterval)});
    return bytes;
}

// How long a held sensor stays held unless the test lets go: a send, close or event loop that
// waited for the line to take its bytes would keep the test from letting go, and so stall for
// the whole limit, instead of hanging the suite.
inline constexpr std::chrono::milliseconds kHoldLimit = std::chrono::seconds(12);

// Holds the sensor's reading until release(), or until `limit` has passed without one. A
// host whose send or event loop waits for the line to take its bytes never gets to release()
// itself: the line then stays full for the whole limit, and the wait takes that long.
class HeldReading {
public:
    HeldReading(sim::SensorSimulator& sensor, std::chrono::milliseconds limit) : m_sensor(sensor)
    {
        m_sensor.holdReading(true);
        m_limit = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, limit, [this] { return m_released; })) {
                m_releasedByLimit = true;
                m_sensor.holdReading(false);
            }
        });
    }
    ~HeldReading() { release(); }
    HeldReading(const HeldReading&) = delete;
    HeldReading& operator=(const HeldReading&) = delete;

    // Lets the sensor read again; false when the limit had already done so.
    bool release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        if (m_limit.joinable())
            m_limit.join();
        m_sensor.holdReading(false);
        return !m_releasedByLimit;
    }

private:
    sim::SensorSimulator& m_sensor;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    bool m_releasedByLimit = false;
    std::thread m_limit; // last: starts after everything above exists
};

} // namespace tessarin::testing
