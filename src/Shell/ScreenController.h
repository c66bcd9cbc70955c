#pragma once
// The base of every screen of the main window. A screen never shows another screen: it asks
// the tab controller that holds it to select a tab, or to open one of the linked windows.
// A screen that no tab controller holds does neither.
//
// The tab controller calls willAppear() just before the screen becomes the visible one and
// willDisappear() when another screen takes its place; show and hide events are not used,
// since minimising and restoring the window send them too.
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

private:
    friend class MainTabViewController;
    QPointer<MainTabViewController> tabController_;
};

} // namespace tessarin
