// The composition root registers the Excel backup window under its link.
#include "Application.h"
#include "ExeclBackupViewController.h"
#include "MainTabViewController.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"

#include <QApplication>

namespace tessarin {
namespace {

using ExcelLinkTest = testing::ShellTestCase;

TEST_F(ExcelLinkTest, TheLinkOpensOneBackupWindow)
{
    Application application(services());
    WindowLinks& links = application.tabs().windowLinks();
    ASSERT_TRUE(links.hasLink(QLatin1String(tabs::kExcelWindowLink)));
    QWidget* opened = links.perform(QLatin1String(tabs::kExcelWindowLink), &application.tabs());
    auto* window = qobject_cast<ExeclBackupViewController*>(opened);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Tessarin Execl Backup");
    EXPECT_TRUE(window->isVisible());
    // Performing the link again while its window is still open returns that same widget, so one
    // link never shows two backup windows.
    EXPECT_EQ(links.perform(QLatin1String(tabs::kExcelWindowLink), &application.tabs()), opened);
    window->close();
    // Deferred deletions are flushed so the closed window is destroyed before the link is asked
    // for its open window, which must then be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(links.openWindow(QLatin1String(tabs::kExcelWindowLink)), nullptr);
}

} // namespace
} // namespace tessarin
