#pragma once
// The content of the main window: every screen as one page under a fixed tab identifier,
// with no visible tab bar (the screens switch by their own buttons). Only one page shows at
// a time; a switch tells the page that is left and the page that comes.
#include "ScreenController.h"
#include "WindowLinks.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace tessarin {

class MainTabViewController final : public QWidget {
    Q_OBJECT

public:
    explicit MainTabViewController(QWidget* parent = nullptr);

    // Adds `screen` as the last tab and takes it over. The first tab added is the one shown
    // at start. An identifier already taken is not added again (the screen is dropped).
    void addTab(const QString& identifier, ScreenController* screen);

    int count() const;
    // The index of the tab with `identifier`, -1 when no tab carries it.
    int indexOfTab(const QString& identifier) const;
    ScreenController* screen(const QString& identifier) const;
    ScreenController* selectedScreen() const;
    QString selectedIdentifier() const;

    // Shows the tab `identifier`: the current screen is asked mayLeave(), then hears
    // willDisappear(), the new one willAppear(). An unknown identifier, the tab already shown,
    // or a screen that stays, changes nothing.
    void selectTab(const QString& identifier);

    // Whether the screen on show lets the window close (its mayClose()).
    bool mayClose();

    // The first screen hears willAppear() before the window is shown; later calls do nothing.
    void appearInitialTab();

    WindowLinks& windowLinks() { return windowLinks_; }

signals:
    void tabSelected(const QString& identifier);

private:
    QStackedWidget* stack_ = nullptr;
    QStringList identifiers_;
    WindowLinks windowLinks_;
    bool appeared_ = false;
};

} // namespace tessarin
