// The device protocol on its own: frame decoding over byte tables, the derived values, the
// commands, and the display filter against the difference equation it stands for.
#include "Console.h"
#include "DeviceProtocol.h"
#include "DisplayFilter.h"
#include "PacketDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The complete outcome of feeding bytes through a receiver. The defaulted == lets one EXPECT_EQ
// compare samples, intervals, the No Header count and the ending state together.
struct Decoded {
    std::vector<std::int32_t> samples;
    std::vector<std::uint16_t> intervals;
    int noHeader = 0;
    PACKET finalState = PACKET::Header;
    bool operator==(const Decoded&) const = default;
};

// Lets gtest print a Decoded readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Decoded& d)
{
    out << "samples";
    for (auto s : d.samples)
        out << ' ' << s;
    out << " intervals";
    for (auto i : d.intervals)
        out << ' ' << i;
    return out << " noHeader " << d.noHeader << " state " << int(d.finalState);
}

// Feeds the blocks one after another through a receiver, as the screens do.
Decoded receive(const std::vector<Bytes>& blocks)
{
    Decoded d;
    PacketReceiver receiver(
        [&](std::int32_t sample) {
            d.samples.push_back(sample);
            return PacketReceiver::Flow::Continue;
        },
        [&](std::uint16_t raw) {
            d.intervals.push_back(raw);
            return PacketReceiver::Flow::Continue;
        });
    // The capture collects the receiver's console output while the blocks are fed.
    ConsoleCapture console;
    // All blocks go through the same receiver, so a packet split across blocks must be continued
    // from the state the previous block left.
    for (const Bytes& block : blocks)
        receiver.feed(QByteArrayView(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    std::string text = console.text();
    // Searching again from at + 1 counts every occurrence, including adjacent ones.
    for (std::size_t at = text.find("No Header\n"); at != std::string::npos; at = text.find("No Header\n", at + 1))
        ++d.noHeader;
    // "No Header\n" is 10 characters, so this requires that the console got nothing but those
    // lines.
    EXPECT_EQ(text.size(), std::size_t(d.noHeader) * 10) << "only \"No Header\" lines: " << text;
    d.finalState = receiver.state();
    return d;
}

const Bytes kPacket{0xFF, 0x0F, 0xA0, 0x01, 0x9A}; // raw pulse 4000, raw interval 410

TEST(PacketDecoding, TableOfWholeShortDamagedAndGarbageFrames)
{
    struct Case {
        const char* name;
        Bytes bytes;
        Decoded expected;
    };
    const std::vector<Case> cases{
        {"one packet", kPacket, {{96}, {410}, 0, PACKET::Header}},
        {"garbage before the first header", {0x00, 0x12, 0xFF, 0x0F, 0xA0, 0x01, 0x9A}, {{96}, {410}, 2, PACKET::Header}},
        {"garbage only", {0x00, 0x12}, {{}, {}, 2, PACKET::Header}},
        {"0xFF as data", {0xFF, 0xFF, 0x10, 0xFF, 0x00}, {{4096 - 0xFF10}, {0xFF00}, 0, PACKET::Header}},
        {"all 0xFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {{4096 - 0xFFFF}, {0xFFFF}, 0, PACKET::Header}},
        {"raw pulse 0 and interval 0", {0xFF, 0x00, 0x00, 0x00, 0x00}, {{4096}, {0}, 0, PACKET::Header}},
        {"header only", {0xFF}, {{}, {}, 0, PACKET::PulseHigh}},
        {"short: pulse, no interval", {0xFF, 0x0F, 0xA0}, {{96}, {}, 0, PACKET::IntervalHigh}},
        {"short: one interval byte", {0xFF, 0x0F, 0xA0, 0x01}, {{96}, {}, 0, PACKET::IntervalLow}},
        // Packet 1 lost its pulse low byte: it swallows the next header, the rest of packet 2
        // is four "No Header", and packet 3 is read right.
        {"a dropped byte resynchronises at the next header",
         {0xFF, 0x0F, 0x01, 0x9A, 0xFF, 0x00, 0x10, 0x00, 0x05, 0xFF, 0x00, 0x20, 0x00, 0x06},
         {{4096 - 0x0F01, 4096 - 0x0020}, {0x9AFF, 6}, 4, PACKET::Header}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receive({c.bytes}), c.expected) << c.name;
}

TEST(PacketDecoding, APacketSplitAfterAnyByteGivesTheSameValues)
{
    // Two packets back to back, the second with raw pulse 0xFF10 and interval 0.
    Bytes two = kPacket;
    two.insert(two.end(), {0xFF, 0xFF, 0x10, 0x00, 0x00});
    const Decoded whole = receive({two});
    ASSERT_EQ(whole, (Decoded{{96, 4096 - 0xFF10}, {410, 0}, 0, PACKET::Header}));
    // The cut runs to two.size() inclusive, so it also covers an empty first or an empty second
    // block.
    for (std::size_t cut = 0; cut <= two.size(); ++cut) {
        const Bytes first(two.begin(), two.begin() + std::ptrdiff_t(cut));
        const Bytes second(two.begin() + std::ptrdiff_t(cut), two.end());
        EXPECT_EQ(receive({first, second}), whole) << "split after byte " << cut;
    }
    std::vector<Bytes> singles;
    for (std::uint8_t byte : two)
        singles.push_back({byte});
    EXPECT_EQ(receive(singles), whole) << "one byte per block";
}

TEST(PacketDecoding, PureStepReportsEachFieldAndKeepsTheOtherValue)
{
    // decodePacketByte is pure: it returns a new decoder with the event, so the test must store
    // step.decoder each time.
    PacketDecoder decoder;
    std::vector<PacketEvent> events;
    for (std::uint8_t byte : kPacket) {
        const PacketStep step = decodePacketByte(decoder, byte);
        decoder = step.decoder;
        events.push_back(step.event);
    }
    // A PulseComplete event comes after the third byte and PacketComplete after the fifth; the
    // header and the high bytes give None.
    EXPECT_EQ(events, (std::vector<PacketEvent>{PacketEvent::None, PacketEvent::None, PacketEvent::PulseComplete,
                                                PacketEvent::None, PacketEvent::PacketComplete}));
    EXPECT_EQ(decoder.rawPulse, 4000);
    EXPECT_EQ(decoder.rawInterval, 410);
    // After a whole packet the decoder is back at Header, so a non-0xFF byte is NoHeader and the
    // state stays Header.
    EXPECT_EQ(decodePacketByte(decoder, 0x12).event, PacketEvent::NoHeader);
    EXPECT_EQ(decodePacketByte(decoder, 0x12).decoder.state, PACKET::Header);
}

TEST(PacketDecoding, AHandlerThatEndsTheBlockDropsItsRest)
{
    int packets = 0;
    // The interval handler asks to end the block after each packet.
    PacketReceiver receiver([](std::int32_t) { return PacketReceiver::Flow::Continue; },
                            [&](std::uint16_t) {
                                ++packets;
                                return PacketReceiver::Flow::EndBlock;
                            });
    Bytes two = kPacket;
    two.insert(two.end(), kPacket.begin(), kPacket.end());
    const QByteArrayView block(reinterpret_cast<const char*>(two.data()), qsizetype(two.size()));
    // feed stops after the first packet's five bytes and reports 5, dropping the second packet in
    // the block.
    EXPECT_EQ(receiver.feed(block), 5);
    EXPECT_EQ(packets, 1);
    // Feeding the remaining five bytes decodes the second packet, so ending a block leaves the
    // state at Header.
    EXPECT_EQ(receiver.feed(block.sliced(5)), 5) << "the next block starts at Header";
    EXPECT_EQ(packets, 2);

    // Three bytes stop just after the pulse, leaving the receiver waiting for the interval high
    // byte; reset returns it to Header.
    receiver.feed(block.first(3));
    EXPECT_EQ(receiver.state(), PACKET::IntervalHigh);
    receiver.reset();
    EXPECT_EQ(receiver.state(), PACKET::Header);
}

TEST(DeviceProtocol, DerivedValuesAndHeartRate)
{
    // pulseSample is 4096 - raw, so raw 65535 gives -61439.
    EXPECT_EQ(pulseSample(4000), 96);
    EXPECT_EQ(pulseSample(0), 4096);
    EXPECT_EQ(pulseSample(65535), -61439);
    // The interval in milliseconds is twice the raw value. The heart rate is 60000 / ms, so 410
    // gives 60000 / 820 ≈ 73.17 (shown as 73), and raw 1 gives 60000 / 2 = 30000.
    EXPECT_EQ(beatIntervalMs(410), 820);
    ASSERT_TRUE(heartRateBpm(410).has_value());
    EXPECT_NEAR(*heartRateBpm(410), 73.1707, 1e-4);
    EXPECT_EQ(shownHeartRate(*heartRateBpm(410)), 73);
    // Raw 0 would divide by zero, so no rate is given.
    EXPECT_EQ(heartRateBpm(0), std::nullopt);
    EXPECT_EQ(*heartRateBpm(1), 30000.0);
}

TEST(DeviceProtocol, CommandsAndStates)
{
    EXPECT_EQ(commandBytes(DeviceCommand::Preview), QByteArray("\x70\x55", 2));
    EXPECT_EQ(commandBytes(DeviceCommand::Start), QByteArray("\x11", 1));
    EXPECT_EQ(commandBytes(DeviceCommand::End), QByteArray("\xAA", 1));
    EXPECT_EQ(CMD_ECGSELECT, 0x71);
    EXPECT_EQ(static_cast<int>(PACKET::IntervalLow), 4);
    EXPECT_EQ(static_cast<int>(MEASUREMENT::Stop), 2);
    sendDeviceCommand(nullptr, DeviceCommand::End); // no port: nothing happens

    // printSerialError writes one line naming the port and the error text.
    ConsoleCapture console;
    printSerialError(QStringLiteral("/dev/pts/3"), QStringLiteral("Permission error while locking the device"));
    EXPECT_EQ(console.text(), "Serial port (/dev/pts/3) encountered error: Permission error while locking the device\n");
}

// y[n] = 0.001 (b0 x[n] + b1 x[n-1] + b2 x[n-2] + b3 x[n-3]) - a1 y[n-1] - a2 y[n-2] - a3 y[n-3]
std::vector<double> referenceLowPass(const std::vector<double>& x)
{
    // Coefficients are read from the filter itself, so this checks the recursion, not the
    // coefficient values.
    const auto& a = DisplayFilter::a;
    const auto& b = DisplayFilter::b;
    std::vector<double> y(x.size(), 0.0);
    // Samples before the start read as 0, matching a filter whose history starts at zero.
    auto at = [](const std::vector<double>& v, std::ptrdiff_t i) { return i < 0 ? 0.0 : v[std::size_t(i)]; };
    for (std::ptrdiff_t n = 0; n < std::ptrdiff_t(x.size()); ++n) {
        double acc = 0.0;
        for (std::ptrdiff_t k = 0; k < 4; ++k)
            acc += 0.001 * b[std::size_t(k)] * at(x, n - k);
        for (std::ptrdiff_t k = 1; k < 4; ++k)
            acc -= a[std::size_t(k)] * at(y, n - k);
        y[std::size_t(n)] = acc;
    }
    return y;
}

TEST(DisplayFilter, MatchesItsDifferenceEquationAndSettlesAtItsGain)
{
    DisplayFilter first;
    // At n = 0 only the b0 term is nonzero, so the first output for input 1000 is 0.001 * b0 *
    // 1000 = b0.
    EXPECT_NEAR(first.lowPassFilter(1000.0), 0.2983, 1e-12);

    DisplayFilter constant;
    double y = 0.0;
    // After 5000 steps of a constant input the output has settled at its DC gain, 994.25 / 1000.
    for (int n = 0; n < 5000; ++n)
        y = constant.lowPassFilter(1000.0);
    EXPECT_NEAR(y, 994.25, 1e-6);

    // The fixed seed makes the 2000 inputs, drawn from -2048 to 2047, the same on every run.
    std::mt19937 random(7);
    std::vector<double> x;
    for (int n = 0; n < 2000; ++n)
        x.push_back(double(random() % 4096) - 2048.0);
    const std::vector<double> expected = referenceLowPass(x);
    DisplayFilter filter;
    for (std::size_t n = 0; n < x.size(); ++n)
        ASSERT_NEAR(filter.lowPassFilter(x[n]), expected[n], 1e-9 * (1.0 + std::abs(expected[n]))) << "n = " << n;
}

TEST(ApgTrace, IsTheSecondDifference)
{
    ApgTrace apg;
    // Each output is x[n] - 2x[n-1] + x[n-2] with earlier inputs taken as 0: 10, then 12 - 20 =
    // -8, then 15 - 24 + 10 = 1.
    EXPECT_EQ(apg.next(10.0), 10.0);
    EXPECT_EQ(apg.next(12.0), -8.0);
    EXPECT_EQ(apg.next(15.0), 1.0);
    EXPECT_EQ(apg.next(15.0), -3.0); // 15 - 30 + 12
}

} // namespace
} // namespace tessarin
