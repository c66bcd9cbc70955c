// The measurement screen's views: where they sit on the 1366 x 768 design, and how the graphs
// are set up for the mode each time the screen is shown.
#include "MeasureViewController.h"

#include "BarGraphView.h"
#include "DataContainerSingleton.h"
#include "FittedLabel.h"
#include "Localize.h"
#include "NamedImage.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"
#include "ViewDrawing.h"

#include <QLabel>
#include <QPainter>

namespace tessarin {
namespace {

constexpr QSizeF kDesignSize(1366, 768);

// Design rectangles, origin top left (the background image draws the panels behind them).
constexpr QRectF kNameRect(60, 26, 520, 40);
constexpr QRectF kGenderRect(600, 26, 240, 40);
constexpr QRectF kPpgRect(40, 112, 1000, 196);
constexpr QRectF kApgRect(40, 334, 1000, 166);
constexpr QRectF kHrvRect(40, 526, 1000, 166);
constexpr QRectF kTimeRect(40, 712, 1000, 40);
constexpr QRectF kHrtRect(1090, 120, 80, 372);
constexpr QRectF kHeartRateRect(1180, 240, 150, 90);
constexpr QRectF kMeasureRect(1085, 540, 240, 100);
// The save-again image leaves the right part of the button for its text.
constexpr QRectF kSaveAgainTextRect(1171, 548, 146, 84);
constexpr QRectF kUnsavedRect(860, 22, 470, 48);
constexpr QRectF kBackRect(1085, 662, 240, 70);

const QColor kPpgLineColor(82, 255, 108);
const QColor kApgLineColor(103, 178, 199);
const QColor kBackdropColor(0xe6, 0xeb, 0xf0);
// The colours of the background's panels behind the views. A view that fills itself with
// its panel's colour is opaque to Qt, so redrawing it does not repaint the screen behind.
const QColor kGraphPanelColor(0x1d, 0x27, 0x31);
const QColor kBarPanelColor(Qt::white);
const QColor kUnsavedColor(0xb0, 0x20, 0x20);

void fillWith(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* setUpLabel(QLabel* label, qreal points, QFont::Weight weight, Qt::Alignment alignment)
{
    label->setFont(view::widgetFont(points, {}, weight));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLabel* makeLabel(QWidget* parent, qreal points, QFont::Weight weight, Qt::Alignment alignment)
{
    return setUpLabel(new QLabel(parent), points, weight, alignment);
}

// The person's name and gender: too long a text is set smaller, then ended with "…", never
// cut through a letter by the panel's edge.
QLabel* makeFittedLabel(QWidget* parent, qreal points, QFont::Weight weight, Qt::Alignment alignment)
{
    return setUpLabel(new view::FittedLabel(parent), points, weight, alignment);
}

} // namespace

void MeasureViewController::buildViews()
{
    setMinimumSize(kDesignSize.toSize() / 2);
    ppgGraph_ = new ScrollGraphView(this);
    apgGraph_ = new ScrollGraphView(this);
    hrvGraph_ = new ScrollGraphView(this);
    hrtGraph_ = new BarGraphView(this);
    timeGraph_ = new BarGraphView(this);
    for (ScrollGraphView* graph : {ppgGraph_, apgGraph_}) {
        graph->lineColor = kPpgLineColor;
        fillWith(graph, kGraphPanelColor);
    }
    fillWith(hrvGraph_, kGraphPanelColor);
    fillWith(hrtGraph_, kBarPanelColor);
    fillWith(timeGraph_, kBarPanelColor);
    lbName_ = makeFittedLabel(this, 26, QFont::Bold, Qt::AlignLeft | Qt::AlignVCenter);
    lbGender_ = makeFittedLabel(this, 22, QFont::Normal, Qt::AlignLeft | Qt::AlignVCenter);
    lbHRT_ = makeLabel(this, 54, QFont::Bold, Qt::AlignCenter);
    fillWith(lbHRT_, kBarPanelColor);
    lbHRT_->hide();
    btnBack_ = new view::QvHoverNSButton(this);
    btnMeasure_ = new view::QvHoverNSButton(this);
    lbUnsaved_ = makeLabel(this, 15, QFont::Bold, Qt::AlignRight | Qt::AlignVCenter);
    lbUnsaved_->setWordWrap(true);
    QPalette warning = lbUnsaved_->palette();
    warning.setColor(QPalette::WindowText, kUnsavedColor);
    lbUnsaved_->setPalette(warning);
    lbUnsaved_->hide();
    // On the button, and no part of it for the pointer: a press on the text presses the button.
    lbSaveAgain_ = makeLabel(this, 17, QFont::Bold, Qt::AlignCenter);
    lbSaveAgain_->setWordWrap(true);
    QPalette onButton = lbSaveAgain_->palette();
    onButton.setColor(QPalette::WindowText, Qt::white);
    lbSaveAgain_->setPalette(onButton);
    lbSaveAgain_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbSaveAgain_->hide();
    connect(btnBack_, &QAbstractButton::clicked, this, &MeasureViewController::clickBack);
    connect(btnMeasure_, &QAbstractButton::clicked, this, &MeasureViewController::clickMeasure);
    resize(kDesignSize.toSize());
    placeViews();
}

void MeasureViewController::placeViews()
{
    const qreal sx = width() / kDesignSize.width();
    const qreal sy = height() / kDesignSize.height();
    const auto place = [sx, sy](QWidget* widget, const QRectF& design) {
        widget->setGeometry(QRectF(design.x() * sx, design.y() * sy, design.width() * sx, design.height() * sy)
                                .toRect());
    };
    place(lbName_, kNameRect);
    place(lbGender_, kGenderRect);
    place(ppgGraph_, kPpgRect);
    place(apgGraph_, kApgRect);
    place(hrvGraph_, kHrvRect);
    place(timeGraph_, kTimeRect);
    place(hrtGraph_, kHrtRect);
    place(lbHRT_, kHeartRateRect);
    place(btnMeasure_, kMeasureRect);
    place(lbSaveAgain_, kSaveAgainTextRect);
    place(lbUnsaved_, kUnsavedRect);
    place(btnBack_, kBackRect);
}

void MeasureViewController::setUpGraphs()
{
    if (masureMode_ == MeasureMode::APGMode) {
        hrvGraph_->graphMode = GRAPH_MODE::Redraw;
        hrvGraph_->isOutline = false;
        hrvGraph_->autoYGain = true;
        hrvGraph_->maxXCount = 2500;
        hrvGraph_->lineColor = kApgLineColor;
    } else {
        hrvGraph_->graphMode = GRAPH_MODE::Scroll;
        hrvGraph_->isOutline = false;
        hrvGraph_->autoYGain = false;
        hrvGraph_->maxYval = hrvGraphmaxY;
        hrvGraph_->minYval = hrvGraphminY;
        hrvGraph_->maxXCount = services_.state.setInfo->hrvMeasureTime == MeasureTime::HRV_5MIN ? 300 : 180;
        hrvGraph_->lineColor = kPpgLineColor;
    }
    maxPWCount_ = rawValue(masureMode_);

    for (ScrollGraphView* graph : {ppgGraph_, apgGraph_}) {
        graph->graphMode = GRAPH_MODE::Redraw;
        graph->isOutline = false;
        graph->autoYGain = true;
        graph->maxXCount = 2500;
    }

    const QList<QColor> gradient{graph::greenColor(), graph::grayColor()};
    hrtGraph_->value = 0;
    hrtGraph_->barGab = 10;
    hrtGraph_->minValue = hrvGraphminY;
    hrtGraph_->maxValue = hrvGraphmaxY;
    hrtGraph_->barMode = BAR_MODE::Vertical;
    hrtGraph_->setGradientColors(gradient);
    hrtGraph_->gradientDriection = GRADIENT_DIR::LTR;

    timeGraph_->value = 0;
    timeGraph_->barGab = 20;
    timeGraph_->minValue = 0;
    timeGraph_->maxValue = double(maxPWCount_);
    timeGraph_->barMode = BAR_MODE::Horizontal;
    timeGraph_->setGradientColors(gradient);
    timeGraph_->gradientDriection = GRADIENT_DIR::TTB;
    timeGraph_->drawNoAction = true;
}

void MeasureViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The graphs are transparent, so every redraw of one repaints the background behind it:
    // the picture is rendered once per size and then only copied.
    if (backgroundPictureSize_ != size() && !background_.isNull()) {
        backgroundPicture_ = background_.pixmap(size());
        backgroundPictureSize_ = size();
    }
    const QRect pictureRect = view::aspectFitRect(backgroundPicture_.size(), rect()).toRect();
    if (backgroundPicture_.isNull() || pictureRect != rect())
        painter.fillRect(rect(), kBackdropColor);
    if (!backgroundPicture_.isNull())
        painter.drawPixmap(pictureRect, backgroundPicture_);
}

void MeasureViewController::showBackground(const QString& imageName)
{
    background_ = view::namedImage(imageName);
    backgroundPicture_ = QPixmap();
    backgroundPictureSize_ = QSize();
    update();
}

void MeasureViewController::resizeEvent(QResizeEvent*)
{
    placeViews();
}

} // namespace tessarin
