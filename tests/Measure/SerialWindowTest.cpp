// The serial-port window over a simulated sensor: the real serial-port layer on a
// pseudo-terminal, driven through the window's own controls.
#include "Console.h"
#include "ConsoleNumbers.h"
#include "DataContainerSingleton.h"
#include "DeviceProtocol.h"
#include "QtEventWait.h"
#include "ScrollGraphView.h"
#include "SensorLineHelpers.h"
#include "SensorSimulator.h"
#include "SerialViewController.h"
#include "WidgetScreenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace tessarin {
namespace {

using namespace std::chrono_literals;
using sim::SensorOptions;
using sim::SensorSimulator;
using testing::runEventLoopFor;
using testing::waitUntil;

constexpr std::chrono::milliseconds kWait = 60s;
const std::vector<std::uint8_t> kEnd{0xAA};

// Lets the event loop run for a while (notifications that must not come).
void settle(std::chrono::milliseconds time = 100ms)
{
    runEventLoopFor(time);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for `condition` for as long as `progress` keeps changing: a stream that a busy machine
// slows down is waited for, one that stops for kWait is a failure.
template <typename Condition, typename Progress>
bool waitWhileMoving(Condition condition, Progress progress)
{
    while (!condition()) {
        const auto before = progress();
        if (!waitUntil([&] { return condition() || progress() != before; }, kWait))
            return false;
    }
    return true;
}

struct Buttons {
    bool preview;
    bool start;
    bool stop;
    std::string openClose;
    bool operator==(const Buttons&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "{preview " << b.preview << ", start " << b.start << ", stop " << b.stop << ", " << b.openClose
               << '}';
}

class SerialWindowTest : public ::testing::Test {
protected:
    SerialWindowTest() : state(folder.filePath(QStringLiteral("setup"))) {}

    // The window as F5 opens it: made, then shown.
    SerialViewController& openWindow()
    {
        window = std::make_unique<SerialViewController>(SerialWindowServices{state, [this] { return ports; }});
        window->show();
        return *window;
    }

    Buttons buttons() const
    {
        return {window->previewButton().isEnabled(), window->startButton().isEnabled(),
                window->stopButton().isEnabled(), window->openCloseButton().text().toStdString()};
    }

    static SensorOptions counterAt(double packetsPerSecond)
    {
        SensorOptions options;
        options.wave = SensorOptions::Wave::Counter;
        options.packetsPerSecond = packetsPerSecond;
        return options;
    }

    int intervalLines() const
    {
        const std::string& text = console.text();
        int lines = 0;
        for (std::size_t at = text.find("Interval: "); at != std::string::npos; at = text.find("Interval: ", at + 1))
            ++lines;
        return lines;
    }

    // The sensor outlives the window, which may still hold its port open at the end.
    SensorSimulator& plugIn(const SensorOptions& options = {})
    {
        return pluggedIn.emplace(options);
    }

    QTemporaryDir folder;
    DataContainerSingleton state;
    QList<SerialPortEntry> ports;
    ConsoleCapture console;
    std::optional<SensorSimulator> pluggedIn;
    std::unique_ptr<SerialViewController> window;
};

TEST_F(SerialWindowTest, ATestRunOnTheChosenPortAndItsPathSaved)
{
    SensorSimulator& sensor = plugIn(counterAt(500));
    ports = {{QStringLiteral("usbserial-sensor"), QString::fromStdString(sensor.devicePath()), QStringLiteral("Sensor")},
             {QStringLiteral("ttyS9"), QStringLiteral("/nonexistent/ttyS9"), QString()}};
    SerialViewController& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "Tessarin Serial Port Setup");
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.serialPort(), nullptr); // no path in the settings
    EXPECT_EQ(w.portPopup().count(), 2);
    EXPECT_EQ(w.portPopup().currentIndex(), -1);
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));

    emit w.portPopup().activated(0);
    ASSERT_NE(w.serialPort(), nullptr);
    EXPECT_EQ(w.serialPort()->devicePath(), QString::fromStdString(sensor.devicePath()));
    EXPECT_EQ(w.serialPort()->baudRate(), 115200);
    EXPECT_EQ(w.baudPopup().currentText(), "115200");

    w.openCloseButton().click();
    ASSERT_NE(w.serialPort(), nullptr);
    ASSERT_TRUE(w.serialPort()->isOpen());
    EXPECT_EQ(buttons(), (Buttons{true, false, false, "Close"}));
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedBytes().size() == 1; }, kWait));
    EXPECT_EQ(sensor.receivedBytes(), kEnd); // the end command, once

    w.previewButton().click();
    EXPECT_EQ(buttons(), (Buttons{false, true, true, "Close"}));
    EXPECT_EQ(w.measurementStates(), MEASUREMENT::Preview);
    ASSERT_TRUE(waitUntil([&] { return w.ppgGraph().dataFloats.size() > 100; }, kWait));
    EXPECT_GT(w.apgGraph().dataFloats.size(), 100);
    EXPECT_TRUE(w.hrvGraph().dataFloats.isEmpty());
    EXPECT_FALSE(w.lbHRT().isVisible());
    EXPECT_EQ(intervalLines(), 0);
    EXPECT_EQ(sensor.receivedChunks().back().bytes, (std::vector<std::uint8_t>{0x70, 0x55})); // one write

    w.startButton().click();
    EXPECT_EQ(buttons(), (Buttons{false, false, true, "Close"}));
    ASSERT_TRUE(waitUntil([&] { return intervalLines() >= 20; }, kWait));
    EXPECT_TRUE(w.lbHRT().isVisible());
    EXPECT_TRUE(w.lbHRLabel().isVisible());
    // Every beat value prints its line and adds its point; the counter's interval is
    // 300..499 steps, or 0 (no beat value) on every seventh packet.
    static const QRegularExpression linePattern(QStringLiteral("^Interval: (\\d+)\\.0, HR : (\\S+)$"));
    const QStringList lines = QString::fromStdString(console.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    double lastRate = 0;
    for (const QString& line : lines) {
        const auto match = linePattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int interval = match.captured(1).toInt();
        EXPECT_TRUE(interval >= 600 && interval <= 998) << interval;
        lastRate = 60000.0 / interval;
        EXPECT_EQ(match.captured(2).toStdString(), shortestDecimalText(lastRate));
    }
    // A block late from a busy line can bring more points than the 150 slots keep (and one more).
    EXPECT_EQ(w.hrvGraph().dataFloats.size(), std::min<qsizetype>(lines.size(), w.hrvGraph().maxXCount + 1));
    EXPECT_EQ(w.hrvGraph().dataFloats.back(), lastRate);
    EXPECT_EQ(w.lbHRT().text(), QString::number(int(lastRate)));
    EXPECT_GT(w.cntPW(), lines.size()); // the packets without a beat value count too

    w.stopButton().click();
    EXPECT_EQ(buttons(), (Buttons{true, false, false, "Close"}));
    EXPECT_FALSE(w.lbHRT().isVisible());
    ASSERT_TRUE(waitUntil([&] { return sensor.streamsStopped() == 1; }, kWait));
    settle();
    EXPECT_TRUE(w.ppgGraph().dataFloats.isEmpty());
    EXPECT_TRUE(w.apgGraph().dataFloats.isEmpty());
    EXPECT_TRUE(w.hrvGraph().dataFloats.isEmpty());
    EXPECT_EQ(sensor.receivedBytes(), (std::vector<std::uint8_t>{0xAA, 0x70, 0x55, 0x11, 0xAA}));

    // Save closes the window; the open port hears the end command and is closed.
    SerialPort* port = w.serialPort();
    ASSERT_NE(port, nullptr) << "the window lost its port";
    w.saveButton().click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.setInfo->serialPath, QString::fromStdString(sensor.devicePath()));
    EXPECT_FALSE(port->isOpen());
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedBytes().size() == 6; }, kWait));
    EXPECT_EQ(sensor.receivedBytes().back(), 0xAA);
    EXPECT_EQ(console.text().find("No Header"), std::string::npos);
}

