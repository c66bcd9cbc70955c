#pragma once
// The one main window. Building it sets the window's geometry (content 1366 x 768, the
// minimum size too, centred on the screen), then makes the automatic serial-port choice;
// the stores were prepared before the screens were built (StartupWork.h). Closing it, by the window's close button or the
// main screen's exit button, asks "Do you want to exit ??"; OK ends the application, Cancel
// leaves everything as it was. After OK the screen on show may still keep the window open
// (ScreenController::mayLeave), for work the operator has not decided on.
//
// The title bar stays the window manager's own: a transparent, hidden title bar exists on
// no Linux desktop. Centring is a request that Wayland compositors ignore.
#include "ShellServices.h"

#include <QMainWindow>

namespace tessarin {

class AppDelegate;
class LetterboxFrame;
class MainTabViewController;

inline constexpr char kExitQuestion[] = "Do you want to exit ??";

class MainWindowController final : public QMainWindow {
    Q_OBJECT

public:
    // Takes over `tabs`, which holds the screens already; `delegate` (may be null) gives the
    // menu bar its commands.
    MainWindowController(MainTabViewController* tabs, const ShellServices& services, AppDelegate* delegate,
                         QWidget* parent = nullptr);

    MainTabViewController& tabs() const { return *tabs_; }
    LetterboxFrame& frame() const { return *frame_; }

    // The first screen hears that it appears, then the window shows.
    void showWindow();

    // The exit confirmation; true (after asking to terminate) when the window may close.
    bool windowShouldClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyGeometry();

    MainTabViewController* tabs_;
    LetterboxFrame* frame_;
    std::function<void()> terminate_;
    bool terminating_ = false;
};

} // namespace tessarin
