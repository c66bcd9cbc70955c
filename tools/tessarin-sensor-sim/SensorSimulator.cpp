/*
 * Simulates the sensor on a worker thread that serves the pty master and a wake pipe: each turn
 * applies quit and hang-up requests, generates a burst of packets into m_pending once the previous
 * burst is fully written, then polls for commands, room to write and wake-ups. The byte 0x70
 * followed by 0x55 starts a stream, 0x11 is recorded, and 0xAA stops the stream after the packet
 * in flight. Public calls set flags under m_mutex and write to the wake pipe; the thread publishes
 * its progress under the same mutex and signals m_changed, which waitFor waits on. The burst
 * buffer and its cursors are used on the thread without the lock.
 */
#include "SensorSimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace tessarin::sim {
namespace {

// The sensor's side of the commands.
constexpr std::uint8_t kPpgSelect = 0x70;
constexpr std::uint8_t kPreview = 0x55;
constexpr std::uint8_t kStart = 0x11;
constexpr std::uint8_t kEnd = 0xAA;

// Each paced burst carries the packets of 20 ms at the configured rate.
constexpr std::chrono::milliseconds kBurstPeriod{20};
// With no rate set, bursts of 256 packets go out as fast as the line takes them.
constexpr std::int64_t kFastBurstPackets = 256;
// How long hangUp and holdReading wait for the thread to confirm.
constexpr std::chrono::milliseconds kHangUpWait{2000};
// Packets in the alternating plus-or-minus-5 block.
constexpr std::int64_t kDeviationBlockLength = 100;

// Bytes as space-separated hex pairs: {0x70, 0x55} gives "70 55"; digits holds a space, two digits
// and the terminator.
std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", byte);
        text += digits;
    }
    return text;
}

bool inSpan(std::int64_t k, std::int64_t from, std::int64_t length)
{
    // The half-open span [from, from + length): from 10 with length 3 covers 10, 11 and 12; a
    // length of zero or less covers nothing.
    return length > 0 && k >= from && k < from + length;
}

} // namespace

SensorSimulator::SensorSimulator(SensorOptions options, Log logSink)
    : m_options(std::move(options))
    , m_log(std::move(logSink))
{
    if (m_options.wave == SensorOptions::Wave::SampleFile) {
        m_fileWave.emplace(m_options.pulseFile, m_options.intervalFile);
        if (m_fileWave->shift() != 0)
            log("samples shifted down by " + std::to_string(m_fileWave->shift()) + " to fit the sensor's range");
    }
    // A byte written to this pipe wakes the worker's poll(); non-blocking, so wake() never waits
    // on a full pipe and draining stops when it is empty.
    int wakePipe[2];
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    m_wakeRead = wakePipe[0];
    m_wakeWrite = wakePipe[1];
    // Started last, once every member the thread reads has been set.
    m_thread = std::thread([this] { run(); });
}

SensorSimulator::~SensorSimulator()
{
    {
        std::lock_guard lock(m_mutex);
        // Quit is set, the thread woken and joined, and only then is the pipe it polls closed.
        m_quit = true;
    }
    wake();
    m_thread.join();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

void SensorSimulator::hangUp()
{
    {
        std::lock_guard lock(m_mutex);
        m_hangUpRequested = true;
    }
    wake();
    // Blocks until the thread has closed the pty, or for at most 2 s.
    waitFor([](const SensorSimulator& sim) { return sim.hasHungUp(); }, kHangUpWait);
}

void SensorSimulator::holdReading(bool held)
{
    {
        std::lock_guard lock(m_mutex);
        m_readingHeld = held;
    }
    wake();
    // Only holding waits: once the thread has polled a turn without input, no command is read
    // until the hold is released; releasing returns at once.
    if (held)
        waitFor([](const SensorSimulator& sim) {
            std::lock_guard lock(sim.m_mutex);
            return sim.m_readingStopped || sim.m_hungUp;
        }, kHangUpWait);
}

void SensorSimulator::wake()
{
    const char byte = 1;
    // A full pipe already holds a pending wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

void SensorSimulator::log(const std::string& line) const
{
    if (m_log)
        m_log(line);
}

void SensorSimulator::run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
            // Done under the lock, so a waiter sees the hang-up and the end of streaming together.
            if (m_hangUpRequested) {
                m_pty.hangUp();
                m_hungUp = true;
                m_streaming = false;
                m_changed.notify_all();
            }
        }
        // The thread ends here, so nothing is read or written after a hang-up.
        if (hasHungUp()) {
            log("hung up after " + std::to_string(packetsSent()) + " packets");
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        // A new burst only once the previous one is fully written and no stop is pending, so
        // packets leave in order and a stop never gains packets.
        if (isStreaming() && !m_stopRequested && m_cursor == m_pending.size())
            fillBurst(now);
        const bool haveOutput = m_cursor < m_pending.size();
        bool reading = true;
        {
            std::lock_guard lock(m_mutex);
            reading = !m_readingHeld;
            // Tells holdReading that this turn polls without POLLIN.
            m_readingStopped = m_readingHeld;
            m_changed.notify_all();
        }
        // POLLOUT is asked for only while bytes are pending; on a writable line it would return at
        // once every turn.
        const short events = static_cast<short>((reading ? POLLIN : 0) | (haveOutput ? POLLOUT : 0));
        pollfd fds[2] = {{m_pty.master(), events, 0},
                         {m_wakeRead, POLLIN, 0}};
        // With output pending, poll waits on the line without a timeout; otherwise until the next
        // burst is due. EINTR just runs the turn again; any other poll error ends the thread.
        if (::poll(fds, 2, haveOutput ? -1 : pollTimeoutMs(now)) < 0 && errno != EINTR)
            return;
        // Drained fully, so every wake-up written before this poll is served by this turn.
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            log("line failed");
            return;
        }
        if (reading && (fds[0].revents & POLLIN))
            readCommands();
        if (haveOutput && (fds[0].revents & POLLOUT))
            writePending();
        finishStopIfDue();
        // The option becomes an ordinary hang-up request, carried out at the top of the next turn.
        if (m_options.hangUpAfterPackets > 0 && packetsSent() >= m_options.hangUpAfterPackets) {
            std::lock_guard lock(m_mutex);
            m_hangUpRequested = true;
        }
    }
}

