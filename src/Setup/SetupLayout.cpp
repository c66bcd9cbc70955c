// The settings screen's views on the 1366 x 768 design: a caption and a control on each of
// five rows of the background's panel, whose boxes the controls sit in, and the three image
// buttons below it. Everything scales with the screen as one piece, fonts included.
#include "SetupViewController.h"

#include "CustomPopUpButton.h"
#include "LetterboxFrame.h"
#include "Localize.h"
#include "NamedWidget.h"
#include "QvHoverNSButton.h"
#include "ViewDrawing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace tessarin {
namespace {

// The panel's rows; the background draws a box at each control's place.
constexpr int kRowTop = 220;
// Row 0 starts at y 220, and row 4 at y 540.
constexpr int kRowStep = 80;
constexpr int kCaptionLeft = 293;
constexpr int kCaptionWidth = 330;
constexpr int kControlLeft = 643;
constexpr int kControlWidth = 430;
constexpr int kControlHeight = 52;
constexpr QRect kTitleRect{293, 138, 780, 56};
constexpr QRect kExcelButton{233, 668, 280, 70};
constexpr QRect kCancelButton{633, 668, 240, 70};
constexpr QRect kSaveButton{893, 668, 240, 70};
constexpr qreal kTitlePoints = 26;
constexpr qreal kCaptionPoints = 19;
constexpr qreal kFieldPoints = 21;
const QColor kCaptionColor(0x1f, 0x33, 0x4d);
const QColor kControlTextColor(0x0b, 0x3d, 0x6e);

// For example, row 2 gives {643, 380, 430, 52}.
QRect controlRect(int row)
{
    return {kControlLeft, kRowTop + row * kRowStep, kControlWidth, kControlHeight};
}

// Same top and height as the row's control, so the caption's centred text lines up with it; the
// caption ends 20 before the control starts.
QRect captionRect(int row)
{
    return {kCaptionLeft, kRowTop + row * kRowStep, kCaptionWidth, kControlHeight};
}

// toAlignedRect rounds outwards, so a fractional rectangle is always fully covered.
QRect scaled(const QRect& design, qreal factor)
{
    return QRectF(design.x() * factor, design.y() * factor, design.width() * factor, design.height() * factor)
        .toAlignedRect();
}

// Only WindowText gets the colour; the text itself is set later by refreshCaptions.
QLabel* captionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kCaptionColor);
    label->setPalette(palette);
    return label;
}

// No frame and a transparent base let the background's own box show, with 10 pixels of margin on
// each side of the text.
QLineEdit* textField(QWidget* parent, const char* name)
{
    auto* field = named(new QLineEdit(parent), name);
    field->setFrame(false);
    field->setTextMargins(10, 0, 10, 0);
    // Black text on the background's white box, whatever the theme.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->setAttribute(Qt::WA_TranslucentBackground);
    return field;
}

view::CustomPopUpButton* popUp(QWidget* parent, const char* name)
{
    auto* popup = named(new view::CustomPopUpButton(parent), name);
    popup->setTextColor(kControlTextColor);
    return popup;
}

} // namespace

void SetupViewController::buildViews()
{
    setObjectName(QLatin1String("setupTab"));
    // Made in the order the tab key goes through them: down the form, then the buttons.
    languagesPopup_ = popUp(this, "languagesPopup");
    measureTimePopup_ = popUp(this, "measureTimePopup");
    refPopup_ = popUp(this, "refPopup");
    tfUserName_ = textField(this, "tfUserName");
    tfUserTel_ = textField(this, "tfUserTel");
    btnExecl_ = named(new view::QvHoverNSButton(this), "btnExecl");
    btnCancel_ = named(new view::QvHoverNSButton(this), "btnCancel");
    btnSave_ = named(new view::QvHoverNSButton(this), "btnSave");

    connect(btnCancel_, &view::QvHoverNSButton::clicked, this, &SetupViewController::clickCancel);
    connect(btnSave_, &view::QvHoverNSButton::clicked, this, &SetupViewController::clickSave);
    connect(btnExecl_, &view::QvHoverNSButton::clicked, this, &SetupViewController::clickExecl);
    // activated fires only for the operator's choice, not for setCurrentIndex.
    connect(languagesPopup_, &QComboBox::activated, this, &SetupViewController::selectedLanguage);

    QLabel* title = captionLabel(this);
    // The title and captions are created without text; they stay empty until refreshCaptions runs.
    captions_.push_back({title, "IDS_SETUP_TITLE"});
    placements_.push_back({title, kTitleRect, kTitlePoints, true});
    // The array order gives the row: language on row 0, down to the telephone field on row 4.
    const std::pair<const char*, QWidget*> rows[] = {
        {"IDS_SETUP_LANGUAGE", languagesPopup_},  {"IDS_SETUP_HRV_TIME", measureTimePopup_},
        {"IDS_SETUP_REFERENCE", refPopup_},       {"IDS_SETUP_USER_NAME", tfUserName_},
        {"IDS_SETUP_USER_TEL", tfUserTel_},
    };
    int row = 0;
    for (const auto& [key, control] : rows) {
        QLabel* caption = captionLabel(this);
        captions_.push_back({caption, key});
        placements_.push_back({caption, captionRect(row), kCaptionPoints, false});
        // Only the two line edits get the field font; the pop-ups keep their own font, marked by
        // 0.
        const bool field = qobject_cast<QLineEdit*>(control) != nullptr;
        placements_.push_back({control, controlRect(row), field ? kFieldPoints : 0, false});
        ++row;
    }
    // The buttons get no font, only a scaled geometry.
    placements_.push_back({btnExecl_, kExcelButton, 0, false});
    placements_.push_back({btnCancel_, kCancelButton, 0, false});
    placements_.push_back({btnSave_, kSaveButton, 0, false});
    for (view::QvHoverNSButton* button : {btnCancel_, btnSave_, btnExecl_})
        button->setCursor(Qt::PointingHandCursor);

    // layOut is called directly so every widget has its geometry at once, computed from the width
    // just set.
    resize(kContentDesignSize);
    layOut();
}

void SetupViewController::refreshCaptions()
{
    // The keys are plain C strings, hence QLatin1String for the lookup.
    for (const Caption& caption : captions_)
        caption.label->setText(localized(QLatin1String(caption.key)));
}

void SetupViewController::layOut()
{
    // Width alone sets the factor, as on the result screens, so heights and fonts scale with it
    // too.
    const qreal factor = qreal(width()) / kContentDesignSize.width();
    for (const Placement& placement : placements_) {
        placement.widget->setGeometry(scaled(placement.design, factor));
        if (placement.fontPoints > 0)
            placement.widget->setFont(view::widgetFont(placement.fontPoints * factor, {},
                                                       placement.bold ? QFont::Bold : QFont::Normal));
    }
}

void SetupViewController::paintEvent(QPaintEvent*)
{
    // Without a background image nothing is painted and the widgets sit on the plain widget.
    if (background_.isNull())
        return;
    // Stretched over the whole screen, as a layer's contents are.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Asked for at physical pixels so a high-density screen does not blur it.
    painter.drawPixmap(rect(), background_.pixmap((QSizeF(size()) * devicePixelRatioF()).toSize()));
}

void SetupViewController::resizeEvent(QResizeEvent*)
{
    // Every resize lays all placements out again at the new width.
    layOut();
}

} // namespace tessarin
