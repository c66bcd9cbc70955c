// The device protocol through the real line: the serial-port layer on a simulated sensor,
// its blocks fed to the receiver the screens use.
#include "Console.h"
#include "DeviceProtocol.h"
#include "PacketDecoder.h"
#include "QtEventWait.h"
#include "SensorSimulator.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>

namespace tessarin {
namespace {

using namespace std::chrono_literals;
using sim::SensorOptions;
using sim::SensorSimulator;
using testing::waitUntil;

// Upper bound for each wait, generous so a slow machine still passes; the waits end as soon as
// their condition holds.
constexpr std::chrono::milliseconds kWait = 30s;

// One packet as the screen assembles it: the sample from the first callback paired with the
// interval from the second. The defaulted == lets ASSERT_EQ compare whole packets.
struct ReceivedPacket {
    std::int32_t sample = 0;
    std::uint16_t rawInterval = 0;
    bool operator==(const ReceivedPacket&) const = default;
};

// Lets gtest print a mismatching packet as {sample, interval}.
std::ostream& operator<<(std::ostream& out, const ReceivedPacket& p)
{
    return out << '{' << p.sample << ", " << p.rawInterval << '}';
}

// The packet the counter wave's k-th packet should become, with k counted from 1. The raw pulse
// goes through pulseSample before it is compared.
ReceivedPacket counterPacket(std::int64_t k)
{
    return {pulseSample(sim::counterRawPulse(k)), sim::counterRawInterval(k)};
}

// A screen's receive side: one port, one receiver, the packets it assembled.
class ReceivingScreen {
public:
    // Connects bytesReceived to the receiver before opening, so the first block is fed too. It
    // then resets the receiver and sends Preview to start the stream.
    explicit ReceivingScreen(const std::string& devicePath)
        : m_port(SerialPort::fromDevicePath(QString::fromStdString(devicePath)))
        , m_receiver(
              [this](std::int32_t sample) {
                  m_sample = sample;
                  return PacketReceiver::Flow::Continue;
              },
              [this](std::uint16_t raw) {
                  // Each interval closes a packet, pairing it with the sample held from the same
                  // packet.
                  packets.push_back({m_sample, raw});
                  return PacketReceiver::Flow::Continue;
              })
    {
        // A path that gives no port leaves the screen closed, so isOpen() is false and the test's
        // assert stops there.
        if (!m_port)
            return;
        m_port->setBaudRate(kSensorBaudRate);
        QObject::connect(m_port.get(), &SerialPort::bytesReceived, m_port.get(),
                         [this](const QByteArray& block) { m_receiver.feed(block); });
        m_port->open();
        m_receiver.reset();
        sendDeviceCommand(m_port.get(), DeviceCommand::Preview);
    }
    // Sends End so the simulated sensor stops streaming, then closes the port if one was made.
    ~ReceivingScreen()
    {
        sendDeviceCommand(m_port.get(), DeviceCommand::End);
        if (m_port)
            m_port->close();
    }
    bool isOpen() const { return m_port && m_port->isOpen(); }

