#pragma once
// The base of every screen of the main window. A screen never shows another screen: it asks
// the tab controller that holds it to select a tab, or to open one of the linked windows.
// A screen that no tab controller holds does neither.
//
// The tab controller calls willAppear() just before the screen becomes the visible one and
// willDisappear() when another screen takes its place; show and hide events are not used,
// since minimising and restoring the window send them too.
//
// Before the screen on show is left, for another tab or because the main window closes, it
// is asked mayLeave(): a screen holding something the operator would lose asks them there
// and may keep itself on show (and the window open). The shell knows no screen by name.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessarin {

class MainTabViewController;

class ScreenController : public QWidget {
    Q_OBJECT

public:
    explicit ScreenController(QWidget* parent = nullptr);

    MainTabViewController* tabController() const;

    // Selects the tab with `identifier`; nothing without a tab controller or for an
    // identifier no tab carries.
    void selectTab(const QString& identifier);
    // Opens the linked window `identifier`; nothing without a tab controller or for an
    // unknown link.
    void performWindowLink(const QString& identifier);

    virtual void willAppear() {}
    virtual void willDisappear() {}
    // False keeps this screen on show: the tab switch, or the window's close, does not happen.
    virtual bool mayLeave() { return true; }
    // Asked in place of mayLeave() before the window closes, for a screen that would do
    // something else there (nothing comes after a close); the same answer by default.
    virtual bool mayClose() { return mayLeave(); }

private:
    friend class MainTabViewController;
    QPointer<MainTabViewController> tabController_;
};

} // namespace tessarin
