// The header and the navigation row that both result screens lay out in the same places.
#include "ResultScreenController.h"

#include "CustomPopUpButton.h"
#include "Localize.h"
#include "QvHoverNSButton.h"

#include <QLabel>

namespace tessarin {
namespace {

// The screen passed as parent owns the button and deletes it with itself.
view::QvHoverNSButton* makeButton(const QString& name, QWidget* parent)
{
    auto* button = new view::QvHoverNSButton(parent);
    button->setObjectName(name);
    return button;
}

void setImages(view::QvHoverNSButton& button, const char* imageKey)
{
    const QString key = QLatin1String(imageKey);
    // Transparent background; the pressed image's key is the normal key plus "_down", e.g.
    // "result_btn_back_down".
    button.setBackground(QColor(Qt::transparent), localized(key), localized(key + QStringLiteral("_down")));
}

} // namespace

// Design coordinates: the title on the left, the name caption and label from x 480, the gender
// from x 730, and the pop-up from 880 to 1336.
void ResultScreenController::buildHeader(const QString& titleKey)
{
    addCaption(titleKey, {40, 22, 430, 48}, 24);
    addCaption(QStringLiteral("IDS_SCREEN_NAME"), {480, 14, 200, 20}, 11, Qt::AlignLeft, false);
    lbName = addFittedLabel({480, 34, 240, 36}, 19, Qt::AlignLeft, true);
    addCaption(QStringLiteral("IDS_SCREEN_GENDER"), {730, 14, 140, 20}, 11, Qt::AlignLeft, false);
    lbGender = addFittedLabel({730, 34, 140, 36}, 19, Qt::AlignLeft);
    place(resultListPopup, {880, 24, 456, 48});
}

// No font is given; back and main sit on the left and print and next on the right, all at y 694.
void ResultScreenController::buildNavigationButtons()
{
    btnBack = makeButton(QStringLiteral("btnBack"), this);
    btnMain = makeButton(QStringLiteral("btnMain"), this);
    btnPrint = makeButton(QStringLiteral("btnPrint"), this);
    btnNext = makeButton(QStringLiteral("btnNext"), this);
    place(btnBack, {30, 694, 170, 60});
    place(btnMain, {210, 694, 170, 60});
    place(btnPrint, {986, 694, 170, 60});
    place(btnNext, {1166, 694, 170, 60});
}

// Dereferences all four buttons, so it must run after buildNavigationButtons.
void ResultScreenController::applyNavigationImages()
{
    setImages(*btnBack, "result_btn_back");
    setImages(*btnNext, "result_btn_next");
    setImages(*btnMain, "result_btn_main");
    setImages(*btnPrint, "report1_btn_print");
}

} // namespace tessarin