    std::vector<ReceivedPacket> packets;

private:
    SerialPortHandle m_port;
    PacketReceiver m_receiver;
    // Sample of the packet being assembled, kept until its interval arrives.
    std::int32_t m_sample = 0;
};

TEST(SerialProtocol, TenTimesTheSensorRateLosesAndRepeatsNoPacket)
{
    constexpr std::int64_t kPackets = 25'000; // 5 s at 5000 packets per second
    SensorOptions options;
    options.wave = SensorOptions::Wave::Counter;
    // Ten times the real sensor's rate, so the port layer's buffering is stressed.
    options.packetsPerSecond = 10.0 * kSensorPacketsPerSecond;
    options.packetBudget = kPackets;
    SensorSimulator sensor(options);
    ConsoleCapture console;
    ReceivingScreen screen(sensor.devicePath());
    ASSERT_TRUE(screen.isOpen());

    ASSERT_TRUE(waitUntil([&] { return screen.packets.size() >= std::size_t(kPackets); }, kWait))
        << screen.packets.size() << " of " << kPackets;
    // Delivers any block still queued after the wait. The exact count that follows then also
    // catches a surplus, repeated packet.
    QCoreApplication::processEvents();
    ASSERT_EQ(screen.packets.size(), std::size_t(kPackets));
    // Packet k sits at index k-1. A lost or repeated packet shifts every later one, and the check
    // fails at the first of them.
    for (std::int64_t k = 1; k <= kPackets; ++k)
        ASSERT_EQ(screen.packets[std::size_t(k - 1)], counterPacket(k)) << "packet " << k;
    // Empty console: the receiver reported no framing trouble.
    EXPECT_EQ(console.text(), "");
}

TEST(SerialProtocol, GarbageSplitWritesAndADroppedByteOnTheLine)
{
    constexpr std::int64_t kPackets = 100;
    constexpr std::int64_t kDamaged = 10;
    SensorOptions options;
    options.wave = SensorOptions::Wave::Counter;
    options.packetsPerSecond = 0;
    options.packetBudget = kPackets;
    options.garbageBeforeFirstPacket = {0x00, 0x12};
    // Writes of 1 to 7 bytes split packets across blocks at varied offsets.
    options.writeSizes = {1, 2, 3, 4, 5, 6, 7};
    options.dropByteOfPacket = kDamaged;
    SensorSimulator sensor(options);
    ConsoleCapture console;
    ReceivingScreen screen(sensor.devicePath());
    ASSERT_TRUE(screen.isOpen());
    // Waits until the sensor has sent every packet before it waits on the screen.
    ASSERT_TRUE(waitUntil([&] { return sensor.packetsSent() == kPackets; }, kWait));

    // Packet 10 lost a byte and swallows the header of packet 11, whose other four bytes are
    // dropped one by one; from packet 12 on the framing is right again.
    constexpr std::size_t kExpected = (kDamaged - 1) + 1 + (kPackets - kDamaged - 1);
    // kExpected = 9 intact + 1 damaged + 89 intact (packets 12 to 100) = 99.
    ASSERT_TRUE(waitUntil([&] { return screen.packets.size() >= kExpected; }, kWait));
    QCoreApplication::processEvents();
    ASSERT_EQ(screen.packets.size(), kExpected);
    for (std::int64_t k = 1; k < kDamaged; ++k)
        EXPECT_EQ(screen.packets[std::size_t(k - 1)], counterPacket(k)) << "packet " << k;
    // Packet 11 is gone, so from packet 12 on, packet k sits at index k-2, e.g. packet 12 at index
    // 10. Index 9 holds the damaged packet 10 and is not checked.
    for (std::int64_t k = kDamaged + 2; k <= kPackets; ++k)
        EXPECT_EQ(screen.packets[std::size_t(k - 2)], counterPacket(k)) << "packet " << k;
    std::string sixLines;
    for (int i = 0; i < 6; ++i)
        sixLines += "No Header\n";
    EXPECT_EQ(console.text(), sixLines);
}

TEST(SerialProtocol, TheSensorHearsPreviewStartAndEndAtTheRightPackets)
{
    SensorOptions options;
    options.wave = SensorOptions::Wave::Counter;
    // Zero rate means the sensor streams as fast as the line takes the packets.
    options.packetsPerSecond = 0;
    SensorSimulator sensor(options);
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    std::int64_t packets = 0;
    bool started = false;
    PacketReceiver receiver([](std::int32_t) { return PacketReceiver::Flow::Continue; },
                            [&](std::uint16_t) {
                                // As the measurement screen: start after 5000 packets, end 500 later.
                                ++packets;
                                // Start goes out only on the 5001st packet, so the sensor's count
                                // of packets before Start must be at least 5001.
                                if (packets == 5001) {
                                    sendDeviceCommand(port.get(), DeviceCommand::Start);
                                    started = true;
                                } else if (packets == 5501) {
                                    sendDeviceCommand(port.get(), DeviceCommand::End);
                                    sendDeviceCommand(port.get(), DeviceCommand::End);
                                    // Closes the port inside the callback and returns EndBlock, so
                                    // the receiver handles no more of this block.
                                    port->close();
                                    return PacketReceiver::Flow::EndBlock;
                                }
                                return PacketReceiver::Flow::Continue;
                            });
    QObject::connect(port.get(), &SerialPort::bytesReceived, port.get(),
                     [&](const QByteArray& block) { receiver.feed(block); });
    port->open();
    sendDeviceCommand(port.get(), DeviceCommand::Preview);

    // The second end command may reach the sensor after its stream has stopped.
    const std::vector<std::uint8_t> commands{0x70, 0x55, 0x11, 0xAA, 0xAA};
    // The sensor ended its stream once. The next wait is left unchecked, because the comparison
    // after it reports any missing command bytes anyway.
    ASSERT_TRUE(waitUntil([&] { return sensor.streamsStopped() == 1; }, kWait));
    waitUntil([&] { return sensor.receivedBytes().size() >= commands.size(); }, kWait);
    EXPECT_TRUE(started);
    // The five bytes of Preview, Start and both End commands, in the order sent.
    EXPECT_EQ(sensor.receivedBytes(), commands);
    ASSERT_TRUE(sensor.startCommandAfter().has_value());
    EXPECT_GE(*sensor.startCommandAfter(), 5001);
    EXPECT_TRUE(sensor.unexpectedBytes().empty());
    // The port was closed by the interval callback, not by the test.
    EXPECT_FALSE(port->isOpen());
}

} // namespace
} // namespace tessarin