TEST_F(SerialWindowTest, TheStoredPathIsOfferedThoughTheSystemDoesNotListIt)
{
    SensorSimulator& sensor = plugIn(counterAt(500));
    const QString path = QString::fromStdString(sensor.devicePath());
    state.setInfo->serialPath = path;
    SerialViewController& w = openWindow();
    ASSERT_NE(w.serialPort(), nullptr);
    ASSERT_EQ(w.portPopup().count(), 1);
    EXPECT_EQ(w.portPopup().currentIndex(), 0);
    EXPECT_EQ(w.portPopup().itemData(0).toString(), path);
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));
    ASSERT_EQ(w.baudPopup().count(), 12);
    EXPECT_EQ(w.baudPopup().itemText(0), "300");
    EXPECT_EQ(w.baudPopup().itemText(11), "230400");
    EXPECT_EQ(w.baudPopup().currentText(), "115200");
    emit w.baudPopup().activated(4);
    EXPECT_EQ(w.serialPort()->baudRate(), 9600);

    // Closed with the port closed: nothing is sent and the setting stays.
    state.setInfo->serialPath = QStringLiteral("/dev/ttyUSB0");
    w.cancelButton().click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.setInfo->serialPath, "/dev/ttyUSB0");
    settle();
    EXPECT_TRUE(sensor.receivedBytes().empty());
}

