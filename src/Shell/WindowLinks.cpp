/*
 * Keeps one window per link: perform raises the live window recorded in windows_, or else builds
 * one with the registered factory, makes it top-level, records it and shows it. A closed window is
 * deleted, its QPointer turns null, and the next perform builds afresh.
 */
#include "WindowLinks.h"

namespace tessarin {

void WindowLinks::registerLink(const QString& identifier, WindowFactory factory)
{
    factories_.insert(identifier, std::move(factory));
}

QWidget* WindowLinks::openWindow(const QString& identifier) const
{
    return windows_.value(identifier);
}

QWidget* WindowLinks::perform(const QString& identifier, QWidget* owner)
{
    if (QWidget* open = openWindow(identifier)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const auto factory = factories_.constFind(identifier);
    // An unregistered identifier, or one registered with an empty function, opens nothing.
    if (factory == factories_.cend() || !*factory)
        return nullptr;
    QWidget* window = (*factory)(owner);
    if (!window)
        return nullptr;
    // A window of its own, even when the factory gave it the owner as parent for lifetime.
    if (!window->isWindow())
        window->setWindowFlag(Qt::Window, true);
    // Deletion on close nulls the recorded QPointer, so openWindow answers null afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    windows_.insert(identifier, window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tessarin
