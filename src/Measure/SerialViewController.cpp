/*
 * Runs the serial-port service window. The operator picks a port and a baud rate, opens the port,
 * and drives the sensor through preview, start and stop while its packets are drawn live. Save
 * writes the chosen port's path into the shared settings before closing; Cancel only closes. Bytes
 * from the current port pass through a PacketReceiver: its pulse handler feeds the two wave
 * traces, and its interval handler, during a run, shows the heart rate and stops after maxPWCount_
 * packets. Only the current port is heard, because setSerialPort closes and disconnects the old
 * one first, and windowWillDisappear does its work once, from the close or the destructor.
 */
#include "SerialViewController.h"

#include "Console.h"
#include "ConsoleNumbers.h"
#include "DataContainerSingleton.h"
#include "PortListPopup.h"
#include "ScrollGraphView.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tessarin {
namespace {

const QString kOpenTitle = QStringLiteral("Open");
const QString kCloseTitle = QStringLiteral("Close");

} // namespace

// A top-level window with a title bar and only a close button.
SerialViewController::SerialViewController(SerialWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      receiver_([this](std::int32_t sample) { return handlePulse(sample); },
                [this](std::uint16_t raw) { return handleInterval(raw); })
{
    buildViews();
    setWindowTitle(QLatin1String(kSerialWindowTitle));
    setUpGraphs();
    // Every run button starts disabled until a port reports itself open, and the heart rate stays
    // hidden until a run's first beat.
    setButtons(false, false, false);
    lbHRT_->hide();
    lbHRLabel_->hide();
}

SerialViewController::~SerialViewController()
{
    // Covers a window destroyed without a close event. After closeEvent, the flag in
    // windowWillDisappear makes this call do nothing.
    windowWillDisappear();
}

const QList<qint32>& SerialViewController::availableBaudRates()
{
    static const QList<qint32> rates{300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 230400};
    return rates;
}

QComboBox& SerialViewController::portPopup() const
{
    return *portPopup_;
}

void SerialViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once: the window is made for one showing and dropped when it closes, and a window
    // without a minimise button only hears spontaneous show events from the window system.
    if (!appeared_ && !event->spontaneous()) {
        appeared_ = true;
        windowWillAppear();
    }
}

void SerialViewController::closeEvent(QCloseEvent* event)
{
    windowWillDisappear();
    event->accept();
}

void SerialViewController::windowWillAppear()
{
    // Starts from the port path kept in the shared settings, the same path that Save writes.
    setSerialPort(SerialPort::fromDevicePath(services_.state.setInfo->serialPath));
}

void SerialViewController::windowWillDisappear()
{
    if (disappeared_)
        return;
    disappeared_ = true;
    if (serialPort_ && serialPort_->isOpen()) {
        stop();
        // The end command may have found the device gone, and the port forgotten.
        if (serialPort_)
            serialPort_->close();
    }
    if (serialPort_)
        serialPort_->disconnect(this);
}

void SerialViewController::setSerialPort(SerialPortHandle port)
{
    if (serialPort_) {
        const bool wasOpen = serialPort_->isOpen();
        serialPort_->close();
        // Checked again, since close can leave the port forgotten, as in windowWillDisappear.
        if (serialPort_)
            serialPort_->disconnect(this);
        // A port still writing out its queue tells closed() only after its last byte, when it
        // is no longer heard, so the buttons are set here for it.
        if (wasOpen)
            portClosed();
    }
    serialPort_ = std::move(port); // the old one is released later
    if (serialPort_) {
        // Each new port starts at kSensorBaudRate, whatever the popup showed before; showBaudRate
        // then shows that rate.
        serialPort_->setBaudRate(kSensorBaudRate);
        listen(serialPort_.get());
    }
    refreshPortList();
    showBaudRate();
}

void SerialViewController::listen(SerialPort* port)
{
    // Each handler checks that its port is still the current one: a port that was replaced
    // may still have a notification on its way.
    connect(port, &SerialPort::opened, this, [this, port] {
        if (isCurrentPort(port))
            portOpened();
    });
    connect(port, &SerialPort::closed, this, [this, port] {
        if (isCurrentPort(port))
            portClosed();
    });
    connect(port, &SerialPort::bytesReceived, this, [this, port](const QByteArray& block) {
        if (isCurrentPort(port))
            parseSerialBytes(block);
    });
    connect(port, &SerialPort::removedFromSystem, this, [this, port] {
        if (isCurrentPort(port))
            forgetRemovedPort();
    });
    // Not checked against the current port, so any port's error is printed and nothing more.
    connect(port, &SerialPort::errorOccurred, this, [port](const QString& error) {
        printSerialError(port->description(), error);
    });
}

void SerialViewController::forgetRemovedPort()
{
    // Not listened to first, so the close that follows is not heard: the buttons stay.
    serialPort_->disconnect(this);
    setSerialPort(nullptr);
}

void SerialViewController::portOpened()
{
    openCloseButton_->setText(kCloseTitle);
    // An opened port starts stopped: stop sends the end command, clears the traces and enables
    // only Preview.
    stop();
}

void SerialViewController::portClosed()
{
    openCloseButton_->setText(kOpenTitle);
    setButtons(false, false, false);
}

void SerialViewController::openOrClosePort()
{
    if (!serialPort_)
        return;
    if (serialPort_->isOpen()) {
        stop();
        if (serialPort_)
            serialPort_->close();
    } else {
        // The button's title changes only when the port reports opened, in portOpened.
        serialPort_->open();
    }
}

void SerialViewController::preview()
{
    // Framing restarts at a header, so no half packet from before the preview is finished.
    receiver_.reset();
    measurementStates_ = MEASUREMENT::Preview;
    clearGraphs();
    sendDeviceCommand(serialPort_.get(), DeviceCommand::Preview);
    setButtons(false, true, true);
}

