// The serial-port layer against a simulated sensor on a pseudo-terminal: the real QSerialPort
// code, with the simulator recording what reached the line.
#include "PseudoTerminal.h"
#include "QtEventWait.h"
#include "SensorLineHelpers.h"
#include "SensorSimulator.h"
#include "SerialPort.h"
#include "SerialPortList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace tessarin {
namespace {

using namespace std::chrono_literals;
using sim::SensorOptions;
using sim::SensorSimulator;
using testing::EventLoopWatch;
using testing::fastCounter;
using testing::HeldReading;
using testing::kHoldLimit;
using testing::packetBytes;
using testing::runEventLoopFor;
using testing::waitUntil;

constexpr std::chrono::milliseconds kWait = 5s;
constexpr std::chrono::milliseconds kQuietPeriod = 300ms;
// A sensor slow to read is let go by the test once its sends have returned, or by itself after
// kHoldLimit (SensorLineHelpers.h).
// The longest the main thread may go without its event loop while the line is slow: well
// below the stall of such a wait, and about four times the longest a sound program was seen
// to go without it on a heavily loaded machine (1 s).
constexpr std::chrono::milliseconds kLongestStall = 4s;
static_assert(kLongestStall * 3 <= kHoldLimit);

void processEventsFor(std::chrono::milliseconds period)
{
    runEventLoopFor(period);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every notification of one port, in order.
struct PortRecorder {
    explicit PortRecorder(SerialPort& port)
    {
        QObject::connect(&port, &SerialPort::opened, &context, [this] { events.push_back("opened"); });
        QObject::connect(&port, &SerialPort::closed, &context, [this] { events.push_back("closed"); });
        QObject::connect(&port, &SerialPort::removedFromSystem, &context, [this] { events.push_back("removed"); });
        QObject::connect(&port, &SerialPort::errorOccurred, &context, [this](const QString& text) {
            events.push_back("error");
            errors.push_back(text);
        });
        QObject::connect(&port, &SerialPort::bytesReceived, &context,
                         [this](const QByteArray& block) { bytes += block; });
    }
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    QObject context;
    std::vector<std::string> events;
    QStringList errors;
    QByteArray bytes;
};

std::vector<std::uint8_t> toBytes(const QByteArray& block)
{
    return {block.begin(), block.end()};
}

const QByteArray kPreview("\x70\x55", 2);
const QByteArray kEnd("\xAA", 1);
// More end commands than a pseudo-terminal holds (about 12 KiB): to an idle sensor each
// changes nothing, and while the sensor does not read they fill the line.
const QByteArray kPile(64 * 1024, char(0xAA));

std::chrono::milliseconds timeOf(const std::function<void()>& call)
{
    QElapsedTimer clock;
    clock.start();
    call();
    return std::chrono::milliseconds(clock.elapsed());
}

// Qt's own warnings ("QIODevice::write (QSerialPort): device not open") land here.
QStringList g_qtWarnings;

struct QtWarningCapture {
    QtWarningCapture()
    {
        g_qtWarnings.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            g_qtWarnings.push_back(text);
        });
    }
    ~QtWarningCapture() { qInstallMessageHandler(m_previous); }
    QtMessageHandler m_previous;
};

TEST(SerialPortFromPath, GivesNoneForPathsThatNameNoSerialPort)
{
    QTemporaryFile regularFile;
    ASSERT_TRUE(regularFile.open());
    for (const QString& path : {QString(), QStringLiteral("/nonexistent/ttyUSB9"), QStringLiteral("/tmp"),
                                regularFile.fileName()}) {
        EXPECT_EQ(SerialPort::fromDevicePath(path), nullptr) << path.toStdString();
    }
}

TEST(SerialPortFromPath, TakesAPseudoTerminalThatThePortListDoesNotShow)
{
    SensorSimulator sensor;
    const QString path = QString::fromStdString(sensor.devicePath());
    for (const SerialPortEntry& entry : availableSerialPorts())
        EXPECT_FALSE(entry.devicePath.isEmpty());

    SerialPortHandle port = SerialPort::fromDevicePath(path);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->devicePath(), path);
    EXPECT_EQ(port->name(), path.mid(5)); // "pts/N"
    EXPECT_EQ(port->description(), path); // a pty has no description of its own
    EXPECT_EQ(port->baudRate(), 115200);
    EXPECT_FALSE(port->isOpen());
}

