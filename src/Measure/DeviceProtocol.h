#pragma once
// What the pulse sensor and the host say to each other, shared by the measurement screen and
// the serial-port window.
//
// The line runs at 115200 baud, 8N1. The host sends one- and two-byte commands and the sensor
// never answers them; between the preview and the end command it streams 5-byte packets at
// 500 per second (the frame is documented at decodePacketByte in PacketDecoder.h).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessarin {

class SerialPort;

inline constexpr std::uint8_t CMD_ECGSELECT = 0x71; // electrocardiogram channel; never sent
inline constexpr std::uint8_t CMD_PPGSELECT = 0x70; // pulse-wave channel; first preview byte
inline constexpr std::uint8_t CMD_PREVIEW = 0x55;   // start streaming; second preview byte
inline constexpr std::uint8_t CMD_START = 0x11;     // start the measurement
inline constexpr std::uint8_t CMD_END = 0xAA;       // end streaming

inline constexpr qint32 kSensorBaudRate = 115200;
inline constexpr int kSensorPacketsPerSecond = 500;

// Receive state: where the next byte goes in the packet.
enum class PACKET : std::uint8_t {
    Header = 0,
    PulseHigh = 1,
    PulseLow = 2,
    IntervalHigh = 3,
    IntervalLow = 4,
};

// Measurement state of a serial screen.
enum class MEASUREMENT : std::uint8_t {
    Preview = 0, // stream running, values shown, nothing stored
    Start = 1,   // measurement running
    Stop = 2,    // idle; the state of a new screen
};

enum class DeviceCommand { Preview, Start, End };

// The bytes of a command, always sent as one block: the preview is 0x70 0x55 in one write.
QByteArray commandBytes(DeviceCommand command);

// Sends the command in one call when there is a port; without one it does nothing.
void sendDeviceCommand(SerialPort* port, DeviceCommand command);

// The sample stored and analysed: the wave is inverted against 4096.
constexpr std::int32_t pulseSample(std::uint16_t rawPulse)
{
    return 4096 - std::int32_t{rawPulse};
}

// The beat interval in milliseconds (the sensor counts 2 ms steps); 0 means no beat value.
constexpr std::int32_t beatIntervalMs(std::uint16_t rawInterval)
{
    return std::int32_t{rawInterval} * 2;
}

// Beats per minute from a raw interval; none for a raw 0.
constexpr std::optional<double> heartRateBpm(std::uint16_t rawInterval)
{
    if (rawInterval == 0)
        return std::nullopt;
    return 60000.0 / beatIntervalMs(rawInterval);
}

// The heart rate as the screens show it: the integer part.
constexpr int shownHeartRate(double bpm)
{
    return static_cast<int>(bpm); // at most 30000, so it fits
}

// The console line of a serial screen for the port's error notification.
void printSerialError(const QString& portDescription, const QString& errorText);

} // namespace tessarin
