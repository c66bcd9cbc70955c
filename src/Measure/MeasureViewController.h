#pragma once
// The measurement screen ("measureTab"): records one measurement of the selected person in
// the mode chosen on the main screen.
//
// The measure button opens the sensor's port; when the port reports itself open the ready
// sound plays and the preview streams 5000 packets that are shown and not kept. The 5001st
// packet plays the start sound and sends the start command, and the next 22500, 90000 or
// 150000 packets are recorded. At the end the sensor is stopped, the end sound plays, the
// pulse and interval files are saved, the person's measurement time is recorded, the shared
// result list is emptied and the mode's result tab is selected. A flat signal or a second
// press stops early and keeps nothing.
//
// Everything happens on the main thread inside the port's notifications. Only the current
// port object is listened to; a replaced one is disconnected and released later, never
// inside its own notification. A port that goes away during the preview or the recording
// (unplugged, or a line error) stops the run at once, with one not-connecting alert; nothing
// is stored.
//
// A save that fails keeps the recording and says why (the store's reason or the database's).
// Until both files and then the person's measurement time are stored the recording is
// pending (PendingRecording.h), and the screen shows it: the measure button reads "save
// again" (its own image and text) and a line says that the recording has not been saved.
// Leaving the screen, by Back, another tab or the window's close, asks first: save again,
// discard, or stay. Discarding is the only way a pending recording is dropped, and it takes
// back exactly the files this recording wrote. A file that cannot be removed is told with its
// name and the recording stays pending (its samples are still here, to be saved whole or
// discarded later). The result tab comes only once everything is stored, opened on the
// recording just saved; a save again from the question shows it in place of the tab that was
// asked for, and for the window's close only stores.
#include "DeviceProtocol.h"
#include "DisplayFilter.h"
#include "FlatSignalTest.h"
#include "MeasureScreenServices.h"
#include "PacketDecoder.h"
#include "PendingRecording.h"
#include "ScreenController.h"
#include "SerialPort.h"
#include "SettingEnums.h"
#include "SoundPlayer.h"

#include <QIcon>
#include <QPixmap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace tessarin {

class BarGraphView;
class ScrollGraphView;
namespace view {
class QvHoverNSButton;
}

class MeasureViewController : public ScreenController {
    Q_OBJECT

public:
    static constexpr std::int64_t maxPreviewCount = 5000;
    static constexpr std::size_t kSampleBufferLength = 600'000;
    static constexpr double hrvGraphmaxY = 140;
    static constexpr double hrvGraphminY = 40;
    static constexpr int kHeartRatePointEvery = 500; // packets: one point per second

    explicit MeasureViewController(MeasureScreenServices services, QWidget* parent = nullptr);
    ~MeasureViewController() override;

    void willAppear() override;
    // With a recording waiting to be saved, asks whether to save it again, discard it, or stay.
    bool mayLeave() override;
    bool mayClose() override;

    // The two buttons' actions.
    void clickBack();
    void clickMeasure();

    // State a test or the window reads back.
    bool isStart() const { return isStart_; }
    MEASUREMENT measurementStates() const { return measurementStates_; }
    std::int64_t cntPW() const { return cntPW_; }
    std::int64_t maxPWCount() const { return maxPWCount_; }
    MeasureMode masureMode() const { return masureMode_; }
    double curHrt() const { return curHrt_; }
    bool isApgGraphDraw() const { return isApgGraphDraw_; }
    bool hasSerialPort() const { return serialPort_ != nullptr; }
    bool isSavePending() const { return pending_.has_value(); }
    const FlatSignalTest& flatSignalTest() const { return flatTest_; }