TEST_F(SerialWindowTest, TheTestMeasurementStopsByItselfAfter75000Packets)
{
    SensorSimulator& sensor = plugIn(counterAt(0)); // as fast as the line takes them
    state.setInfo->serialPath = QString::fromStdString(sensor.devicePath());
    SerialViewController& w = openWindow();
    w.openOrClosePort();
    w.preview();
    ASSERT_TRUE(waitUntil([&] { return !w.ppgGraph().dataFloats.isEmpty(); }, kWait));
    w.start();
    ASSERT_TRUE(waitWhileMoving([&] { return w.measurementStates() == MEASUREMENT::Stop; }, [&] { return w.cntPW(); }))
        << w.cntPW();
    EXPECT_EQ(w.cntPW(), 75000);
    EXPECT_EQ(w.maxPWCount(), 75000);
    EXPECT_EQ(buttons(), (Buttons{true, false, false, "Close"}));
    ASSERT_NE(w.serialPort(), nullptr) << "the window lost its port";
    EXPECT_TRUE(w.serialPort()->isOpen());
    // Of 75000 packets in a row, every seventh carries no beat value: it counts but prints nothing.
    const int lines = intervalLines();
    EXPECT_TRUE(lines == 75000 - 75000 / 7 || lines == 75000 - 75000 / 7 - 1) << lines;
    ASSERT_TRUE(waitUntil([&] { return sensor.streamsStopped() == 1; }, kWait));
    EXPECT_EQ(sensor.receivedBytes(), (std::vector<std::uint8_t>{0xAA, 0x70, 0x55, 0x11, 0xAA}));
    settle();
    EXPECT_TRUE(w.ppgGraph().dataFloats.isEmpty());
    EXPECT_TRUE(w.hrvGraph().dataFloats.isEmpty());
}

// A port still writing out its queue closes only after the last byte; another port chosen
// meanwhile must not leave the buttons of an open port behind.
TEST_F(SerialWindowTest, ChoosingAnotherPortWhileTheLineIsFullShowsTheOldOneClosed)
{
    SensorSimulator& sensor = plugIn(counterAt(500));
    SensorSimulator other(counterAt(500));
    ports = {{QStringLiteral("usbserial-sensor"), QString::fromStdString(sensor.devicePath()), QString()},
             {QStringLiteral("usbserial-other"), QString::fromStdString(other.devicePath()), QString()}};
    SerialViewController& w = openWindow();
    emit w.portPopup().activated(0);
    w.openCloseButton().click();
    ASSERT_TRUE(waitUntil([&] { return w.openCloseButton().text() == QLatin1String("Close"); }, kWait));
    testing::HeldReading held(sensor, testing::kHoldLimit);
    ASSERT_NE(w.serialPort(), nullptr) << "the window lost its port";
    w.serialPort()->sendData(QByteArray(256 * 1024, char(0x70)));   // more than the line holds

    emit w.portPopup().activated(1);
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));
    EXPECT_TRUE(held.release()) << "the sensor read again by itself: the window waited for the line";
    settle();
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));
}

TEST_F(SerialWindowTest, AnUnpluggedSensorIsForgottenAndTheButtonsStayAsTheyWere)
{
    SensorSimulator& sensor = plugIn(counterAt(500));
    ports = {{QStringLiteral("usbserial-sensor"), QString::fromStdString(sensor.devicePath()), QString()}};
    SerialViewController& w = openWindow();
    emit w.portPopup().activated(0);
    w.openCloseButton().click();
    w.previewButton().click();
    ASSERT_TRUE(waitUntil([&] { return !w.ppgGraph().dataFloats.isEmpty(); }, kWait));

    sensor.hangUp();
    ASSERT_TRUE(waitUntil([&] { return w.serialPort() == nullptr; }, kWait));
    settle();
    EXPECT_EQ(buttons(), (Buttons{false, true, true, "Close"}));
    EXPECT_EQ(w.portPopup().currentIndex(), -1);
    EXPECT_FALSE(w.baudPopup().isEnabled());

    // The actions go on without a port and send nothing; Save keeps the setting.
    w.startButton().click();
    w.stopButton().click();
    w.openOrClosePort();
    EXPECT_EQ(buttons(), (Buttons{true, false, false, "Close"}));
    w.saveButton().click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.setInfo->serialPath, QString());
}

