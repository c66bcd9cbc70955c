/*
 * Turns the sensor's byte stream into pulse and interval values. decodePacketByte is a pure step:
 * it takes the state by value and returns the next state with an event. PacketReceiver keeps that
 * state between calls, so a packet split across two received blocks is finished by the second.
 */
#include "PacketDecoder.h"

#include "Console.h"

#include <utility>

namespace tessarin {

PacketStep decodePacketByte(PacketDecoder decoder, std::uint8_t byte)
{
    constexpr std::uint8_t header = 0xFF;
    // Used only by the two high-byte states.
    const auto high = static_cast<std::uint16_t>(byte << 8);
    switch (decoder.state) {
    case PACKET::Header:
        if (byte != header)
            return {decoder, PacketEvent::NoHeader};
        decoder.state = PACKET::PulseHigh;
        return {decoder, PacketEvent::None};
    case PACKET::PulseHigh:
        decoder.rawPulse = high;
        decoder.state = PACKET::PulseLow;
        return {decoder, PacketEvent::None};
    case PACKET::PulseLow:
        // Adds the low byte to the high byte shifted at PulseHigh, e.g. 0x12 then 0x34 give
        // 0x1234.
        decoder.rawPulse = static_cast<std::uint16_t>(decoder.rawPulse + byte);
        decoder.state = PACKET::IntervalHigh;
        return {decoder, PacketEvent::PulseComplete};
    case PACKET::IntervalHigh:
        decoder.rawInterval = high;
        decoder.state = PACKET::IntervalLow;
        return {decoder, PacketEvent::None};
    case PACKET::IntervalLow:
        decoder.rawInterval = static_cast<std::uint16_t>(decoder.rawInterval + byte);
        decoder.state = PACKET::Header;
        return {decoder, PacketEvent::PacketComplete};
    }
    // Only a state outside the enum reaches here, and decoding restarts at Header.
    return {PacketDecoder{}, PacketEvent::None};
}

PacketReceiver::PacketReceiver(PulseHandler onPulse, IntervalHandler onPacket)
    : m_onPulse(std::move(onPulse))
    , m_onPacket(std::move(onPacket))
{
}

qsizetype PacketReceiver::feed(QByteArrayView block)
{
    for (qsizetype i = 0; i < block.size(); ++i) {
        const PacketStep step = decodePacketByte(m_decoder, static_cast<std::uint8_t>(block[i]));
        m_decoder = step.decoder;
        Flow flow = Flow::Continue;
        switch (step.event) {
        case PacketEvent::None:
            break;
        case PacketEvent::NoHeader:
            consoleLine("No Header");
            break;
        case PacketEvent::PulseComplete:
            // A missing handler counts as Continue.
            flow = m_onPulse ? m_onPulse(pulseSample(m_decoder.rawPulse)) : Flow::Continue;
            break;
        case PacketEvent::PacketComplete:
            flow = m_onPacket ? m_onPacket(m_decoder.rawInterval) : Flow::Continue;
            break;
        }
        if (flow == Flow::EndBlock)
            return i + 1;
    }
    return block.size();
}

} // namespace tessarin
