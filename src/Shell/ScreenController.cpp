/*
 * Passes a screen's tab and window-link requests to the controller holding it. tabController_ is a
 * QPointer, so a deleted controller reads as null and each call does nothing.
 */
#include "ScreenController.h"

#include "MainTabViewController.h"

namespace tessarin {

ScreenController::ScreenController(QWidget* parent) : QWidget(parent) {}

MainTabViewController* ScreenController::tabController() const
{
    return tabController_;
}

void ScreenController::selectTab(const QString& identifier)
{
    if (tabController_)
        tabController_->selectTab(identifier);
}

void ScreenController::performWindowLink(const QString& identifier)
{
    if (tabController_)
        tabController_->windowLinks().perform(identifier, window());
}

} // namespace tessarin