int SensorSimulator::pollTimeoutMs(std::chrono::steady_clock::time_point now) const
{
    // A negative budget means no limit.
    const bool budgetLeft = m_options.packetBudget < 0 || m_packetsGenerated < m_options.packetBudget;
    if (!isStreaming() || m_options.silent || m_stopRequested || !budgetLeft)
        return -1; // only a command or a wake-up can change anything
    // A rate of zero or less means no pacing, and an overdue burst is due now: poll returns at
    // once.
    if (m_options.packetsPerSecond <= 0.0 || m_nextBurst <= now)
        return 0;
    // Rounded up, so poll never wakes before the burst is due: 7.2 ms left waits 8 ms.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_nextBurst - now);
    return static_cast<int>(wait.count());
}

void SensorSimulator::readCommands()
{
    std::uint8_t buffer[4096];
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            // Checked before each read, so a hold set while this loop runs stops it between reads.
            if (m_readingHeld)
                return; // seen at the top of the loop, which then reads no more
        }
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        // Zero, or EAGAIN on the non-blocking master, ends the loop until the next POLLIN.
        if (n <= 0)
            return;
        std::vector<std::uint8_t> bytes(buffer, buffer + n);
        {
            std::lock_guard lock(m_mutex);
            // Each read is stored with the packet count at that moment, so a caller can tell where
            // in the stream a command came.
            m_chunks.push_back({bytes, m_packetsSent});
            m_changed.notify_all();
        }
        log("received " + hex(bytes) + " @" + std::to_string(packetsSent()));
        for (std::uint8_t byte : bytes)
            handleCommandByte(byte);
    }
}

void SensorSimulator::handleCommandByte(std::uint8_t byte)
{
    // 0x70 waits for the next byte, which may come in a later read: 0x55 then starts a stream; any
    // other byte marks the 0x70 unexpected and is then handled on its own.
    if (m_pendingPpgSelect) {
        m_pendingPpgSelect = false;
        if (byte == kPreview) {
            startStream();
            return;
        }
        noteUnexpected(kPpgSelect);
    }
    switch (byte) {
    case kPpgSelect:
        m_pendingPpgSelect = true;
        return;
    case kStart:
        // 0x11 counts only while streaming, and only its first arrival in a stream is kept.
        if (!isStreaming()) {
            noteUnexpected(byte);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            if (!m_startCommandAfter)
                m_startCommandAfter = m_packetsSent;
        }
        log("start command after " + std::to_string(packetsSent()) + " packets");
        return;
    case kEnd:
        if (isStreaming() && !m_stopRequested)
            requestStop();
        return; // a second end command, or one while idle, changes nothing
    default:
        noteUnexpected(byte);
    }
}

void SensorSimulator::noteUnexpected(std::uint8_t byte)
{
    {
        std::lock_guard lock(m_mutex);
        m_unexpected.push_back(byte);
    }
    log("unexpected byte " + hex({byte}));
}

