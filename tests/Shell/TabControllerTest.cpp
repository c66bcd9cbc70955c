// Screen switching by tab identifier, the appear and disappear calls, a screen that keeps
// itself on show (for another tab and for the window's close), and the linked windows.
#include "MainTabViewController.h"
#include "MainWindowController.h"
#include "ScreenController.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"
#include "WindowLinks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <string>
#include <vector>

namespace tessarin {
namespace {

// Shared log that every JournalScreen appends to, so a test can compare the order of appear,
// disappear and leave questions across all screens against one expected list.
struct Journal {
    std::vector<std::string> lines;
};

// A screen that records each appear, disappear and leave question in the shared journal under its
// own name; setting staysOnShow makes it refuse to be left.
class JournalScreen final : public ScreenController {
public:
    JournalScreen(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    void willAppear() override { journal_.lines.push_back(name_ + " appears"); }
    void willDisappear() override { journal_.lines.push_back(name_ + " disappears"); }
    bool mayLeave() override
    {
        // The question is logged before it is answered, so the journal shows it even when the
        // answer keeps the screen on show.
        journal_.lines.push_back(name_ + " asked");
        return !staysOnShow;
    }

    bool staysOnShow = false;

private:
    std::string name_;
    Journal& journal_;
};

class TabControllerTest : public ::testing::Test {
protected:
    TabControllerTest()
    {
        // Adds the three tabs in this order, each screen named by its identifier, so journal lines
        // read "mainTab appears" and so on; the tests expect mainTab to be the tab that
        // appearInitialTab shows.
        for (const char* identifier : {tabs::kMainTab, tabs::kUserInfoTab, tabs::kSetupTab})
            controller.addTab(identifier, new JournalScreen(identifier, journal));
    }

    // The screens keep a reference to journal; declared before controller, it is built first and
    // destroyed last.
    Journal journal;
    MainTabViewController controller;
};

TEST_F(TabControllerTest, SelectsAKnownTabAndTellsBothScreens)
{
    controller.appearInitialTab();
    controller.selectTab(tabs::kSetupTab);
    EXPECT_EQ(controller.selectedIdentifier(), tabs::kSetupTab);
    // A screen's own selectTab goes through its tab controller, so the expected journal holds two
    // full switches, each as: the old screen asked, the old screen disappears, the new one
    // appears.
    controller.screen(tabs::kSetupTab)->selectTab(tabs::kMainTab);   // a screen asks for itself
    EXPECT_EQ(controller.selectedIdentifier(), tabs::kMainTab);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"mainTab appears", "mainTab asked", "mainTab disappears", "setupTab appears",
                                        "setupTab asked", "setupTab disappears", "mainTab appears"}));
}

TEST_F(TabControllerTest, AScreenThatStaysKeepsTheTabAndTheSwitchIsNotTold)
{
    controller.appearInitialTab();
    controller.selectTab(tabs::kSetupTab);
    // The fixture only ever adds JournalScreen, so this cast matches what was added.
    auto& setup = static_cast<JournalScreen&>(*controller.screen(tabs::kSetupTab));
    setup.staysOnShow = true;
    // Cleared so that only what follows the initial switch to setupTab is compared.
    journal.lines.clear();
    std::vector<QString> told;
    QObject::connect(&controller, &MainTabViewController::tabSelected,
                     [&told](const QString& identifier) { told.push_back(identifier); });

    setup.selectTab(tabs::kMainTab);
    controller.selectTab(tabs::kUserInfoTab);
    // mayClose asks the screen on show as well, which gives the third "setupTab asked" below.
    EXPECT_FALSE(controller.mayClose());
    EXPECT_EQ(controller.selectedIdentifier(), tabs::kSetupTab);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"setupTab asked", "setupTab asked", "setupTab asked"}));
    // A refused switch must not emit tabSelected; the signal fires only for the switch that goes
    // through once staysOnShow is cleared.
    EXPECT_TRUE(told.empty());

    setup.staysOnShow = false;
    EXPECT_TRUE(controller.mayClose());
    controller.selectTab(tabs::kMainTab);
    EXPECT_EQ(controller.selectedIdentifier(), tabs::kMainTab);
    EXPECT_EQ(told, std::vector<QString>{tabs::kMainTab});
}

class WindowCloseTest : public testing::ShellTestCase {};

