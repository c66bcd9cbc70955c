#include "MeasureViewController.h"

#include "AlertHelpers.h"
#include "Alert.h"
#include "BarGraphView.h"
#include "Clock.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "PPGResultManager.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"
#include "UserInfo.h"
#include "TabIdentifiers.h"
#include "UserManager.h"

#include <QLabel>

#include <algorithm>

namespace tessarin {
namespace {

constexpr char kSoundType[] = "wav";
// The choices of the question asked before a pending recording is left, in order.
constexpr char kSaveAgainButton[] = "Save Again";
constexpr char kDiscardButton[] = "Discard";
constexpr char kCancelButton[] = "Cancel";

QString text(const char* key)
{
    return localized(QLatin1String(key));
}

// Where the person's listing shows the pulse file: first, unless a file without a running
// index is timed after it; 0 when it is not listed.
std::int64_t listedPosition(PPGResultManager& files, const UserInfo& person, const QString& pulseFile)
{
    const PPGResultList listed = files.loadResultList(person, QStringLiteral("ptg"));
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const auto& info) { return info->filename == pulseFile; });
    return found == listed.end() ? 0 : std::int64_t(found - listed.begin());
}

} // namespace

MeasureViewController::MeasureViewController(MeasureScreenServices services, QWidget* parent)
    : ScreenController(parent),
      services_(std::move(services)),
      receiver_([this](std::int32_t sample) { return handlePulse(sample); },
                [this](std::uint16_t raw) { return handleInterval(raw); }),
      savedPulseWave_(kSampleBufferLength),
      savedInterval_(kSampleBufferLength)
{
    buildViews();
}

MeasureViewController::~MeasureViewController()
{
    forgetSerialPort();
}

void MeasureViewController::willAppear()
{
    isStart_ = false;
    masureMode_ = services_.state.masureMode;
    showBackground(text(masureMode_ == MeasureMode::APGMode ? "measure_apg" : "measure_hrv"));

    if (const auto& person = services_.state.selectedUserInfo) {
        lbName_->setText(person->strName);
        lbGender_->setText(genderText(person->genderType));
    }

    if (auto player = loadSoundEffect(text("st_audio_ready_effect"), QLatin1String(kSoundType)))
        measureReadyEffect_ = std::move(player);
    if (auto player = loadSoundEffect(text("st_audio_start_effect"), QLatin1String(kSoundType)))
        measureStartEffect_ = std::move(player);
    if (auto player = loadSoundEffect(text("st_audio_end_effect"), QLatin1String(kSoundType)))
        measureEndEffect_ = std::move(player);

    btnBack_->setBackground(Qt::transparent, text("measure_btn_back"), text("measure_btn_back_down"));
    lbUnsaved_->setText(text("IDS_MEASURE_UNSAVED"));
    lbSaveAgain_->setText(text("IDS_MEASURE_SAVE_AGAIN"));
    showMeasureButton();
    setUpGraphs();

    btnBack_->update();
    btnMeasure_->update();
    btnBack_->setEnabled(true); // with a recording pending, leaving asks first
    lbHRT_->hide();

    clearWaveGraphs();
    resetBars();
    redrawGraphs();

    makeSerialPort();
    setPortOpen(false);
}

void MeasureViewController::clickBack()
{
    selectTab(QLatin1String(tabs::kUserInfoTab));
}

bool MeasureViewController::mayLeave()
{
    const LeaveAnswer answer = askBeforeLeaving();
    // Stored: as after any recording, its result comes next. Selected from here, in place of
    // the tab that was asked for.
    if (answer == LeaveAnswer::Stored)
        showResultTab();
    return answer == LeaveAnswer::Leave;
}

bool MeasureViewController::mayClose()
{
    return askBeforeLeaving() != LeaveAnswer::Stay;
}