TEST_F(SerialWindowTest, APortThatCannotBeOpenedLeavesTheActionsOff)
{
    // A character device that is no serial line: the open fails with one error line.
    state.setInfo->serialPath = QStringLiteral("/dev/null");
    SerialViewController& w = openWindow();
    ASSERT_NE(w.serialPort(), nullptr);
    w.openCloseButton().click();
    settle();
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));
    EXPECT_EQ(console.text().rfind("Serial port (/dev/null) encountered error: ", 0), 0u) << console.text();
    EXPECT_EQ(std::count(console.text().begin(), console.text().end(), '\n'), 1);
    w.cancelButton().click();

    // A path that names no serial port gives no port, and Open does nothing.
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    state.setInfo->serialPath = plain.fileName();
    console.clear();
    SerialViewController& other = openWindow();
    EXPECT_EQ(other.serialPort(), nullptr);
    other.openOrClosePort();
    EXPECT_EQ(buttons(), (Buttons{false, false, false, "Open"}));
    EXPECT_EQ(console.text(), "");
}

TEST_F(SerialWindowTest, TheLiveViewOfARealisticPulse)
{
    SensorSimulator& sensor = plugIn(); // the designed pulse at 75 beats a minute, at the sensor's rate
    state.setInfo->serialPath = QString::fromStdString(sensor.devicePath());
    SerialViewController& w = openWindow();
    w.openOrClosePort();
    w.preview();
    w.start();
    // Long enough for the filter's settling at the start to scroll out of the 2000 slots.
    ASSERT_TRUE(waitUntil([&] { return w.cntPW() >= 2200; }, kWait));
    EXPECT_EQ(w.hrvGraph().dataFloats.size(), 151); // the last 150 slots and one more
    const int rate = w.lbHRT().text().toInt();
    EXPECT_TRUE(rate >= 60 && rate <= 90) << rate;
    testing::saveScreenshot(w, QStringLiteral("serial_window_start"));
    w.stop();
}

// The heart rate shows only from the first beat value of a test run on; the graphs beside it
// keep their width from the preview on, and even the widest rate the label can show fits it.
TEST_F(SerialWindowTest, TheGraphsKeepTheirWidthWhenTheFirstHeartRateShows)
{
    SensorSimulator& sensor = plugIn(counterAt(500));
    state.setInfo->serialPath = QString::fromStdString(sensor.devicePath());
    SerialViewController& w = openWindow();
    const auto graphWidths = [&] {
        settle(50ms); // the layout follows a label that shows in the next turn of the event loop
        return std::vector<int>{w.ppgGraph().width(), w.apgGraph().width(), w.hrvGraph().width()};
    };
    w.openOrClosePort();
    w.preview();
    ASSERT_TRUE(waitUntil([&] { return !w.ppgGraph().dataFloats.isEmpty(); }, kWait));
    const std::vector<int> inPreview = graphWidths();
    EXPECT_FALSE(w.lbHRT().isVisible());
    testing::saveScreenshot(w, QStringLiteral("serial_window_preview"));

    w.start();
    ASSERT_TRUE(waitUntil([&] { return !w.lbHRT().text().isEmpty(); }, kWait));
    EXPECT_TRUE(w.lbHRT().isVisible());
    EXPECT_EQ(graphWidths(), inPreview);
    testing::saveScreenshot(w, QStringLiteral("serial_window_first_heart_rate"));

    // Stopped, so that no beat value replaces the text: the rate of a raw interval of 1.
    w.stop();
    w.lbHRT().show();
    w.lbHRT().setText(QString::number(shownHeartRate(*heartRateBpm(1))));
    EXPECT_EQ(graphWidths(), inPreview);
    EXPECT_EQ(w.lbHRT().text(), "30000");
    EXPECT_LE(w.lbHRT().sizeHint().width(), w.lbHRT().width()) << "the widest rate is cut";
}

TEST(ConsoleNumbers, ShortestTextThatReadsBackWithAPointForWholeNumbers)
{
    const std::pair<double, const char*> cases[] = {
        {800.0, "800.0"},       {75.0, "75.0"},          {60000.0 / 802, "74.81296758104739"},
        {60000.0 / 820, "73.17073170731707"}, {0.1, "0.1"}, {1e16, "1e+16"},      {131070.0, "131070.0"},
        {-0.0, "-0.0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(shortestDecimalText(value), text) << value;
}

} // namespace
} // namespace tessarin
