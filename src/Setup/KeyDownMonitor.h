#pragma once
// A key-down monitor for the whole application while it is installed: every key press of
// any window reaches the handler once, before it is delivered as usual (the monitor never
// swallows an event).
//
// An application-wide event filter sees one press several times: Qt hands the same event to
// the window, then to the focus widget, then to each parent until one accepts it, and each
// of these passes through the filter. The monitor tells the passes of one press apart from a
// new press by the receiver: a pass that goes on to the parent of the last receiver (or from
// the window to one of its widgets) with the same event is the same press. The handler may
// run a modal alert, whose own events pass through the filter meanwhile; the press it came
// from is remembered again afterwards, so its later passes are still known.
//
// Auto-repeated presses of a held key are no new presses and are not handed on.
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <functional>

namespace tessarin {

class KeyDownMonitor final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QKeyEvent&)>;

    explicit KeyDownMonitor(Handler handler, QObject* parent = nullptr);
    ~KeyDownMonitor() override;

    void install();
    void remove();
    bool isInstalled() const { return installed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Delivery {
        const QEvent* event = nullptr; // compared only, never read
        QPointer<QObject> receiver;
    };
    bool continuesDelivery(const QObject* watched, const QEvent* event) const;

    Handler handler_;
    Delivery delivery_;
    bool installed_ = false;
};

} // namespace tessarin
