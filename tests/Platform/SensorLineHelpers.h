#pragma once
// What the serial suites ask of the simulated sensor: a counter stream as fast as the line
// takes it, and the bytes its packets put on the line.
#include "SensorSimulator.h"

#include <cstdint>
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

} // namespace tessarin::testing
