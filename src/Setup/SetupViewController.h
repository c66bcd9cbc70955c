#pragma once
// The settings screen ("setupTab"): the interface language with the language setting, the
// HRV recording time, the reference population, and the institution name and telephone
// printed on reports.
//
// Each time it appears it takes a copy of the nine settings and fills its controls from the
// live ones. Save writes every setting, the edits of the controls included, to the settings
// archive and sets the interface language; Cancel puts the copy back, which also undoes what
// the function keys and the serial-port window changed since the screen appeared. A save
// that cannot be written says so and stays on the screen with the edits, changing nothing.
//
// While the screen is shown, function keys pressed in any window of the application give the
// service functions: F5 opens the serial-port window, F6 switches the printed notice on and
// off and F7 edits its text (both only with the Korean language setting), F8 and F9 choose
// the typed note or the automatic comments on the APG result screen. Each key-down prints its
// key code first, as one decimal console line.
#include "KeyDownMonitor.h"
#include "ScreenController.h"
#include "SetInfo.h"

#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;

namespace tessarin {

class DataContainerSingleton;

namespace view {
class CustomPopUpButton;
class QvHoverNSButton;
} // namespace view

// The texts the screen shows as they stand, in every language.
inline constexpr char kCommentModeAlert[] = "Comment Mode";
inline constexpr char kNoticeModeAlert[] = "Notice Mode";
inline constexpr char kNoticePrompt[] = "프린트시 표시할 안내 문구을 입력하세요.";
inline constexpr char kInputModeAlert[] = "Result Comment User Input Mode!";
inline constexpr char kAutomaticModeAlert[] = "Result Comment Automatic Input Mode!";

class SetupViewController final : public ScreenController {
    Q_OBJECT

public:
    explicit SetupViewController(DataContainerSingleton& state, QWidget* parent = nullptr);
    ~SetupViewController() override;

    void willAppear() override;
    void willDisappear() override;

    // The function keys, by key code (see VirtualKeyCodes.h); the monitor calls it once for
    // every key press while the screen is shown.
    void keyDown(int keyCode);

    // The controls' actions.
    void selectedLanguage();
    void clickExecl();
    void clickCancel();
    void clickSave();

    view::QvHoverNSButton& btnCancel() const { return *btnCancel_; }
    view::QvHoverNSButton& btnSave() const { return *btnSave_; }
    view::QvHoverNSButton& btnExecl() const { return *btnExecl_; }
    view::CustomPopUpButton& languagesPopup() const { return *languagesPopup_; }
    view::CustomPopUpButton& measureTimePopup() const { return *measureTimePopup_; }
    view::CustomPopUpButton& refPopup() const { return *refPopup_; }
    QLineEdit& tfUserName() const { return *tfUserName_; }
    QLineEdit& tfUserTel() const { return *tfUserTel_; }
    const QIcon& background() const { return background_; }
    bool isMonitoring() const { return monitor_.isInstalled(); }

    // The language codes and minutes in pop-up order.
    const QStringList& langKey() const { return langKey_; }
    const std::vector<int>& measureTime() const { return measureTime_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Layout (SetupLayout.cpp).
    void buildViews();
    void layOut();
    void refreshCaptions();

    void fillControls();
    void toggleNoticeMode();
    void askForNoticeComment();
    SetInfo& live() const;
    static void showModeAlert(const QString& text);
    static void showSaveFailure();

    DataContainerSingleton& state_;
    QStringList langKey_;
    std::vector<int> measureTime_;
    KeyDownMonitor monitor_;
    SetInfo setInfo_; // the copy Cancel restores

    view::QvHoverNSButton* btnCancel_ = nullptr;
    view::QvHoverNSButton* btnSave_ = nullptr;
    view::QvHoverNSButton* btnExecl_ = nullptr;
    view::CustomPopUpButton* languagesPopup_ = nullptr;
    view::CustomPopUpButton* measureTimePopup_ = nullptr;
    view::CustomPopUpButton* refPopup_ = nullptr;
    QLineEdit* tfUserName_ = nullptr;
    QLineEdit* tfUserTel_ = nullptr;

    struct Caption {
        QLabel* label;
        const char* key;
    };
    struct Placement {
        QWidget* widget;
        QRect design;
        qreal fontPoints; // 0: the widget keeps its own font
        bool bold;
    };
    std::vector<Caption> captions_;
    std::vector<Placement> placements_;
    QIcon background_;
};

} // namespace tessarin
