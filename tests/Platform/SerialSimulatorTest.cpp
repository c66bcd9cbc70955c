// The pulse-sensor simulator that the serial tests stand on: what it streams, when, and how it
// answers (never) the host's commands. The host side here is a bare descriptor on the pty.
#include "SensorLineHelpers.h"
#include "SensorSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace tessarin::sim {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using tessarin::testing::fastCounter;
using tessarin::testing::packetBytes;

// Tests that expect bytes wait up to kWait for them; a read that only checks the line stays silent
// uses the shorter kQuiet, so each silent check costs 200 ms rather than 5 s.
constexpr std::chrono::milliseconds kWait = 5s;
constexpr std::chrono::milliseconds kQuiet = 200ms;

// The application's end of the line, without Qt.
class HostLine {
public:
    // A failed open leaves m_fd at -1, which isOpen reports. O_NONBLOCK means a read after a
    // successful poll never blocks, and O_NOCTTY keeps the pty from becoming the test's
    // controlling terminal.
    explicit HostLine(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~HostLine()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    // A short or failed non-blocking write fails the test, but the fatal assertion returns only
    // from send, not from the calling test.
    void send(const Bytes& bytes) { ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Reads until `count` bytes have come or the line stays quiet for `quiet`.
    Bytes read(std::size_t count, std::chrono::milliseconds quiet = kWait)
    {
        Bytes bytes;
        std::uint8_t buffer[4096];
        while (bytes.size() < count) {
            pollfd fd{m_fd, POLLIN, 0};
            // A poll result of zero means no byte came within `quiet`; a negative result is an
            // error. Either one ends the read with whatever has arrived so far.
            if (::poll(&fd, 1, int(quiet.count())) <= 0)
                break;
            // The read is capped at the bytes still wanted, so it never takes more than `count`
            // bytes off the line. Passing SIZE_MAX as `count` turns the call into "read until the
            // line goes quiet".
            const ssize_t n = ::read(m_fd, buffer, std::min(sizeof buffer, count - bytes.size()));
            // Zero is end of file, for example after the sensor hangs up, and -1 is an error; both
            // stop the loop rather than spin.
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

private:
    int m_fd;
};

const Bytes kPreview{0x70, 0x55};

TEST(SensorSimulator, StreamsOnlyBetweenPreviewAndEndAndNeverAnswers)
{
    SensorSimulator sensor(fastCounter(-1));
    HostLine host(sensor.devicePath());
    ASSERT_TRUE(host.isOpen());

    host.send({0xAA}); // what the measurement screen's appearance would send: nothing to stop
    EXPECT_TRUE(host.read(1, kQuiet).empty());
    EXPECT_EQ(sensor.streamsStarted(), 0);

    host.send(kPreview);
    // 5000 bytes are 1000 five-byte packets. The second preview therefore goes out after at least
    // 1000 packets, which is why startCommandAfter must be at least 1000.
    const Bytes first = host.read(5000);
    ASSERT_EQ(first.size(), 5000u);
    host.send(kPreview); // while streaming: no restart
    host.send({0x11});
    // Waits for the simulator to record the start command that reached it while it was already
    // streaming.
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.startCommandAfter().has_value(); }, kWait));
    EXPECT_EQ(sensor.streamsStarted(), 1);
    EXPECT_GE(*sensor.startCommandAfter(), 1000);

    host.send({0xAA});
    host.send({0xAA});
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return !s.isStreaming(); }, kWait));
    const Bytes tail = host.read(SIZE_MAX, kQuiet); // whatever was left is dropped, not delivered late
    Bytes all = first;
    all.insert(all.end(), tail.begin(), tail.end());
    const Bytes sent = packetBytes(sensor.sentPackets());
    ASSERT_LE(all.size(), sent.size());
    EXPECT_TRUE(std::equal(all.begin(), all.end(), sent.begin())) << "a fresh stream from packet 1";
    // The first packet of the stream is the counter's value for index 1, not a value carried over
    // from earlier.
    EXPECT_EQ(sensor.sentPackets().front(), (SensorPacket{counterRawPulse(1), counterRawInterval(1)}));
    EXPECT_TRUE(host.read(1, kQuiet).empty());
    EXPECT_EQ(sensor.streamsStopped(), 1);

    // Once stopped, the sensor counts every byte it does not know as unexpected and sends nothing
    // back.
    host.send({0x11, 0x71, 0x42});
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.unexpectedBytes().size() == 3; }, kWait));
    EXPECT_EQ(sensor.unexpectedBytes(), (Bytes{0x11, 0x71, 0x42}));
    EXPECT_TRUE(host.read(1, kQuiet).empty());

    host.send(kPreview); // a second stream starts again at packet 1
    const Bytes again = host.read(10);
    // These ten bytes are the first two five-byte packets of the restarted stream, the same as the
    // first stream began with.
    EXPECT_EQ(again, (Bytes{0xFF, 0x03, 0xE9, 0x01, 0x2D, 0xFF, 0x03, 0xEA, 0x01, 0x2E}));
    EXPECT_EQ(sensor.streamsStarted(), 2);
}