void SensorSimulator::startStream()
{
    // A second preview while streaming keeps the stream and its counts.
    if (isStreaming()) {
        log("preview while streaming: ignored");
        return;
    }
    // Reset so that each stream starts at packet 1, leads again with garbageBeforeFirstPacket, and
    // draws a fresh pulse wave from the same seed.
    m_pending.clear();
    m_pendingPackets.clear();
    m_nextPacket = 0;
    m_cursor = 0;
    m_packetsGenerated = 0;
    // The first burst of a paced stream is due at once.
    m_nextBurst = std::chrono::steady_clock::now();
    if (m_options.wave == SensorOptions::Wave::Pulse)
        m_pulseWave.emplace(m_options.heartRateBpm, m_options.seed);
    if (m_fileWave)
        m_fileWave->restart();
    {
        std::lock_guard lock(m_mutex);
        m_streaming = true;
        ++m_streamsStarted;
        m_packetsSent = 0;
        m_sent.clear();
        m_startCommandAfter.reset();
        m_changed.notify_all();
    }
    log(m_options.silent ? "preview: staying silent" : "preview: streaming");
}

void SensorSimulator::requestStop()
{
    m_stopRequested = true;
    // A host that stops reading (it closes right after the end command) would leave the line
    // full and the packet on its way unfinished; what it has not read is dropped anyway.
    m_pty.discardUnreadOutput();
    // Finish the packet that is on its way, drop the ones not begun.
    std::size_t cut = m_cursor;
    // Inside the packet being written the cut moves to that packet's end; at a packet's start
    // nothing more is kept. Packets at bytes [0,5), [5,10), [10,15) with the cursor at 7 keep 10
    // bytes; with it at 5 they keep 5.
    if (m_nextPacket < m_pendingPackets.size() && m_cursor > m_pendingPackets[m_nextPacket].begin)
        cut = m_pendingPackets[m_nextPacket].end;
    m_pending.resize(std::max(cut, m_cursor));
    // Packets cut from the buffer leave the bookkeeping too, so they are never counted as sent.
    while (!m_pendingPackets.empty() && m_pendingPackets.back().end > m_pending.size())
        m_pendingPackets.pop_back();
}

void SensorSimulator::finishStopIfDue()
{
    // The stop completes only once every kept byte is written.
    if (!m_stopRequested || m_cursor < m_pending.size())
        return;
    m_stopRequested = false;
    // Unread bytes are dropped again at the stop's end, as in requestStop.
    m_pty.discardUnreadOutput();
    {
        std::lock_guard lock(m_mutex);
        m_streaming = false;
        ++m_streamsStopped;
        m_changed.notify_all();
    }
    log("stream stopped after " + std::to_string(packetsSent()) + " packets");
}

void SensorSimulator::fillBurst(std::chrono::steady_clock::time_point now)
{
    if (m_options.silent)
        return;
    std::int64_t count = kFastBurstPackets;
    if (m_options.packetsPerSecond > 0.0) {
        if (now < m_nextBurst)
            return;
        // 250 packets per second gives 250 × 0.02 = 5 packets a burst; at 10 per second 0.2 rounds
        // to 0 and the burst still carries 1.
        const double perBurst = m_options.packetsPerSecond * std::chrono::duration<double>(kBurstPeriod).count();
        count = std::max<std::int64_t>(1, std::llround(perBurst));
        // Advanced by one period rather than set from now, so a late turn catches up with
        // back-to-back bursts.
        m_nextBurst += kBurstPeriod;
    }
    if (m_options.packetBudget >= 0)
        count = std::min(count, m_options.packetBudget - m_packetsGenerated);
    if (count <= 0)
        return;
    m_pending.clear();
    m_pendingPackets.clear();
    m_nextPacket = 0;
    m_cursor = 0;
    // The garbage bytes lead only the first burst of a stream and lie before packet 1's byte
    // range.
    if (m_packetsGenerated == 0)
        m_pending = m_options.garbageBeforeFirstPacket;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t k = ++m_packetsGenerated;
        const SensorPacket packet = packetFor(k);
        const std::size_t begin = m_pending.size();
        // A frame is 0xFF, then the pulse and the interval, each high byte first: pulse 0x1234 and
        // interval 0x0320 give FF 12 34 03 20.
        m_pending.insert(m_pending.end(),
                         {0xFF, static_cast<std::uint8_t>(packet.rawPulse >> 8), static_cast<std::uint8_t>(packet.rawPulse),
                          static_cast<std::uint8_t>(packet.rawInterval >> 8), static_cast<std::uint8_t>(packet.rawInterval)});
        // Removes the pulse's low byte from that one packet, leaving a 4-byte frame.
        if (k == m_options.dropByteOfPacket)
            m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(begin + 2));
        // The byte range lets writePending count the packet sent once its last byte is out.
        m_pendingPackets.push_back({begin, m_pending.size(), packet});
    }
}