void SerialViewController::start()
{
    measurementStates_ = MEASUREMENT::Start;
    // The run's packet count starts at zero, and handleInterval stops the run when it reaches
    // maxPWCount_.
    cntPW_ = 0;
    sendDeviceCommand(serialPort_.get(), DeviceCommand::Start);
    setButtons(false, false, true);
}

void SerialViewController::stop()
{
    measurementStates_ = MEASUREMENT::Stop;
    sendDeviceCommand(serialPort_.get(), DeviceCommand::End);
    clearGraphs();
    setButtons(true, false, false);
    lbHRT_->hide();
    lbHRLabel_->hide();
}

void SerialViewController::save()
{
    // Only the path is kept, not the baud rate; with no port the saved path stays as it was.
    if (serialPort_)
        services_.state.setInfo->serialPath = serialPort_->devicePath();
    close();
}

void SerialViewController::cancel()
{
    close();
}

void SerialViewController::choosePort(int index)
{
    const QString path = portPopup_->itemData(index).toString();
    if (serialPort_ && serialPort_->devicePath() == path)
        return; // the port in use, kept as it is
    setSerialPort(SerialPort::fromDevicePath(path));
}

void SerialViewController::chooseBaudRate(int index)
{
    // Ignores index -1 and any index past the list.
    if (serialPort_ && index >= 0 && index < availableBaudRates().size())
        serialPort_->setBaudRate(availableBaudRates().at(index));
}

QList<SerialPortEntry> SerialViewController::serialPortManager() const
{
    // With no ports function, the list holds at most the port in use.
    QList<SerialPortEntry> ports = services_.ports ? services_.ports() : QList<SerialPortEntry>{};
    if (serialPort_) {
        const QString path = serialPort_->devicePath();
        const bool listed = std::any_of(ports.cbegin(), ports.cend(),
                                        [&path](const SerialPortEntry& entry) { return entry.devicePath == path; });
        // The port in use is added even when the system no longer lists it, so the popup can still
        // show it as chosen.
        if (!listed)
            ports.append({serialPort_->name(), path, serialPort_->description()});
    }
    return ports;
}

void SerialViewController::refreshPortList()
{
    portPopup_->clear();
    int chosen = -1;
    for (const SerialPortEntry& entry : serialPortManager()) {
        if (serialPort_ && entry.devicePath == serialPort_->devicePath())
            chosen = portPopup_->count();
        // e.g. name ttyUSB0 with path /dev/ttyUSB0 shows as ttyUSB0  (/dev/ttyUSB0), while a name
        // equal to its path shows once.
        const QString title = entry.name == entry.devicePath ? entry.name
                                                             : entry.name + QStringLiteral("  (") + entry.devicePath
                                                                   + QLatin1Char(')');
        portPopup_->addItem(title, entry.devicePath);
    }
    portPopup_->setCurrentIndex(chosen);
}

void SerialViewController::showBaudRate()
{
    baudPopup_->setEnabled(serialPort_ != nullptr);
    // Also -1 when the port's rate is not among the listed ones, which leaves the popup blank.
    baudPopup_->setCurrentIndex(serialPort_ ? int(availableBaudRates().indexOf(serialPort_->baudRate())) : -1);
}

void SerialViewController::parseSerialBytes(const QByteArray& block)
{
    receiver_.feed(block);
    // Bytes outside a preview or run still pass through the decoder, keeping the framing, but what
    // they added is cleared before drawing.
    if (measurementStates_ == MEASUREMENT::Stop)
        clearGraphs();
    redrawGraphs();
}

PacketReceiver::Flow SerialViewController::handlePulse(std::int32_t sample)
{
    pulseWave_ = filter_.lowPassFilter(sample);
    ppgGraph_->addValue(pulseWave_);
    // The second trace is taken from the filtered value, not the raw sample.
    apgGraph_->addValue(apgTrace_.next(pulseWave_));
    return PacketReceiver::Flow::Continue;
}

PacketReceiver::Flow SerialViewController::handleInterval(std::uint16_t rawInterval)
{
    intervalValue_ = rawInterval;
    // Outside a run the raw value is kept, but nothing is shown or counted.
    if (measurementStates_ != MEASUREMENT::Start)
        return PacketReceiver::Flow::Continue;
    // A raw interval without a rate (0 is none) shows nothing but still counts as a packet below.
    if (const auto bpm = heartRateBpm(rawInterval)) {
        intervalValue_ = beatIntervalMs(rawInterval);
        consoleLine("Interval: " + shortestDecimalText(intervalValue_) + ", HR : " + shortestDecimalText(*bpm));
        lbHRT_->setText(QString::number(shownHeartRate(*bpm)));
        lbHRT_->show();
        lbHRLabel_->show();
        hrvGraph_->addValue(*bpm);
    }
    // Counted per whole packet during a run, beat or not; e.g. with maxPWCount_ at 3, the third
    // packet of the run calls stop.
    if (++cntPW_ == maxPWCount_)
        stop();
    return PacketReceiver::Flow::Continue;
}

void SerialViewController::setButtons(bool previewEnabled, bool startEnabled, bool stopEnabled)
{
    previewButton_->setEnabled(previewEnabled);
    startButton_->setEnabled(startEnabled);
    stopButton_->setEnabled(stopEnabled);
}

void SerialViewController::clearGraphs()
{
    hrvGraph_->clearGraph();
    ppgGraph_->clearGraph();
    apgGraph_->clearGraph();
}

void SerialViewController::redrawGraphs()
{
    // update only schedules a repaint, so a whole block's values are drawn together.
    ppgGraph_->update();
    apgGraph_->update();
    hrvGraph_->update();
}

} // namespace tessarin
