#pragma once
// The settings screen in a tab controller of its own, shown on the offscreen platform, with
// the two linked windows replaced by plain windows that count how often they were made.
// Keys are pressed the way the window system delivers them: to the window, which hands
// them to the focus widget and its parents.
#include "Console.h"
#include "MainTabViewController.h"
#include "StandInScreen.h"
#include "SetupViewController.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"

#include <QApplication>
#include <QLineEdit>
#include <QtGui/qpa/qwindowsysteminterface.h>

#include <memory>
#include <string>

namespace tessarin::setuptest {

class SetupScreenTest : public testing::ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        tabs = std::make_unique<MainTabViewController>();
        tabs->addTab(QLatin1String(tabs::kMainTab), new testing::StandInScreen);
        screen = new SetupViewController(*state);
        tabs->addTab(QLatin1String(tabs::kSetupTab), screen);
        tabs->windowLinks().registerLink(QLatin1String(tabs::kSerialWindowLink), [this](QWidget* owner) {
            ++serialWindowsMade;
            return new QWidget(owner);
        });
        tabs->windowLinks().registerLink(QLatin1String(tabs::kExcelWindowLink), [this](QWidget* owner) {
            ++excelWindowsMade;
            return new QWidget(owner);
        });
        tabs->resize(1366, 768);
        tabs->show();
        console = std::make_unique<ConsoleCapture>();
    }

    void TearDown() override
    {
        console.reset();
        tabs.reset();
        ShellTestCase::TearDown();
    }

    // Shows the settings screen with the focus in the institution name, as after a click there.
    void showSettings()
    {
        tabs->selectTab(QLatin1String(tabs::kSetupTab));
        screen->tfUserName().setFocus();
    }

    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        using Delivery = QWindowSystemInterface::SynchronousDelivery;
        QWindow* window = tabs->windowHandle();
        QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyPress, key, modifiers, QString(),
                                                         autoRepeat);
        QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyRelease, key, modifiers, QString(),
                                                         autoRepeat);
    }

    std::string consoleText() const { return console->text(); }
    void clearConsole() const { console->clear(); }

    SetInfo& live() const { return *state->setInfo; }
    QString selectedTab() const { return tabs->selectedIdentifier(); }

    std::unique_ptr<MainTabViewController> tabs;
    SetupViewController* screen = nullptr; // the tab controller's
    int serialWindowsMade = 0;
    int excelWindowsMade = 0;
    std::unique_ptr<ConsoleCapture> console;
};

} // namespace tessarin::setuptest