TEST(SerialPortList, NamesUsbAdaptersForTheStartUpChoice)
{
    struct Case {
        const char* systemName;
        bool usb;
        const char* listed;
    };
    for (const Case& c : {Case{"ttyUSB0", true, "usbserial-ttyUSB0"}, Case{"ttyACM1", true, "usbserial-ttyACM1"},
                          Case{"ttyS0", false, "ttyS0"}, Case{"rfcomm0", false, "rfcomm0"}}) {
        EXPECT_EQ(listedPortName(QString::fromLatin1(c.systemName), c.usb), QString::fromLatin1(c.listed));
    }
}

TEST(SerialPortOpen, ACharacterDeviceThatIsNoTtyFailsWithOneErrorAndStaysQuiet)
{
    QtWarningCapture warnings;
    SerialPortHandle port = SerialPort::fromDevicePath(QStringLiteral("/dev/null"));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);

    port->open();
    EXPECT_FALSE(port->isOpen());
    ASSERT_EQ(recorder.events, std::vector<std::string>{"error"});
    EXPECT_FALSE(recorder.errors.front().isEmpty());
    EXPECT_NE(recorder.errors.front(), QStringLiteral("No error"));

    // What the measurement screen does on appearing: end command and close, to a closed port.
    EXPECT_FALSE(port->sendData(kEnd));
    port->close();
    processEventsFor(kQuietPeriod);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error"});
    EXPECT_TRUE(g_qtWarnings.isEmpty()) << g_qtWarnings.join('\n').toStdString();
}

TEST(SerialPortOpen, ASecondOpenOfALockedPortFailsWithOneError)
{
    SensorSimulator sensor(fastCounter(0));
    const QString path = QString::fromStdString(sensor.devicePath());
    SerialPortHandle holder = SerialPort::fromDevicePath(path);
    SerialPortHandle second = SerialPort::fromDevicePath(path);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(second, nullptr);
    holder->open();
    ASSERT_TRUE(holder->isOpen());

    PortRecorder recorder(*second);
    second->open();
    EXPECT_FALSE(second->isOpen());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error"});
    EXPECT_TRUE(holder->isOpen()) << "the failed open leaves the holder alone";
    holder->close();
    second->open();
    EXPECT_TRUE(second->isOpen()) << "the lock goes with the close";
}

TEST(SerialPortOpen, TellsOpenedAndClosedOnceForEachRealChange)
{
    SensorSimulator sensor(fastCounter(0));
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);

    port->close(); // not open: nothing, not even "not open"
    port->open();
    port->open();
    EXPECT_TRUE(port->isOpen());
    port->close();
    port->close();
    EXPECT_FALSE(port->isOpen());
    port->open();
    port->close();
    processEventsFor(kQuietPeriod);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "closed", "opened", "closed"}));
}

TEST(SerialPortSend, CommandsReachTheSensorEvenRightBeforeAClose)
{
    SensorSimulator sensor(fastCounter(50));
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);

    port->open();
    ASSERT_TRUE(port->isOpen());
    EXPECT_TRUE(port->sendData(kPreview));
    ASSERT_TRUE(waitUntil([&] { return sensor.packetsSent() == 50; }, kWait));
    ASSERT_TRUE(waitUntil([&] { return recorder.bytes.size() == 250; }, kWait));

    // The end of a measurement: the end command twice, then the close at once.
    EXPECT_TRUE(port->sendData(kEnd));
    EXPECT_TRUE(port->sendData(kEnd));
    port->close();
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedBytes().size() == 4; }, kWait));

    const std::vector<sim::ReceivedChunk> chunks = sensor.receivedChunks();
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().bytes, (std::vector<std::uint8_t>{0x70, 0x55})) << "the preview is one write";
    EXPECT_EQ(chunks.front().packetsSentBefore, 0);
    EXPECT_EQ(sensor.receivedBytes(), (std::vector<std::uint8_t>{0x70, 0x55, 0xAA, 0xAA}));
    EXPECT_TRUE(sensor.unexpectedBytes().empty());
    EXPECT_TRUE(waitUntil([&] { return sensor.streamsStopped() == 1; }, kWait));
    EXPECT_EQ(recorder.count("error"), 0);
}

