#pragma once
// The serial-port setup and test window ("Tessarin Serial Port Setup"), opened from the
// settings screen with F5. The operator picks the sensor's port, opens it, runs the preview
// and a test measurement to see the pulse wave, its APG trace and the heart rate, and either
// keeps the port (Save: the path goes into the settings in memory, which the settings
// screen's Save stores and its Cancel undoes) or leaves the setting as it was (Cancel).
//
// The window stores no samples, has no flat-signal test and plays no sounds. Received bytes
// pass the decoder, the display filter and the graphs in every state, Stop included; the
// graphs are emptied again at the end of a block received in Stop. A test measurement ends by
// itself after 75000 packets (150 s). An unplugged sensor is forgotten without a word: the
// buttons keep their state and what they send goes nowhere, until another port is chosen.
//
// Everything runs on the main thread inside the port's notifications; only the current port
// object is listened to, and a replaced one is released later, never inside its own
// notification.
#include "DeviceProtocol.h"
#include "DisplayFilter.h"
#include "PacketDecoder.h"
#include "SerialPort.h"
#include "StartupWork.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace tessarin {

class DataContainerSingleton;
class PortListPopup;
class ScrollGraphView;

inline constexpr char kSerialWindowTitle[] = "Tessarin Serial Port Setup";

struct SerialWindowServices {
    DataContainerSingleton& state;
    PortLister ports = &availableSerialPorts;
};

class SerialViewController final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kMaxPWCount = 75000;
    static constexpr double hrvGraphmaxY = 140;
    static constexpr double hrvGraphminY = 40;

    explicit SerialViewController(SerialWindowServices services, QWidget* parent = nullptr);
    ~SerialViewController() override;

    // The chosen port. Replacing it closes the previous port object (while it is still
    // listened to) and stops listening to it; a new port runs at 115200 baud.
    void setSerialPort(SerialPortHandle port);
    SerialPort* serialPort() const { return serialPort_.get(); }

    // The actions of the window's controls.
    void openOrClosePort();
    void preview();
    void start();
    void stop();
    void save();
    void cancel();
    void choosePort(int index);     // of the port list
    void chooseBaudRate(int index); // of the baud-rate list

    // The ports the list offers: the system's, and the chosen port when the system does not
    // list it (pseudo-terminals are never listed).
    QList<SerialPortEntry> serialPortManager() const;
    // The rates the window offers for the chosen port; every port starts at 115200.
    static const QList<qint32>& availableBaudRates();

    MEASUREMENT measurementStates() const { return measurementStates_; }
    PACKET packetstates() const { return receiver_.state(); }
    std::int64_t cntPW() const { return cntPW_; }
    std::int64_t maxPWCount() const { return maxPWCount_; }
    double intervalValue() const { return intervalValue_; }

    ScrollGraphView& ppgGraph() const { return *ppgGraph_; }
    ScrollGraphView& apgGraph() const { return *apgGraph_; }
    ScrollGraphView& hrvGraph() const { return *hrvGraph_; }
    QPushButton& previewButton() const { return *previewButton_; }
    QPushButton& startButton() const { return *startButton_; }
    QPushButton& stopButton() const { return *stopButton_; }
    QPushButton& openCloseButton() const { return *openCloseButton_; }
    QPushButton& saveButton() const { return *saveButton_; }
    QPushButton& cancelButton() const { return *cancelButton_; }
    QComboBox& portPopup() const;
    QComboBox& baudPopup() const { return *baudPopup_; }
    QLabel& lbHRT() const { return *lbHRT_; }
    QLabel& lbHRLabel() const { return *lbHRLabel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Views (SerialLayout.cpp).
    void buildViews();
    void keepRoomForTheHeartRate();
    void setUpGraphs();

    void windowWillAppear();
    void windowWillDisappear();
    void listen(SerialPort* port);
    void forgetRemovedPort();
    void portOpened();
    void portClosed();
    void parseSerialBytes(const QByteArray& block);
    PacketReceiver::Flow handlePulse(std::int32_t sample);
    PacketReceiver::Flow handleInterval(std::uint16_t rawInterval);
    bool isCurrentPort(const SerialPort* port) const { return port && port == serialPort_.get(); }
    void refreshPortList();
    void showBaudRate();
    void setButtons(bool previewEnabled, bool startEnabled, bool stopEnabled);
    void clearGraphs();
    void redrawGraphs();

    SerialWindowServices services_;
    PacketReceiver receiver_;
    MEASUREMENT measurementStates_ = MEASUREMENT::Stop;
    double pulseWave_ = 0;
    double intervalValue_ = 0;
    SerialPortHandle serialPort_;
    ApgTrace apgTrace_;
    std::int64_t cntPW_ = 0;
    std::int64_t maxPWCount_ = kMaxPWCount;
    DisplayFilter filter_;
    bool appeared_ = false;
    bool disappeared_ = false;

    ScrollGraphView* ppgGraph_ = nullptr;
    ScrollGraphView* apgGraph_ = nullptr;
    ScrollGraphView* hrvGraph_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* openCloseButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    PortListPopup* portPopup_ = nullptr;
    QComboBox* baudPopup_ = nullptr;
    QLabel* lbHRT_ = nullptr;
    QLabel* lbHRLabel_ = nullptr;
};

} // namespace tessarin
