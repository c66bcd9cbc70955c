// The windows the settings screen opens, as the composition root registers them.
#include "Application.h"
#include "MainTabViewController.h"
#include "SerialViewController.h"
#include "SetupViewController.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"
#include "VirtualKeyCodes.h"

#include <QCoreApplication>
#include <QPushButton>

namespace tessarin {
namespace {

// Checks that F5 on the setup tab opens the serial port window through the tab controller's window
// links. A second F5 returns the same window rather than a new one, and cancelling the window
// clears its link.
class SettingsLinksTest : public testing::ShellTestCase {};

TEST_F(SettingsLinksTest, F5OpensTheSerialPortWindowOnce)
{
    Application application(services());
    application.show();
    MainTabViewController& tabs = application.tabs();
    tabs.selectTab(QLatin1String(tabs::kSetupTab));
    auto* setup = qobject_cast<SetupViewController*>(tabs.screen(QLatin1String(tabs::kSetupTab)));
    ASSERT_NE(setup, nullptr);

    setup->keyDown(kVirtualKeyF5);
    auto* serial = qobject_cast<SerialViewController*>(tabs.windowLinks().openWindow(QLatin1String(tabs::kSerialWindowLink)));
    ASSERT_NE(serial, nullptr);
    EXPECT_TRUE(serial->isVisible());
    EXPECT_EQ(serial->windowTitle(), "Tessarin Serial Port Setup");
    // A second press must not open another window, so the link still answers the pointer seen
    // after the first press.
    setup->keyDown(kVirtualKeyF5);
    EXPECT_EQ(tabs.windowLinks().openWindow(QLatin1String(tabs::kSerialWindowLink)), serial);

    serial->cancelButton().click();
    // The window only goes away once deferred deletions run, so they are flushed before the link
    // is expected to answer nullptr.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs.windowLinks().openWindow(QLatin1String(tabs::kSerialWindowLink)), nullptr);
}

} // namespace
} // namespace tessarin