void SensorSimulator::writePending()
{
    std::size_t size = m_pending.size() - m_cursor;
    if (!m_options.writeSizes.empty()) {
        // The sizes are used in turn, one per write, to split packets across writes; a size of 0
        // still writes 1 byte.
        size = std::min(size, std::max<std::size_t>(1, m_options.writeSizes[m_writeSizeIndex]));
        m_writeSizeIndex = (m_writeSizeIndex + 1) % m_options.writeSizes.size();
    }
    // The lock spans the write, so that whoever has read a packet from the line finds it logged.
    std::lock_guard lock(m_mutex);
    const ssize_t n = ::write(m_pty.master(), m_pending.data() + m_cursor, size);
    if (n <= 0)
        return; // the line is full (EAGAIN): the cursor stays, nothing is dropped or repeated
    m_cursor += static_cast<std::size_t>(n);
    // A packet counts as sent when its last byte is written: a cursor moving from 0 to 7 over
    // packets ending at 5 and 10 counts one.
    while (m_nextPacket < m_pendingPackets.size() && m_pendingPackets[m_nextPacket].end <= m_cursor) {
        m_sent.push_back(m_pendingPackets[m_nextPacket].packet);
        ++m_packetsSent;
        ++m_nextPacket;
    }
    m_changed.notify_all();
}

SensorPacket SensorSimulator::packetFor(std::int64_t k)
{
    SensorPacket packet;
    switch (m_options.wave) {
    case SensorOptions::Wave::Counter:
        packet = {counterRawPulse(k), counterRawInterval(k)};
        break;
    case SensorOptions::Wave::Pulse:
        // m_pulseWave is made by startStream, m_fileWave by the constructor.
        packet = m_pulseWave->next();
        break;
    case SensorOptions::Wave::SampleFile:
        packet = m_fileWave->next();
        break;
    }
    if (inSpan(k, m_options.flatFrom, m_options.flatLength))
        packet.rawPulse = m_options.flatRawPulse;
    // For 100 packets from deviationFiveBlockFrom the pulse alternates around flatRawPulse,
    // overriding the flat span: from 200, packet 200 gets flat minus 5 and 201 flat plus 5. A
    // start of 0 or less turns the block off.
    if (inSpan(k, m_options.deviationFiveBlockFrom, m_options.deviationFiveBlockFrom > 0 ? kDeviationBlockLength : 0)) {
        const int step = (k - m_options.deviationFiveBlockFrom) % 2 == 0 ? -5 : 5;
        packet.rawPulse = static_cast<std::uint16_t>(m_options.flatRawPulse + step);
    }
    return packet;
}

std::vector<ReceivedChunk> SensorSimulator::receivedChunks() const
{
    std::lock_guard lock(m_mutex);
    // Returned by value, so the caller reads them without the lock.
    return m_chunks;
}

std::vector<std::uint8_t> SensorSimulator::receivedBytes() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::uint8_t> bytes;
    // Concatenated in arrival order; the chunk boundaries and their packet counts are left out.
    for (const ReceivedChunk& chunk : m_chunks)
        bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    return bytes;
}

std::vector<std::uint8_t> SensorSimulator::unexpectedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_unexpected;
}

std::vector<SensorPacket> SensorSimulator::sentPackets() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::int64_t SensorSimulator::packetsSent() const
{
    std::lock_guard lock(m_mutex);
    return m_packetsSent;
}

std::optional<std::int64_t> SensorSimulator::startCommandAfter() const
{
    std::lock_guard lock(m_mutex);
    return m_startCommandAfter;
}

int SensorSimulator::streamsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_streamsStarted;
}

int SensorSimulator::streamsStopped() const
{
    std::lock_guard lock(m_mutex);
    return m_streamsStopped;
}

bool SensorSimulator::isStreaming() const
{
    std::lock_guard lock(m_mutex);
    return m_streaming;
}

bool SensorSimulator::hasHungUp() const
{
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

bool SensorSimulator::waitFor(const std::function<bool(const SensorSimulator&)>& condition,
                              std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition runs without the lock held, since the conditions passed here take m_mutex
    // themselves; the wait wakes on each notify or every 5 ms to check again, and false is
    // returned once the deadline passes.
    while (!condition(*this)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace tessarin::sim
