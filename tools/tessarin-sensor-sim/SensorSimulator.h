#pragma once
// A pulse sensor on a pseudo-terminal, speaking the device protocol from its own I/O thread.
//
// Like the sensor it never answers a command. 0x70 0x55 starts a fresh stream at packet 1
// (a preview while streaming changes nothing); 0x11 only is logged; 0xAA stops the stream at a
// packet boundary and drops what the application has not read yet. Any other byte, and 0x11
// while idle, is logged as unexpected. Packets are FF, pulse hi, pulse lo, interval hi,
// interval lo, written with boundaries anywhere inside a packet.
//
// Test code, not the application: tests hold one and read back what it received and sent.
#include "PseudoTerminal.h"
#include "SensorWaveform.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessarin::sim {

struct SensorOptions {
    enum class Wave { Pulse, Counter, SampleFile };
    Wave wave = Wave::Pulse;
    double heartRateBpm = 75.0;
    std::uint32_t seed = 1;
    std::string pulseFile;    // Wave::SampleFile
    std::string intervalFile; // optional beside it

    // 500: the sensor's own rate, in bursts every 20 ms; 0: as fast as the line takes them.
    double packetsPerSecond = 500.0;
    // Packets per stream, after which the sensor goes quiet until the end command; -1: no limit.
    std::int64_t packetBudget = -1;

    // From packet flatFrom on, flatLength packets carry flatRawPulse.
    std::int64_t flatFrom = 0;
    std::int64_t flatLength = 0;
    std::uint16_t flatRawPulse = 2000;
    // The 100 packets from this one alternate flatRawPulse +- 5: a mean deviation of exactly 5.0.
    std::int64_t deviationFiveBlockFrom = 0;

    std::vector<std::uint8_t> garbageBeforeFirstPacket; // written at the start of every stream
    std::vector<std::size_t> writeSizes;                 // write sizes, repeated; empty: whole bursts
    std::int64_t dropByteOfPacket = 0;                   // this packet loses its byte at offset 2
    std::int64_t hangUpAfterPackets = 0;                 // close the line after this many packets
    bool silent = false;                                 // never streams after a preview
};

// A block read from the line, with the number of packets sent before it in the current stream.
struct ReceivedChunk {
    std::vector<std::uint8_t> bytes;
    std::int64_t packetsSentBefore = 0;
};

class SensorSimulator {
public:
    using Log = std::function<void(const std::string&)>;

    // Creates the pty and starts the I/O thread; throws std::system_error without a pty and
    // std::runtime_error for a sample file that cannot be read.
    explicit SensorSimulator(SensorOptions options = {}, Log logSink = {});
    ~SensorSimulator();
    SensorSimulator(const SensorSimulator&) = delete;
    SensorSimulator& operator=(const SensorSimulator&) = delete;

    const std::string& devicePath() const { return m_pty.devicePath(); }

    // Unplugs the sensor: both ends of the pty close.
    void hangUp();

    // A sensor slow to read: while held it reads nothing, so what the host sends piles up in
    // the line until the line is full and the host's writes wait. Its own stream goes on.
    // Holding returns once the I/O thread reads no more.
    void holdReading(bool held);

    // What happened so far; safe to call from any thread.
    std::vector<ReceivedChunk> receivedChunks() const;
    std::vector<std::uint8_t> receivedBytes() const;
    std::vector<std::uint8_t> unexpectedBytes() const;
    std::vector<SensorPacket> sentPackets() const; // of the current or last stream, from packet 1
    std::int64_t packetsSent() const;              // in the current or last stream
    std::optional<std::int64_t> startCommandAfter() const; // packets sent when 0x11 arrived
    int streamsStarted() const;
    int streamsStopped() const;
    bool isStreaming() const;
    bool hasHungUp() const;

    // Blocks until the predicate over this simulator holds or the timeout passes.
    bool waitFor(const std::function<bool(const SensorSimulator&)>& condition, std::chrono::milliseconds timeout) const;

private:
    void run();
    void readCommands();
    void handleCommandByte(std::uint8_t byte);
    void startStream();
    void requestStop();
    void fillBurst(std::chrono::steady_clock::time_point now);
    int pollTimeoutMs(std::chrono::steady_clock::time_point now) const;
    void noteUnexpected(std::uint8_t byte);
    void writePending();
    void finishStopIfDue();
    SensorPacket packetFor(std::int64_t k);
    void wake();
    void log(const std::string& line) const;

    SensorOptions m_options;
    Log m_log;
    PseudoTerminal m_pty;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;

    // Owned by the I/O thread.
    std::optional<PulseWave> m_pulseWave;
    std::optional<SampleFileWave> m_fileWave;
    struct PendingPacket {
        std::size_t begin = 0; // offsets in m_pending
        std::size_t end = 0;
        SensorPacket packet;
    };
    std::vector<std::uint8_t> m_pending; // bytes generated; m_cursor of them are on the line
    std::vector<PendingPacket> m_pendingPackets;
    std::size_t m_nextPacket = 0; // the first pending packet not yet wholly on the line
    std::size_t m_cursor = 0;
    std::size_t m_writeSizeIndex = 0;
    std::int64_t m_packetsGenerated = 0;
    bool m_pendingPpgSelect = false;
    bool m_stopRequested = false;
    std::chrono::steady_clock::time_point m_nextBurst;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_quit = false;
    bool m_hangUpRequested = false;
    bool m_readingHeld = false;
    bool m_readingStopped = false; // the I/O thread has seen the hold
    bool m_hungUp = false;
    bool m_streaming = false;
    int m_streamsStarted = 0;
    int m_streamsStopped = 0;
    std::int64_t m_packetsSent = 0;
    std::optional<std::int64_t> m_startCommandAfter;
    std::vector<ReceivedChunk> m_chunks;
    std::vector<std::uint8_t> m_unexpected;
    std::vector<SensorPacket> m_sent;

    std::thread m_thread; // last: starts after everything above exists
};

} // namespace tessarin::sim
