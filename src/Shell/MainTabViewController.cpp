/*
 * Keeps every screen as a page of a stacked widget, alongside a list of identifiers. A tab's place
 * in that list is its page index in the stack, and addTab keeps the two in step. selectTab wraps
 * the page switch in the mayLeave, willDisappear and willAppear calls. appearInitialTab gives the
 * first page its willAppear once; it shares the appeared_ flag with selectTab.
 */
#include "MainTabViewController.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessarin {

MainTabViewController::MainTabViewController(QWidget* parent)
    : QWidget(parent), stack_(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
}

void MainTabViewController::addTab(const QString& identifier, ScreenController* screen)
{
    if (!screen)
        return;
    // A duplicate identifier deletes the screen here, so the caller must not use that pointer
    // afterwards. Adding it anyway would put the stack and the identifier list out of step.
    if (identifiers_.contains(identifier)) {
        delete screen;
        return;
    }
    identifiers_.append(identifier);
    // This back pointer is how the screen's own selectTab and performWindowLink reach this
    // controller.
    screen->tabController_ = this;
    stack_->addWidget(screen);
}

int MainTabViewController::count() const
{
    return stack_->count();
}

int MainTabViewController::indexOfTab(const QString& identifier) const
{
    return static_cast<int>(identifiers_.indexOf(identifier));
}

ScreenController* MainTabViewController::screen(const QString& identifier) const
{
    const int index = indexOfTab(identifier);
    return index < 0 ? nullptr : static_cast<ScreenController*>(stack_->widget(index));
}

ScreenController* MainTabViewController::selectedScreen() const
{
    return static_cast<ScreenController*>(stack_->currentWidget());
}

QString MainTabViewController::selectedIdentifier() const
{
    const int index = stack_->currentIndex();
    return index < 0 ? QString() : identifiers_.value(index);
}

void MainTabViewController::selectTab(const QString& identifier)
{
    const int index = indexOfTab(identifier);
    if (index < 0 || index >= count() || index == stack_->currentIndex())
        return;
    ScreenController* leaving = selectedScreen();
    if (leaving && !leaving->mayLeave())
        return;
    if (leaving)
        leaving->willDisappear();
    stack_->setCurrentIndex(index);
    // Set on every switch as well, so a later appearInitialTab sends no second willAppear.
    appeared_ = true;
    // Told after the switch, so a screen that moves on at once (selectTab inside its
    // willAppear) leaves the controller in a consistent state.
    selectedScreen()->willAppear();
    emit tabSelected(identifier);
}

bool MainTabViewController::mayClose()
{
    ScreenController* shown = selectedScreen();
    return !shown || shown->mayClose();
}

void MainTabViewController::appearInitialTab()
{
    if (appeared_)
        return;
    appeared_ = true;
    if (ScreenController* first = selectedScreen())
        first->willAppear();
}

} // namespace tessarin
