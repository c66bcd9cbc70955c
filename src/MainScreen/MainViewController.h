#pragma once
// The main screen ("mainTab"), where the application starts and every screen returns: the
// APG and HRV measurement buttons choose the measurement mode and lead to the people
// screen, the settings button leads to the settings screen, and the exit button closes the
// window (which asks first).
//
// Each time it appears it takes the background "main_page" by that name and the button
// images by the names the string table gives, so a change of language shows on the next
// visit. The layout is drawn for 1366 x 768 and scales with the screen.
#include "ScreenController.h"

#include <QIcon>

class QLabel;

namespace tessarin {

class DataContainerSingleton;

namespace view {
class QvHoverNSButton;
}

inline constexpr char kMainBackgroundImage[] = "main_page";

class MainViewController final : public ScreenController {
    Q_OBJECT

public:
    explicit MainViewController(DataContainerSingleton& state, QWidget* parent = nullptr);

    view::QvHoverNSButton& btnApg() const { return *btnApg_; }
    view::QvHoverNSButton& btnHrv() const { return *btnHrv_; }
    view::QvHoverNSButton& btnSetup() const { return *btnSetup_; }
    view::QvHoverNSButton& btnExit() const { return *btnExit_; }
    QLabel& lbVer() const { return *lbVer_; }
    QLabel& lbPID() const { return *lbPID_; }
    const QIcon& background() const { return background_; }

    void willAppear() override;

    void clickBloodMeasure();
    void clickStressMeasure();
    void clickSetup();
    void clickExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    DataContainerSingleton& state_;
    view::QvHoverNSButton* btnApg_;
    view::QvHoverNSButton* btnHrv_;
    view::QvHoverNSButton* btnSetup_;
    view::QvHoverNSButton* btnExit_;
    QLabel* lbVer_;
    QLabel* lbPID_;
    QIcon background_;
};

} // namespace tessarin