TEST(SensorSimulator, FlatSpansAndADeviationOfExactlyFive)
{
    // The flat span covers packets 101 to 1600 (101 + 1500). The deviation block covers the 100
    // packets from 1701 to 1800, which the first loop leaves unchecked.
    SensorOptions options = fastCounter(2000);
    options.flatFrom = 101;
    options.flatLength = 1500;
    options.flatRawPulse = 2500;
    options.deviationFiveBlockFrom = 1701;
    SensorSimulator sensor(options);
    HostLine host(sensor.devicePath());
    host.send(kPreview);
    ASSERT_EQ(host.read(2000 * 5).size(), 10'000u);

    const std::vector<SensorPacket> packets = sensor.sentPackets();
    ASSERT_EQ(packets.size(), 2000u);
    for (std::size_t k = 1; k <= 2000; ++k) {
        const std::uint16_t raw = packets[k - 1].rawPulse;
        if (k >= 101 && k < 1601) {
            EXPECT_EQ(raw, 2500) << k;
        } else if (k < 1701 || k >= 1801) {
            EXPECT_EQ(raw, counterRawPulse(std::int64_t(k))) << k;
        }
    }
    double sum = 0;
    for (std::size_t k = 1701; k < 1801; ++k)
        sum += packets[k - 1].rawPulse;
    const double mean = sum / 100;
    double deviation = 0;
    for (std::size_t k = 1701; k < 1801; ++k)
        deviation += std::abs(mean - packets[k - 1].rawPulse);
    // An exact comparison of doubles: the simulator must produce a block whose mean absolute
    // deviation is 5.0 with no rounding slack.
    EXPECT_EQ(deviation / 100, 5.0);
}

TEST(SensorSimulator, SilentSensorAndHangUp)
{
    SensorOptions silent;
    silent.silent = true;
    SensorSimulator quiet(silent);
    HostLine host(quiet.devicePath());
    host.send(kPreview);
    EXPECT_TRUE(host.read(1, kQuiet).empty());
    // A silent sensor still enters the streaming state on the preview, yet writes nothing to the
    // line.
    EXPECT_TRUE(quiet.isStreaming());

    SensorOptions options = fastCounter(-1);
    options.hangUpAfterPackets = 500;
    SensorSimulator sensor(options);
    HostLine line(sensor.devicePath());
    line.send(kPreview);
    ASSERT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.hasHungUp(); }, kWait));
    // The hang-up comes only after the 500 packets have been sent, never before.
    EXPECT_GE(sensor.packetsSent(), 500);
    line.read(SIZE_MAX, kQuiet); // reads what is left, then the hang-up ends the read
    EXPECT_FALSE(sensor.isStreaming());
}

// Writes each value as four little-endian bytes whatever the host's byte order. A negative value
// goes out as its two's complement through the unsigned cast.
void writeInt32File(const std::string& path, const std::vector<std::int32_t>& values)
{
    std::ofstream out(path, std::ios::binary);
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        const char bytes[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
        out.write(bytes, 4);
    }
}