// A sensor slow to read: the line is full, and still neither a send nor the event loop waits
// for it. Once the sensor reads again every byte arrives, in order.
TEST(SerialPortSend, ACommandToASensorSlowToReadDoesNotHoldUpTheEventLoop)
{
    SensorSimulator sensor(fastCounter(0));
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);
    port->open();
    ASSERT_TRUE(port->isOpen());

    HeldReading held(sensor, kHoldLimit);
    EventLoopWatch watch;
    EXPECT_LT(timeOf([&] { EXPECT_TRUE(port->sendData(kPile)); }), kLongestStall);
    EXPECT_LT(timeOf([&] { EXPECT_TRUE(port->sendData(kPreview)); }), kLongestStall);
    EXPECT_GT(port->bytesToWrite(), 0) << "the line should be full";
    processEventsFor(kQuietPeriod);
    EXPECT_GT(port->bytesToWrite(), 0);
    EXPECT_TRUE(held.release()) << "the sensor read again by itself: a send or the event loop waited for the line";
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedBytes().size() == std::size_t(kPile.size()) + 2; }, kWait));
    const std::chrono::milliseconds longest = watch.longestGap();
    RecordProperty("longestEventLoopGapMs", int(longest.count()));
    EXPECT_LT(longest, kLongestStall) << longest.count() << " ms";

    std::vector<std::uint8_t> expected(kPile.begin(), kPile.end());
    expected.insert(expected.end(), {0x70, 0x55});
    EXPECT_EQ(sensor.receivedBytes(), expected);
    EXPECT_TRUE(sensor.waitFor([](const SensorSimulator& s) { return s.streamsStarted() == 1; }, kWait));
    EXPECT_TRUE(sensor.unexpectedBytes().empty());
    EXPECT_EQ(port->bytesToWrite(), 0);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(recorder.count("error"), 0);
}

// A close while the line is full reads as closed at once; the queue still goes out, the
// command sent last included, and the line closes after its last byte. (The sensor is kept
// streaming: its stop would discard the line's bytes under a port that still reads.)
TEST(SerialPortSend, ACloseWhileTheLineIsFullWaitsForTheQueueNotForTheLine)
{
    SensorOptions options = fastCounter(-1);
    options.packetsPerSecond = 500; // the sensor's own pace: data keep coming while the port closes
    SensorSimulator sensor(options);
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);
    port->open();
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return recorder.bytes.size() > 1000; }, kWait));

    HeldReading held(sensor, kHoldLimit);
    EventLoopWatch watch;
    const QByteArray starts(kPile.size(), char(0x11)); // to a streaming sensor: nothing new
    port->sendData(starts);
    EXPECT_LT(timeOf([&] {
        port->sendData(kPreview);
        port->close();
    }), kLongestStall);
    EXPECT_FALSE(port->isOpen());
    EXPECT_FALSE(port->sendData(kEnd)) << "a closing port takes nothing more";
    const auto bytesAtClose = recorder.bytes.size();
    processEventsFor(kQuietPeriod);
    EXPECT_EQ(recorder.count("closed"), 0) << "the queue has not drained yet";
    EXPECT_EQ(recorder.bytes.size(), bytesAtClose) << "a closing port delivers nothing";

    EXPECT_TRUE(held.release()) << "the sensor read again by itself: the close or the event loop waited for the line";
    ASSERT_TRUE(waitUntil([&] { return recorder.count("closed") == 1; }, kWait));
    const std::chrono::milliseconds longest = watch.longestGap();
    EXPECT_LT(longest, kLongestStall) << longest.count() << " ms";
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedBytes().size() == std::size_t(2 + starts.size() + 2); }, kWait));
    std::vector<std::uint8_t> expected{0x70, 0x55};
    expected.insert(expected.end(), starts.begin(), starts.end());
    expected.insert(expected.end(), {0x70, 0x55});
    EXPECT_EQ(sensor.receivedBytes(), expected);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "closed"}));

    port->open(); // the lock went with the real close
    EXPECT_TRUE(port->isOpen());
}

