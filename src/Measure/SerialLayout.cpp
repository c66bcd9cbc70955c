// The serial-port window's views: the port row at the top, the three live graphs with the
// heart rate beside them, and the test and closing buttons at the bottom, in a window of
// fixed size. Its texts are the fixed English texts of a service window.
#include "SerialViewController.h"

#include "NamedWidget.h"
#include "PortListPopup.h"
#include "ScrollGraphView.h"
#include "ViewDrawing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessarin {
namespace {

// setFixedSize at the end of buildViews holds the window at this size, so it cannot be resized.
constexpr QSize kWindowSize(960, 640);
const QColor kLineColor(82, 255, 108);
const QColor kHeartRateColor(255, 190, 80);
const QColor kGraphPanelColor(0x1d, 0x27, 0x31);

QPushButton* button(QWidget* parent, const char* name, const char* title)
{
    // Each button gets its object name, a shared minimum width of 110 px and no auto-default role.
    auto* pushButton = named(new QPushButton(QLatin1String(title), parent), name);
    pushButton->setMinimumWidth(110);
    pushButton->setAutoDefault(false);
    return pushButton;
}

QLabel* caption(QWidget* parent, const char* text)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

ScrollGraphView* graphView(QWidget* parent, const char* name, const QColor& line)
{
    auto* view = named(new ScrollGraphView(parent), name);
    view->lineColor = line;
    view->isOutline = false;
    QPalette palette = view->palette();
    // The panel colour is painted only because autoFillBackground is on, which fills with the
    // palette's Window role.
    palette.setColor(QPalette::Window, kGraphPanelColor);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    return view;
}

} // namespace

void SerialViewController::buildViews()
{
    portPopup_ = named(new PortListPopup(this), "portPopup");
    // Shown while the index is -1. refreshPortList sets that only when no port is in use, since
    // the port in use is always listed.
    portPopup_->setPlaceholderText(QStringLiteral("No port chosen"));
    portPopup_->setMinimumWidth(360);
    portPopup_->beforeShowing = [this] { refreshPortList(); };
    baudPopup_ = named(new QComboBox(this), "baudPopup");
    // Items follow availableBaudRates in order, so an item's index is that list's index, which
    // chooseBaudRate and showBaudRate both use.
    for (const qint32 rate : availableBaudRates())
        baudPopup_->addItem(QString::number(rate));
    openCloseButton_ = button(this, "openCloseButton", "Open");
    previewButton_ = button(this, "previewButton", "Preview");
    startButton_ = button(this, "startButton", "Start");
    stopButton_ = button(this, "stopButton", "Stop");
    cancelButton_ = button(this, "cancelButton", "Cancel");
    saveButton_ = button(this, "saveButton", "Save");
    ppgGraph_ = graphView(this, "ppgGraph", kLineColor);
    apgGraph_ = graphView(this, "apgGraph", kLineColor);
    hrvGraph_ = graphView(this, "hrvGraph", kHeartRateColor);
    lbHRLabel_ = named(caption(this, "Heart rate (bpm)"), "lbHRLabel");
    lbHRLabel_->setAlignment(Qt::AlignCenter);
    lbHRT_ = named(new QLabel(this), "lbHRT");
    lbHRT_->setAlignment(Qt::AlignCenter);
    lbHRT_->setFont(view::widgetFont(54, {}, QFont::Bold));

    // activated, not currentIndexChanged: only an operator's choice changes the port, and
    // refreshPortList's own clear and setCurrentIndex do not.
    connect(portPopup_, &QComboBox::activated, this, &SerialViewController::choosePort);
    connect(baudPopup_, &QComboBox::activated, this, &SerialViewController::chooseBaudRate);
    connect(openCloseButton_, &QPushButton::clicked, this, &SerialViewController::openOrClosePort);
    connect(previewButton_, &QPushButton::clicked, this, &SerialViewController::preview);
    connect(startButton_, &QPushButton::clicked, this, &SerialViewController::start);
    connect(stopButton_, &QPushButton::clicked, this, &SerialViewController::stop);
    connect(saveButton_, &QPushButton::clicked, this, &SerialViewController::save);
    connect(cancelButton_, &QPushButton::clicked, this, &SerialViewController::cancel);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(caption(this, "Port"));
    portRow->addWidget(portPopup_, 1);
    portRow->addSpacing(16);
    portRow->addWidget(caption(this, "Baud rate"));
    portRow->addWidget(baudPopup_);
    portRow->addSpacing(16);
    portRow->addWidget(openCloseButton_);

    auto* graphs = new QGridLayout;
    graphs->setVerticalSpacing(4);
    graphs->addWidget(caption(this, "Pulse wave"), 0, 0);
    graphs->addWidget(ppgGraph_, 1, 0);
    graphs->addWidget(caption(this, "APG"), 2, 0);
    graphs->addWidget(apgGraph_, 3, 0);
    graphs->addWidget(caption(this, "Heart rate"), 4, 0);
    graphs->addWidget(hrvGraph_, 5, 0);
    // Spare height goes to the graph rows 4:3:3, e.g. 100 px extra gives 40, 30 and 30, while the
    // caption rows keep their own height.
    graphs->setRowStretch(1, 4);
    graphs->setRowStretch(3, 3);
    graphs->setRowStretch(5, 3);
    auto* heartRate = new QVBoxLayout;
    heartRate->addStretch();
    heartRate->addWidget(lbHRLabel_);
    heartRate->addWidget(lbHRT_);
    heartRate->addStretch();
    auto* middle = new QHBoxLayout;
    // The graphs take all spare width, beside the heart-rate column of fixed width.
    middle->addLayout(graphs, 1);
    middle->addSpacing(12);
    middle->addLayout(heartRate);
    // Called after lbHRT_ has its font, since the width is measured in that font.
    keepRoomForTheHeartRate();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previewButton_);
    buttons->addWidget(startButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(18, 18, 18, 18);
    page->setSpacing(14);
    page->addLayout(portRow);
    page->addLayout(middle, 1);
    page->addLayout(buttons);
    // With the 18 px margins this leaves 924 by 604 px for the three rows.
    setFixedSize(kWindowSize);
}