MeasureViewController::LeaveAnswer MeasureViewController::askBeforeLeaving()
{
    if (!pending_)
        return LeaveAnswer::Leave;
    platform::Alert alert;
    alert.informativeText = text("IDS_MEASURE_UNSAVED");
    alert.alertStyle = platform::AlertStyle::Warning;
    alert.addButton(QLatin1String(kSaveAgainButton));
    alert.addButton(QLatin1String(kDiscardButton));
    alert.addButton(QLatin1String(kCancelButton));
    switch (alert.runModal()) {
    case platform::kAlertFirstButtonReturn:
        return saveRecording() ? LeaveAnswer::Stored : LeaveAnswer::Stay;
    case platform::kAlertSecondButtonReturn:
        return discardRecording() ? LeaveAnswer::Leave : LeaveAnswer::Stay;
    default:
        return LeaveAnswer::Stay;
    }
}

bool MeasureViewController::discardRecording()
{
    const bool wasListed = pending_->isListed();
    QString reason;
    const bool discarded = pending_->discard(reason);
    if (wasListed)
        services_.state.selectedResults.clear(); // whatever it held, the files changed
    if (!discarded) {
        tellAlert(QString(), withCause(text("IDS_MEASURE_DISCARD_FAIL"), reason));
        return false;
    }
    pending_.reset();
    showMeasureButton();
    return true;
}

void MeasureViewController::clickMeasure()
{
    if (pending_) {
        // The last recording is still waiting for its files: a press tries again and never
        // starts over it.
        if (saveRecording())
            showResultTab();
        return;
    }
    if (services_.state.setInfo->serialPath.isEmpty())
        return;
    if (isStart_) {
        sendEndCommand();
        setPortOpen(false);
        showStopped();
        return;
    }
    isStart_ = true;
    isApgGraphDraw_ = true;
    showMeasureButton();
    btnBack_->setEnabled(false);
    makeSerialPort();
    setPortOpen(true);
}

void MeasureViewController::makeSerialPort()
{
    forgetSerialPort();
    serialPort_ = SerialPort::fromDevicePath(services_.state.setInfo->serialPath);
    SerialPort* port = serialPort_.get();
    if (!port)
        return;
    port->setBaudRate(kSensorBaudRate);
    // Each handler checks that its port is still the current one: a port that was replaced
    // may still have a notification on its way.
    connect(port, &SerialPort::opened, this, [this, port] {
        if (isCurrentPort(port))
            startPreview();
    });
    connect(port, &SerialPort::closed, this, [this, port] {
        if (!isCurrentPort(port))
            return;
        // The screen closes its port only after the end command, which leaves the stream: a
        // close during the preview or the recording is the port going away under it.
        const bool lost = measurementStates_ != MEASUREMENT::Stop;
        forgetSerialPort();
        if (lost)
            sensorLost();
    });
    connect(port, &SerialPort::bytesReceived, this, [this, port](const QByteArray& block) {
        if (isCurrentPort(port))
            parseSerialBytes(block);
    });
    connect(port, &SerialPort::errorOccurred, this, [port](const QString& error) {
        printSerialError(port->description(), error);
    });
}

void MeasureViewController::forgetSerialPort()
{
    if (serialPort_)
        serialPort_->disconnect(this);
    serialPort_.reset(); // released later, so this may run inside the port's own notification
}

void MeasureViewController::setPortOpen(bool open)
{
    if (serialPort_) {
        if (open) {
            serialPort_->open();
        } else {
            sendEndCommand();
            if (serialPort_)
                serialPort_->close();
        }
        return;
    }
    showNotConnectingAlert();
    isStart_ = false;
    showMeasureButton();
    btnBack_->setEnabled(true);
}

void MeasureViewController::showNotConnectingAlert()
{
    tellAlert(QString(), text("IDS_TESSARIN_NOTCONNECTING"));
}

void MeasureViewController::sensorLost()
{
    // What was recorded is incomplete: it goes, as with a stop.
    measurementStates_ = MEASUREMENT::Stop;
    showStopped();
    // Told after this notification has returned: the port's own handler is still on the stack.
    QMetaObject::invokeMethod(this, &MeasureViewController::showNotConnectingAlert, Qt::QueuedConnection);
}

void MeasureViewController::showStopped()
{
    isStart_ = false;
    showMeasureButton();
    btnBack_->setEnabled(true);
    clearWaveGraphs();
    resetBars();
    redrawGraphs();
    lbHRT_->hide();
}

