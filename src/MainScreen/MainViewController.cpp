/*
 * Shows the start screen: four image buttons and two labels over a stretched background picture.
 * Everything is placed by rectangles of a 1366 x 768 design, scaled by the current width. The
 * constructor creates the children, wires each button to its handler and lays them out once, and
 * every resize lays them out again. willAppear reloads the background and button images by name on
 * each appearance. The two measurement buttons write the shared measurement mode before switching
 * to the people tab, so the mode is set when that tab opens.
 */
#include "MainViewController.h"

#include "DataContainerSingleton.h"
#include "LetterboxFrame.h"
#include "Localize.h"
#include "NamedImage.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"
#include "ViewDrawing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

namespace tessarin {
namespace {

// Places on the 1366 x 768 design, top-left origin.
constexpr QRect kApgButton{183, 236, 480, 300};
constexpr QRect kHrvButton{703, 236, 480, 300};
constexpr QRect kSetupButton{743, 572, 210, 80};
constexpr QRect kExitButton{973, 572, 210, 80};
constexpr QRect kVersionLabel{28, 728, 420, 24};
constexpr QRect kProductLabel{918, 728, 420, 24};
// Label text size at design scale; layOut multiplies it by the width factor.
constexpr qreal kLabelPoints = 13;

// Scales all four numbers by one factor and rounds outward to whole pixels. At factor 0.5,
// kApgButton gives x 91.5 and right edge 331.5, which toAlignedRect turns into 91, 118, 241 x 150.
QRect scaled(const QRect& design, qreal factor)
{
    return QRectF(design.x() * factor, design.y() * factor, design.width() * factor, design.height() * factor)
        .toAlignedRect();
}

QLabel* layoutLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text keeps the version string from being read as rich text. The label is partly
    // transparent white on a clear background, so the picture shows through.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 180); background: transparent;"));
    return label;
}

} // namespace

MainViewController::MainViewController(DataContainerSingleton& state, QWidget* parent)
    : ScreenController(parent),
      state_(state),
      btnApg_(new view::QvHoverNSButton(this)),
      btnHrv_(new view::QvHoverNSButton(this)),
      btnSetup_(new view::QvHoverNSButton(this)),
      btnExit_(new view::QvHoverNSButton(this)),
      lbVer_(layoutLabel(QStringLiteral("Ver. ") + QCoreApplication::applicationVersion(), Qt::AlignLeft, this)),
      lbPID_(layoutLabel(QStringLiteral("Tessarin PPG \u00b7 HRV / APG"), Qt::AlignRight, this))
{
    btnApg_->setObjectName(QStringLiteral("btnApg"));
    btnHrv_->setObjectName(QStringLiteral("btnHrv"));
    btnSetup_->setObjectName(QStringLiteral("btnSetup"));
    btnExit_->setObjectName(QStringLiteral("btnExit"));
    connect(btnApg_, &view::QvHoverNSButton::clicked, this, &MainViewController::clickBloodMeasure);
    connect(btnHrv_, &view::QvHoverNSButton::clicked, this, &MainViewController::clickStressMeasure);
    connect(btnSetup_, &view::QvHoverNSButton::clicked, this, &MainViewController::clickSetup);
    connect(btnExit_, &view::QvHoverNSButton::clicked, this, &MainViewController::clickExit);
    // Starting at the design size gives the first layout a factor of 1.
    resize(kContentDesignSize);
    layOut();
}

void MainViewController::willAppear()
{
    // Loaded here rather than in the constructor, so a language change shows the next time the
    // screen appears. update() repaints with the new picture.
    background_ = view::namedImage(QLatin1String(kMainBackgroundImage));
    const QColor clear(Qt::transparent);
    btnApg_->setBackground(clear, localized(QStringLiteral("main_btn_apg")), localized(QStringLiteral("main_btn_apg_down")));
    btnHrv_->setBackground(clear, localized(QStringLiteral("main_btn_hrv")), localized(QStringLiteral("main_btn_hrv_down")));
    btnSetup_->setBackground(clear, localized(QStringLiteral("main_btn_setup")),
                             localized(QStringLiteral("main_btn_setup_down")));
    btnExit_->setBackground(clear, localized(QStringLiteral("main_btn_exit")), localized(QStringLiteral("main_btn_exit_down")));
    update();
}

void MainViewController::clickBloodMeasure()
{
    // Without a tab controller the click does nothing and the mode stays as it was.
    if (!tabController())
        return;
    state_.masureMode = MeasureMode::APGMode;
    selectTab(QLatin1String(tabs::kUserInfoTab));
}

void MainViewController::clickStressMeasure()
{
    if (!tabController())
        return;
    // HRV_5MIN in the settings gives the five-minute mode; any other value gives the three-minute
    // mode.
    state_.masureMode = state_.setInfo->hrvMeasureTime == MeasureTime::HRV_5MIN ? MeasureMode::HRVMode_5MIN
                                                                                 : MeasureMode::HRVMode_3MIN;
    selectTab(QLatin1String(tabs::kUserInfoTab));
}

void MainViewController::clickSetup()
{
    selectTab(QLatin1String(tabs::kSetupTab));
}

void MainViewController::clickExit()
{
    // A screen shown on its own is its own window: there is no window to close.
    if (QWidget* frame = window(); frame != this)
        frame->close();
}

void MainViewController::paintEvent(QPaintEvent*)
{
    // Nothing is painted until willAppear has loaded the picture.
    if (background_.isNull())
        return;
    // Stretched over the whole screen, as a layer's contents are.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is requested at physical pixel size, so a device ratio of 2 asks for twice the
    // pixels in each direction and the picture stays sharp.
    painter.drawPixmap(rect(), background_.pixmap((QSizeF(size()) * ratio).toSize()));
}

void MainViewController::resizeEvent(QResizeEvent*)
{
    layOut();
}

void MainViewController::layOut()
{
    // The factor comes from the width alone and is applied to both axes. At 1366 wide it is 1; at
    // 1024 it is about 0.75.
    const qreal factor = qreal(width()) / kContentDesignSize.width();
    btnApg_->setGeometry(scaled(kApgButton, factor));
    btnHrv_->setGeometry(scaled(kHrvButton, factor));
    btnSetup_->setGeometry(scaled(kSetupButton, factor));
    btnExit_->setGeometry(scaled(kExitButton, factor));
    lbVer_->setGeometry(scaled(kVersionLabel, factor));
    lbPID_->setGeometry(scaled(kProductLabel, factor));
    // The font scales with the same factor: 13 points at design width, about 9.75 at 1024.
    const QFont font = view::widgetFont(kLabelPoints * factor);
    lbVer_->setFont(font);
    lbPID_->setFont(font);
}

} // namespace tessarin