// The heart rate shows only from a test run's first beat value on. Its column keeps its room
// while hidden, and is as wide as the widest rate the sensor can give (a raw interval of 1), so
// the graphs beside it keep one width through a test run.
void SerialViewController::keepRoomForTheHeartRate()
{
    // A compile-time constant: the smallest non-zero raw interval gives the highest rate, through
    // the same functions a run uses to show it.
    constexpr int kWidestRate = shownHeartRate(*heartRateBpm(1));
    const int widestText = lbHRT_->fontMetrics().horizontalAdvance(QString::number(kWidestRate));
    // At least 170 px, or 8 px wider than those digits in the label's font.
    lbHRT_->setFixedWidth(std::max(170, widestText + 8));
    // Both labels keep their room, so neither the caption nor the number collapses the column
    // while hidden.
    for (QLabel* label : {lbHRLabel_, lbHRT_}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
}

void SerialViewController::setUpGraphs()
{
    hrvGraph_->clearGraph();
    // The heart-rate trace has a fixed range from hrvGraphminY to hrvGraphmaxY, so it does not
    // rescale with each beat.
    hrvGraph_->autoYGain = false;
    hrvGraph_->maxYval = hrvGraphmaxY;
    hrvGraph_->minYval = hrvGraphminY;
    // It gets a value only per beat, not per packet, so it keeps fewer points than the wave
    // traces.
    hrvGraph_->maxXCount = 150;
    for (ScrollGraphView* view : {ppgGraph_, apgGraph_}) {
        view->clearGraph();
        // The wave traces are left to autoYGain, unlike the heart-rate trace.
        view->autoYGain = true;
        view->maxXCount = 2000;
    }
}

} // namespace tessarin