void MeasureViewController::startPreview()
{
    play(measureReadyEffect_);
    receiver_.reset();
    measurementStates_ = MEASUREMENT::Preview;
    cntPW_ = 0;
    curHrt_ = 0; // no earlier run's heart rate on this run's graph
    clearWaveGraphs();
    resetBars();
    flatTest_.reset();
    ppgGraph_->autoYGain = true;
    apgGraph_->autoYGain = true;
    if (masureMode_ == MeasureMode::APGMode)
        hrvGraph_->autoYGain = true;
    sendDeviceCommand(serialPort_.get(), DeviceCommand::Preview);
}

void MeasureViewController::startMeasurement()
{
    play(measureStartEffect_);
    measurementStates_ = MEASUREMENT::Start;
    cntPW_ = 0;
    sendDeviceCommand(serialPort_.get(), DeviceCommand::Start);
    ppgGraph_->clearGraph();
    apgGraph_->clearGraph();
    hrvGraph_->clearGraph();
    flatTest_.reset();
    // The vertical ranges stay as the preview learned them.
    ppgGraph_->autoYGain = false;
    apgGraph_->autoYGain = false;
    if (masureMode_ == MeasureMode::APGMode) {
        // Both APG traces share one range.
        hrvGraph_->autoYGain = false;
        apgGraph_->maxYval = hrvGraph_->maxYval;
        apgGraph_->minYval = hrvGraph_->minYval;
    }
}

void MeasureViewController::sendEndCommand()
{
    measurementStates_ = MEASUREMENT::Stop;
    sendDeviceCommand(serialPort_.get(), DeviceCommand::End);
}

void MeasureViewController::parseSerialBytes(const QByteArray& block)
{
    if (measurementStates_ == MEASUREMENT::Stop) {
        clearWaveGraphs();
        return;
    }
    receiver_.feed(block);
    redrawGraphs();
}

void MeasureViewController::addTo(ScrollGraphView* graph, double value)
{
    graph->addValue(value);
    if (graph == ppgGraph_)
        newValues_.ppg = true;
    else if (graph == apgGraph_)
        newValues_.apg = true;
    else
        newValues_.hrv = true;
}

PacketReceiver::Flow MeasureViewController::handlePulse(std::int32_t sample)
{
    pulseWave_ = sample;
    const double y = filter_.lowPassFilter(sample);
    addTo(ppgGraph_, y);
    pulseApg_ = apgTrace_.next(y);
    addTo(isApgGraphDraw_ ? apgGraph_ : hrvGraph_, pulseApg_);
    if (flatTest_.add(sample)) {
        clickMeasure(); // a silent stop, as by the button
        return PacketReceiver::Flow::EndBlock;
    }
    return PacketReceiver::Flow::Continue;
}

PacketReceiver::Flow MeasureViewController::handleInterval(std::uint16_t rawInterval)
{
    intervalValue_ = rawInterval;
    if (masureMode_ != MeasureMode::APGMode)
        isApgGraphDraw_ = true;
    else if (cntPW_ != 0 && cntPW_ % 2500 == 0)
        isApgGraphDraw_ = !isApgGraphDraw_;

    if (measurementStates_ == MEASUREMENT::Preview) {
        if (cntPW_ < maxPreviewCount) {
            ++cntPW_;
        } else {
            // startMeasurement sets the counter to 0; this packet itself is not recorded.
            startMeasurement();
            cntPW_ = 1;
        }
        return PacketReceiver::Flow::Continue;
    }
    if (measurementStates_ != MEASUREMENT::Start)
        return PacketReceiver::Flow::Continue;

    if (const auto bpm = heartRateBpm(rawInterval)) {
        intervalValue_ = beatIntervalMs(rawInterval);
        curHrt_ = *bpm;
        hrtGraph_->value = curHrt_;
        lbHRT_->setText(QString::number(shownHeartRate(curHrt_)));
        lbHRT_->show();
    }
    if (masureMode_ != MeasureMode::APGMode && cntPW_ % kHeartRatePointEvery == 0)
        addTo(hrvGraph_, curHrt_);
    timeGraph_->value = double(cntPW_);
    savedPulseWave_[std::size_t(cntPW_ - 1)] = pulseWave_;
    savedInterval_[std::size_t(cntPW_ - 1)] = intervalValue_;
    if (cntPW_ >= maxPWCount_) {
        finishMeasurement();
        hrvGraph_->clearGraph();
        ppgGraph_->clearGraph();
        apgGraph_->clearGraph();
        return PacketReceiver::Flow::EndBlock;
    }
    ++cntPW_;
    return PacketReceiver::Flow::Continue;
}

