/*
 * Installs itself as an application-wide event filter that calls the handler once for each new key
 * press and never stops an event. delivery_ holds the event and receiver of the last pass, and
 * each key pass is compared with it to tell further passes of one press from a new press.
 */
#include "KeyDownMonitor.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace tessarin {

KeyDownMonitor::KeyDownMonitor(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

KeyDownMonitor::~KeyDownMonitor()
{
    remove();
}

void KeyDownMonitor::install()
{
    // Without an application, or when already installed, nothing is registered a second time.
    if (installed_ || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    installed_ = true;
    // Forgets any earlier press, so no pass after installing can be matched to a press from
    // before.
    delivery_ = {};
}

void KeyDownMonitor::remove()
{
    if (!installed_)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    installed_ = false;
    delivery_ = {};
}

bool KeyDownMonitor::continuesDelivery(const QObject* watched, const QEvent* event) const
{
    // The QPointer turns null if the last receiver has been destroyed, so such a pass counts as a
    // new press.
    if (event != delivery_.event || !delivery_.receiver || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (delivery_.receiver->isWidgetType())
        return widget == static_cast<const QWidget*>(delivery_.receiver.data())->parentWidget();
    // The window hands the press to its focus widget (or to its own top widget).
    if (const auto* window = qobject_cast<const QWindow*>(delivery_.receiver.data()))
        return widget->window()->windowHandle() == window;
    return false;
}

bool KeyDownMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool samePress = continuesDelivery(watched, event);
    // Recorded on every pass, repeats included, so the chain can be followed to the next parent.
    delivery_ = {event, watched};
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (samePress || key->isAutoRepeat())
        return false;
    // The handler may run a modal alert whose key presses overwrite delivery_; restoring it lets
    // the later passes of this press still match.
    const Delivery press = delivery_;
    handler_(*key);
    delivery_ = press;
    // Always false: the event is delivered on as usual.
    return false;
}

} // namespace tessarin