// A line that takes nothing for the send timeout is a write error like any other: one error
// with the reason, then the close. The error must come while the sensor is still held: a send
// that waited for the line would only return once the hold let go by itself, and then find
// the line taking its bytes again.
TEST(SerialPortSend, ALineThatTakesNothingIsReportedAsAnError)
{
    static_assert(SerialPort::kSendTimeout + kWait < kHoldLimit);
    SensorSimulator sensor(fastCounter(0));
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);
    port->open();

    HeldReading held(sensor, kHoldLimit);
    EXPECT_LT(timeOf([&] { EXPECT_TRUE(port->sendData(kPile)); }), kLongestStall);
    EXPECT_TRUE(waitUntil([&] { return recorder.count("closed") == 1; }, SerialPort::kSendTimeout + kWait));
    EXPECT_TRUE(held.release()) << "the sensor read again by itself: the send waited for the line";
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "error", "closed"}));
    EXPECT_EQ(recorder.errors, QStringList{QStringLiteral("The line took no data for 1000 ms")});
    EXPECT_FALSE(port->isOpen());
}

TEST(SerialPortReceive, DeliversEveryByteInOrderAndNothingStaleAfterAReopen)
{
    SensorOptions options = fastCounter(-1);
    options.writeSizes = {1, 2, 3, 4, 5, 6, 7, 4096};
    SensorSimulator sensor(options);
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);

    port->open();
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return recorder.bytes.size() >= 50'000; }, kWait));
    port->sendData(kEnd);
    port->close();
    ASSERT_TRUE(waitUntil([&] { return sensor.streamsStopped() == 1; }, kWait));
    const std::vector<std::uint8_t> sent = packetBytes(sensor.sentPackets());
    const std::vector<std::uint8_t> received = toBytes(recorder.bytes);
    ASSERT_LE(received.size(), sent.size());
    EXPECT_TRUE(std::equal(received.begin(), received.end(), sent.begin())) << "bytes lost, repeated or reordered";

    // What the application had not read when it closed is gone: the next open starts clean.
    recorder.bytes.clear();
    port->open();
    processEventsFor(kQuietPeriod);
    EXPECT_TRUE(recorder.bytes.isEmpty()) << recorder.bytes.size() << " stale bytes";
    port->close();
}

// Input flushed from the line between the event loop's poll and the port's read (by another
// opener of the line, as the simulated sensor does at the end command) leaves QSerialPort a read
// that finds nothing, which it reports as an error with whatever errno the thread last left.
TEST(SerialPortReceive, InputFlushedBeforeItsReadIsNoRemoval)
{
    for (const int staleErrno : {ENOTTY, EAGAIN, EIO}) {
        SCOPED_TRACE(std::strerror(staleErrno));
        sim::PseudoTerminal line;
        const int opener = ::open(line.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(opener, 0);
        // Made before the port opens, so that the event loop wakes it first on the same input.
        QSocketNotifier flusher(opener, QSocketNotifier::Read);
        int wakeUps = 0;
        int flushesBeforeTheRead = 0;
        QObject::connect(&flusher, &QSocketNotifier::activated, [&] {
            ++wakeUps;
            int pending = 0;
            if (::ioctl(opener, FIONREAD, &pending) == 0 && pending > 0)
                ++flushesBeforeTheRead;
            ::tcflush(opener, TCIFLUSH);
            errno = staleErrno;
        });
        SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(line.devicePath()));
        ASSERT_NE(port, nullptr);
        PortRecorder recorder(*port);
        port->open();

        for (int round = 1; round <= 5; ++round) {
            ASSERT_EQ(::write(line.master(), "lost", 4), 4);
            ASSERT_TRUE(waitUntil([&] { return wakeUps == round; }, kWait));
        }
        ASSERT_GT(flushesBeforeTheRead, 0) << "the port always read first: nothing was flushed before its read";
        flusher.setEnabled(false);
        ASSERT_EQ(::write(line.master(), "kept", 4), 4);
        EXPECT_TRUE(waitUntil([&] { return recorder.bytes.endsWith("kept"); }, kWait)) << "the port reads no more";
        EXPECT_EQ(recorder.events, std::vector<std::string>{"opened"});
        EXPECT_TRUE(port->isOpen());
        port->close();
        ::close(opener);
    }
}