// The exit question comes first; a screen that stays then keeps the window open, and is
// asked again at the next close.
TEST_F(WindowCloseTest, TheScreenOnShowIsAskedAfterTheExitQuestion)
{
    Journal journal;
    auto* tabs = new MainTabViewController;
    auto* screen = new JournalScreen(tabs::kMeasureTab, journal);
    tabs->addTab(tabs::kMeasureTab, screen);
    // The window is handed the tab controller; services(), alerts and terminations come from the
    // ShellTestCase fixture.
    MainWindowController window(tabs, services(), nullptr);
    window.showWindow();
    screen->staysOnShow = true;
    journal.lines.clear();

    alerts.answer(1); // the exit question cancelled: the screen is not asked
    window.close();
    EXPECT_TRUE(journal.lines.empty());
    // With the exit question confirmed the screen is asked, and its refusal keeps the window
    // visible and ends nothing.
    alerts.answer(0);
    window.close();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"measureTab asked"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(terminations, 0);

    screen->staysOnShow = false;
    alerts.answer(0);
    window.close();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(window.isVisible());
    // One exit question per close attempt: three closes, three alerts.
    EXPECT_EQ(alerts.shown().size(), 3u);
}

TEST_F(TabControllerTest, UnknownOrCurrentTabChangesNothing)
{
    controller.appearInitialTab();
    journal.lines.clear();
    // Near misses (a trailing space, a different case, empty, unknown) and the tab already shown
    // must all be ignored: no screen is asked, appears or disappears.
    for (const char* identifier : {"measureTab ", "MainTab", "", "nowhere", tabs::kMainTab})
        controller.selectTab(identifier);
    EXPECT_EQ(controller.selectedIdentifier(), tabs::kMainTab);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(controller.indexOfTab("nowhere"), -1);
}

TEST_F(TabControllerTest, TheFirstScreenAppearsOnce)
{
    controller.appearInitialTab();
    // A second call adds nothing to the journal, so the first screen gets exactly one appear.
    controller.appearInitialTab();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"mainTab appears"});
}

TEST_F(TabControllerTest, ADuplicateIdentifierIsNotAdded)
{
    QPointer<ScreenController> extra = new JournalScreen("extra", journal);
    controller.addTab(tabs::kSetupTab, extra);
    EXPECT_EQ(controller.count(), 3);
    // The rejected screen is not kept as a fourth tab, and the null QPointer shows it has been
    // deleted.
    EXPECT_TRUE(extra.isNull());
}

// A screen that belongs to no tab controller must accept selectTab and performWindowLink and
// return without any effect; the test passes by returning.
TEST(ScreenControllerTest, AScreenWithoutTabControllerSwitchesNothing)
{
    ScreenController alone;
    EXPECT_EQ(alone.tabController(), nullptr);
    alone.selectTab(tabs::kMainTab);
    alone.performWindowLink(tabs::kSerialWindowLink);
}

TEST(WindowLinksTest, OneWindowPerLinkAndNothingForAnUnknownLink)
{
    WindowLinks links;
    int made = 0;
    links.registerLink(tabs::kSerialWindowLink, [&made](QWidget*) {
        ++made;
        return new QWidget;
    });
    // An unknown link and a near-miss name both give nullptr; made stays 0 here, as checked later
    // with made == 1.
    EXPECT_EQ(links.perform(tabs::kExcelWindowLink, nullptr), nullptr);
    EXPECT_EQ(links.perform("segueSerialView", nullptr), nullptr);

    QWidget* first = links.perform(tabs::kSerialWindowLink, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // A second perform hands back the same visible window and does not call the factory again.
    EXPECT_EQ(links.perform(tabs::kSerialWindowLink, nullptr), first);
    EXPECT_EQ(made, 1);

    QPointer<QWidget> closed = first;
    first->close();   // the window closes itself from its own buttons
    // Runs the pending deferred deletions now, so the window's own close must have destroyed it
    // before the next perform builds a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    QWidget* second = links.perform(tabs::kSerialWindowLink, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);
    second->close();
}

TEST(WindowLinksTest, AScreenOpensALinkThroughItsTabController)
{
    MainTabViewController controller;
    auto* screen = new ScreenController;
    controller.addTab(tabs::kSetupTab, screen);
    QWidget* owner = nullptr;
    // The factory records the widget it is given as the new window's owner; the screen's link must
    // pass its tab controller.
    controller.windowLinks().registerLink(tabs::kExcelWindowLink, [&owner](QWidget* from) {
        owner = from;
        return new QWidget;
    });
    screen->performWindowLink(tabs::kExcelWindowLink);
    // openWindow returns the window that the screen's performWindowLink opened, and the check
    // below shows it is a top-level window.
    QWidget* open = controller.windowLinks().openWindow(tabs::kExcelWindowLink);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(owner, &controller);
    EXPECT_TRUE(open->isWindow());
    open->close();
}

} // namespace
} // namespace tessarin