void MeasureViewController::finishMeasurement()
{
    sendEndCommand();
    setPortOpen(false); // the end command goes out twice, then the port closes
    play(measureEndEffect_);
    isStart_ = false;
    // Nobody to store it for: nothing is kept, and the result tab comes anyway.
    if (const auto& person = services_.state.selectedUserInfo)
        pending_.emplace(*person, RecordingSamples{savedPulseWave_, savedInterval_, maxPWCount_, Clock::now()},
                         services_.files, services_.people);
    if (saveRecording())
        showResultTab();
    btnMeasure_->update();
}

bool MeasureViewController::saveRecording()
{
    QString reason;
    while (pending_ && !pending_->save(reason)) {
        if (pending_->isListed())
            services_.state.selectedResults.clear(); // a list made before no longer matches the files
        // Nothing is dropped: the samples stay in the buffers until everything is stored.
        showMeasureButton();
        if (!confirmAlert(QString(), withCause(text("IDS_MEASURE_SAVE_FAIL"), reason)))
            return false;
    }
    const QString saved = pending_ ? pending_->pulseFile() : QString();
    pending_.reset();
    showMeasureButton();
    // Whoever shows results next lists the person's files anew, and opens on the recording
    // just saved.
    services_.state.selectedResults.clear();
    services_.state.selectedResultIndex = 0;
    if (const auto& person = services_.state.selectedUserInfo; person && !saved.isEmpty())
        services_.state.selectedResultIndex = listedPosition(services_.files, *person, saved);
    return true;
}

void MeasureViewController::showResultTab()
{
    selectTab(QLatin1String(masureMode_ == MeasureMode::APGMode ? tabs::kApgResultTab : tabs::kHrvResultTab));
}

std::unique_ptr<platform::SoundPlayer> MeasureViewController::loadSoundEffect(const QString& name,
                                                                              const QString& type)
{
    auto player = platform::SoundLoader::current().load(name, type);
    if (!player)
        consoleLine("Player not available");
    return player;
}

void MeasureViewController::play(const std::unique_ptr<platform::SoundPlayer>& player)
{
    if (player)
        player->play();
}

void MeasureViewController::showMeasureButton()
{
    if (pending_)
        btnMeasure_->setBackground(Qt::transparent, text("measure_btn_save"), text("measure_btn_save_down"));
    else if (isStart_)
        btnMeasure_->setBackground(Qt::transparent, text("measure_btn_stop"), text("measure_btn_stop_down"));
    else
        btnMeasure_->setBackground(Qt::transparent, text("measure_btn_start"), text("measure_btn_start_down"));
    lbSaveAgain_->setVisible(pending_.has_value());
    lbUnsaved_->setVisible(pending_.has_value());
    if (pending_)
        btnBack_->setEnabled(true); // leaving asks first
}

void MeasureViewController::clearWaveGraphs()
{
    hrvGraph_->clearGraph();
    ppgGraph_->clearGraph();
    apgGraph_->clearGraph();
}

void MeasureViewController::resetBars()
{
    hrtGraph_->value = 0;
    timeGraph_->value = 0;
}

void MeasureViewController::redrawGraphs()
{
    // A trace that got no value shows what it showed (clearGraph draws at once): in the HRV
    // modes the heart-rate trace gets one point a second, not one per block.
    if (newValues_.ppg)
        ppgGraph_->update();
    if (newValues_.apg)
        apgGraph_->update();
    if (newValues_.hrv)
        hrvGraph_->update();
    newValues_ = {};
    hrtGraph_->update();
    timeGraph_->update();
}

} // namespace tessarin