TEST(SerialPortRemoved, AHangUpMidStreamIsOneRemovalAndTheCloseFollows)
{
    SensorOptions options;
    options.packetsPerSecond = 5000;
    SensorSimulator sensor(options);
    SerialPortHandle port = SerialPort::fromDevicePath(QString::fromStdString(sensor.devicePath()));
    ASSERT_NE(port, nullptr);
    PortRecorder recorder(*port);

    port->open();
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return recorder.bytes.size() > 1000; }, kWait));
    sensor.hangUp();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("removed") > 0; }, kWait));
    processEventsFor(kQuietPeriod); // the read-error storm would show here
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "removed", "closed"}));
    EXPECT_FALSE(port->isOpen());
    EXPECT_FALSE(port->sendData(kEnd));
    port->close();
    EXPECT_EQ(recorder.count("closed"), 1);
}

TEST(SerialPortRemoved, ASimulatorProcessThatExitsIsOneRemoval)
{
    QProcess simulator;
    // The simulator dies with the test, should the test itself die first.
    simulator.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    simulator.start(QStringLiteral(TESSARIN_SENSOR_SIM_PROGRAM), {QStringLiteral("--rate"), QStringLiteral("5000")});
    struct Reaper {
        QProcess& process;
        ~Reaper()
        {
            process.kill();
            process.waitForFinished(2000);
        }
    } reaper{simulator};
    ASSERT_TRUE(simulator.waitForStarted(static_cast<int>(kWait.count())));
    ASSERT_TRUE(waitUntil([&] { return simulator.canReadLine(); }, kWait));
    const QString path = QString::fromLocal8Bit(simulator.readLine()).trimmed();

    SerialPortHandle port = SerialPort::fromDevicePath(path);
    ASSERT_NE(port, nullptr) << path.toStdString();
    PortRecorder recorder(*port);
    port->open();
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return recorder.bytes.size() > 1000; }, kWait));

    simulator.kill(); // unplugged
    ASSERT_TRUE(simulator.waitForFinished(static_cast<int>(kWait.count())));
    ASSERT_TRUE(waitUntil([&] { return recorder.count("removed") > 0; }, kWait));
    processEventsFor(kQuietPeriod);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "removed", "closed"}));
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST(SerialPortLifetime, APortReleasedInsideItsOwnNotificationsIsSafe)
{
    SensorOptions options;
    options.packetsPerSecond = 5000;
    SensorSimulator sensor(options);
    const QString path = QString::fromStdString(sensor.devicePath());

    // As the measurement screen does: forget and replace the port inside its data notification.
    SerialPortHandle port = SerialPort::fromDevicePath(path);
    ASSERT_NE(port, nullptr);
    int blocks = 0;
    QObject::connect(port.get(), &SerialPort::bytesReceived, port.get(), [&] {
        ++blocks;
        port->close();
        port = SerialPort::fromDevicePath(path);
    });
    port->open();
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return blocks == 1; }, kWait));

    // And as the serial window does on a removal.
    port->open();
    int removals = 0;
    QObject::connect(port.get(), &SerialPort::removedFromSystem, port.get(), [&] {
        ++removals;
        port.reset();
    });
    port->sendData(kPreview);
    ASSERT_TRUE(waitUntil([&] { return sensor.packetsSent() > 100; }, kWait));
    sensor.hangUp();
    ASSERT_TRUE(waitUntil([&] { return removals == 1; }, kWait));
    processEventsFor(kQuietPeriod);
    EXPECT_EQ(port, nullptr);
    EXPECT_EQ(blocks, 1);
}

} // namespace
} // namespace tessarin