TEST(SensorSimulator, StreamsAStoredSampleFileInALoop)
{
    QTemporaryDir dir;
    const std::string ptg = dir.filePath(QStringLiteral("a.ptg")).toStdString();
    const std::string intervals = dir.filePath(QStringLiteral("a.int")).toStdString();
    writeInt32File(ptg, {96, -100, 4096, 5000});
    writeInt32File(intervals, {0, 820, 800});
    SensorOptions options;
    options.wave = SensorOptions::Wave::SampleFile;
    options.pulseFile = ptg;
    options.intervalFile = intervals;
    options.packetsPerSecond = 0;
    // Six packets are read below as 30 bytes. That is enough to see the four-sample recording end
    // and start again.
    options.packetBudget = 6;
    SensorSimulator sensor(options);
    HostLine host(sensor.devicePath());
    host.send(kPreview);
    ASSERT_EQ(host.read(30).size(), 30u);
    // 5000 is above what the sensor can send: the whole recording moves down by 904.
    EXPECT_EQ(sensor.sentPackets(),
              (std::vector<SensorPacket>{{4904, 0}, {5100, 410}, {904, 400}, {0, 0}, {4904, 0}, {5100, 410}}));

    options.pulseFile = dir.filePath(QStringLiteral("missing.ptg")).toStdString();
    // A missing sample file makes the constructor throw instead of streaming nothing.
    EXPECT_THROW(SensorSimulator{options}, std::runtime_error);
}

TEST(PulseWave, LooksLikeAPulseAndIsNeverFlat)
{
    PulseWave wave(75.0, 42);
    std::vector<double> samples;
    std::vector<std::uint16_t> intervals;
    for (int n = 0; n < 30'000; ++n) { // one minute
        const SensorPacket p = wave.next();
        // The raw value is turned upside down against 4096, so that the checks below work on the
        // pulse's height.
        samples.push_back(4096.0 - p.rawPulse);
        intervals.push_back(p.rawInterval);
    }
    // The screens stop on 15 blocks of 100 whose mean absolute deviation is below 5.
    for (std::size_t block = 0; block + 100 <= samples.size(); block += 100) {
        double mean = 0;
        for (std::size_t i = block; i < block + 100; ++i)
            mean += samples[i] / 100;
        double deviation = 0;
        for (std::size_t i = block; i < block + 100; ++i)
            deviation += std::abs(mean - samples[i]) / 100;
        ASSERT_GE(deviation, 5.0) << "block at " << block;
    }
    // Every beat (400 samples at 75 per minute) rises at least 500 above its trough.
    for (std::size_t start = 0; start + 400 <= samples.size(); start += 400) {
        const auto [low, high] = std::minmax_element(samples.begin() + std::ptrdiff_t(start),
                                                     samples.begin() + std::ptrdiff_t(start + 400));
        ASSERT_GE(*high - *low, 500.0) << "beat at " << start;
    }
    EXPECT_EQ(intervals.front(), 0) << "no interval before the first beat";
    // The first beat's 400 samples are skipped, since its interval is 0 by design.
    const auto [shortest, longest] = std::minmax_element(intervals.begin() + 400, intervals.end());
    EXPECT_GT(*shortest, 340); // 680 ms
    EXPECT_LT(*longest, 460);  // 920 ms
    EXPECT_GE(*longest - *shortest, 40) << "the intervals vary with breathing";

    // Two waves with the same seed must give identical packets, and a different seed must differ
    // in at least one of the first 1000 packets.
    PulseWave same(75.0, 42), other(75.0, 43);
    PulseWave first(75.0, 42);
    bool differs = false;
    for (int n = 0; n < 1000; ++n) {
        const SensorPacket p = first.next();
        EXPECT_EQ(same.next(), p);
        differs = differs || !(other.next() == p);
    }
    EXPECT_TRUE(differs) << "the seed changes the noise";
}

} // namespace
} // namespace tessarin::sim
