#pragma once
// The receive side of the device protocol: 5-byte packets assembled byte by byte, across
// received blocks.
#include "DeviceProtocol.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>

namespace tessarin {

// The receive fields of a serial screen.
struct PacketDecoder {
    PACKET state = PACKET::Header;
    std::uint16_t rawPulse = 0;    // being assembled, then complete from PulseLow on
    std::uint16_t rawInterval = 0; // being assembled, then complete at IntervalLow
};

enum class PacketEvent {
    None,           // a byte taken into the packet
    NoHeader,       // a byte other than 0xFF where a packet must begin; dropped
    PulseComplete,  // rawPulse holds the packet's pulse value
    PacketComplete, // rawInterval holds the packet's interval value; the packet is whole
};

struct PacketStep {
    PacketDecoder decoder;
    PacketEvent event = PacketEvent::None;
};

// One received byte. The packet is
//   offset 0  0xFF        header
//   offset 1  pulse hi    raw pulse, unsigned 16-bit big-endian
//   offset 2  pulse lo
//   offset 3  interval hi raw beat interval in 2 ms steps, unsigned 16-bit big-endian; 0: none
//   offset 4  interval lo
// with no checksum and no length. Only the header byte is checked: a data byte may be 0xFF,
// and a lost or extra byte shifts the framing until the decoder is back at Header, where it
// waits for the next 0xFF.
PacketStep decodePacketByte(PacketDecoder decoder, std::uint8_t byte);

// A decoder with the screen's pulse and interval handlers. A handler returns EndBlock to drop
// the rest of the block it came in (the measurement stops inside the block).
class PacketReceiver {
public:
    enum class Flow { Continue, EndBlock };
    using PulseHandler = std::function<Flow(std::int32_t pulseSample)>;
    using IntervalHandler = std::function<Flow(std::uint16_t rawInterval)>;

    PacketReceiver(PulseHandler onPulse, IntervalHandler onPacket);

    // A preview starts with the decoder waiting for a header.
    void reset() { m_decoder = PacketDecoder{}; }
    PACKET state() const { return m_decoder.state; }

    // Feeds the block byte by byte in order; prints "No Header" for each byte dropped while
    // waiting for a header. Returns the number of bytes taken (less than the block after EndBlock).
    qsizetype feed(QByteArrayView block);

private:
    PacketDecoder m_decoder;
    PulseHandler m_onPulse;
    IntervalHandler m_onPacket;
};

} // namespace tessarin
