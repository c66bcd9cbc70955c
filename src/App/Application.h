#pragma once
// The composition root: builds the delegate, the screens, the tab controller and the main
// window from the given services, in the order of a start: the stores prepared first (the
// leftovers of interrupted saves removed, the people table made), then the eight screens
// under their tab identifiers and the links that build the serial and backup windows when
// they are opened, then the main window, which chooses the serial port. The caller holds the
// data folder (claimDataFolder) before it makes an Application.
#include "ShellServices.h"

#include <memory>

namespace tessarin {

class AppDelegate;
class MainWindowController;
class MainTabViewController;

class Application {
public:
    explicit Application(ShellServices services);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    AppDelegate& delegate() const { return *delegate_; }
    MainWindowController& window() const { return *window_; }
    MainTabViewController& tabs() const;

    // Shows the main window on its first screen.
    void show();

private:
    ShellServices services_;
    std::unique_ptr<platform::GuideOpener> guides_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<MainWindowController> window_;
};

// Every tab of the main window, in tab order, the main screen first.
MainTabViewController* buildScreens(const ShellServices& services);

} // namespace tessarin