    ScrollGraphView* ppgGraph() const { return ppgGraph_; }
    ScrollGraphView* apgGraph() const { return apgGraph_; }
    ScrollGraphView* hrvGraph() const { return hrvGraph_; }
    BarGraphView* hrtGraph() const { return hrtGraph_; }
    BarGraphView* timeGraph() const { return timeGraph_; }
    QLabel* lbName() const { return lbName_; }
    QLabel* lbGender() const { return lbGender_; }
    QLabel* lbHRT() const { return lbHRT_; }
    QLabel* lbUnsaved() const { return lbUnsaved_; }
    QLabel* lbSaveAgain() const { return lbSaveAgain_; }
    view::QvHoverNSButton* btnBack() const { return btnBack_; }
    view::QvHoverNSButton* btnMeasure() const { return btnMeasure_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class LeaveAnswer { Leave, Stay, Stored };

    // Layout (MeasureLayout.cpp).
    void buildViews();
    void placeViews();
    void setUpGraphs();
    void showBackground(const QString& imageName);

    void setPortOpen(bool open);
    void startPreview();
    void startMeasurement();
    void sendEndCommand();
    void finishMeasurement();
    void parseSerialBytes(const QByteArray& block);
    PacketReceiver::Flow handlePulse(std::int32_t sample);
    PacketReceiver::Flow handleInterval(std::uint16_t rawInterval);
    std::unique_ptr<platform::SoundPlayer> loadSoundEffect(const QString& name, const QString& type);
    static void play(const std::unique_ptr<platform::SoundPlayer>& player);

    void makeSerialPort();
    void forgetSerialPort();
    bool isCurrentPort(const SerialPort* port) const { return port && port == serialPort_.get(); }
    void showNotConnectingAlert();
    void sensorLost();
    void showStopped();
    // Tries to store the pending recording until it is stored or the operator stops asking;
    // true once nothing is pending.
    bool saveRecording();
    // The question before a pending recording is left (Leave with none pending).
    LeaveAnswer askBeforeLeaving();
    // Removes what the pending recording wrote; true once nothing of it is left, after which
    // nothing is pending.
    bool discardRecording();
    void showResultTab();
    // The measure button for the state: start, stop, or save again; the unsaved line with it.
    void showMeasureButton();
    void clearWaveGraphs();
    void resetBars();
    void redrawGraphs();
    void addTo(ScrollGraphView* graph, double value);

    MeasureScreenServices services_;
    MeasureMode masureMode_ = MeasureMode::HRVMode_3MIN;
    std::unique_ptr<platform::SoundPlayer> measureReadyEffect_;
    std::unique_ptr<platform::SoundPlayer> measureStartEffect_;
    std::unique_ptr<platform::SoundPlayer> measureEndEffect_;
    ApgTrace apgTrace_;
    double pulseApg_ = 0;
    std::int64_t cntPW_ = 0;
    std::int64_t maxPWCount_ = 90000;
    DisplayFilter filter_;
    PacketReceiver receiver_;
    MEASUREMENT measurementStates_ = MEASUREMENT::Stop;
    double curHrt_ = 0;
    std::int32_t pulseWave_ = 0;
    std::int32_t intervalValue_ = 0;
    bool isApgGraphDraw_ = true;
    std::vector<std::int32_t> savedPulseWave_;
    std::vector<std::int32_t> savedInterval_;
    SerialPortHandle serialPort_;
    bool isStart_ = false;
    FlatSignalTest flatTest_;
    std::optional<PendingRecording> pending_;

    ScrollGraphView* ppgGraph_ = nullptr;
    ScrollGraphView* apgGraph_ = nullptr;
    ScrollGraphView* hrvGraph_ = nullptr;
    BarGraphView* hrtGraph_ = nullptr;
    BarGraphView* timeGraph_ = nullptr;
    QLabel* lbName_ = nullptr;
    QLabel* lbGender_ = nullptr;
    QLabel* lbHRT_ = nullptr;
    QLabel* lbUnsaved_ = nullptr;   // the line saying that the recording is not saved
    QLabel* lbSaveAgain_ = nullptr; // the measure button's text while a save is pending
    view::QvHoverNSButton* btnBack_ = nullptr;
    view::QvHoverNSButton* btnMeasure_ = nullptr;
    struct NewValues {
        bool ppg = false;
        bool apg = false;
        bool hrv = false;
    } newValues_; // the traces that got a value since they were last asked to redraw
    QIcon background_;
    QPixmap backgroundPicture_;
    QSize backgroundPictureSize_;
};

} // namespace tessarin
