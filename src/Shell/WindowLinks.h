#pragma once
// The windows the screens open by link identifier (the serial-port window, the Excel backup
// window). Each link has one window at a time: performing a link whose window is open
// brings that window to the front instead of opening a second one on the same port or
// files. A window is dropped when it closes, so the next open starts afresh.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace tessarin {

// Makes the window of a link; `owner` is the window it is opened from.
using WindowFactory = std::function<QWidget*(QWidget* owner)>;

class WindowLinks {
public:
    // Replaces an earlier factory of the same identifier.
    void registerLink(const QString& identifier, WindowFactory factory);
    bool hasLink(const QString& identifier) const { return factories_.contains(identifier); }

    // Opens (or raises) the window of `identifier`; an unknown identifier opens nothing.
    // Returns the window shown, or null.
    QWidget* perform(const QString& identifier, QWidget* owner);

    // The open window of `identifier`, or null.
    QWidget* openWindow(const QString& identifier) const;

private:
    QHash<QString, WindowFactory> factories_;
    QHash<QString, QPointer<QWidget>> windows_;
};

} // namespace tessarin
