#include "SheetPresenter.h"

#include <QtGui/qpa/qwindowsysteminterface.h>

#include <QWidget>

namespace tessarin::platform {

SheetPresenter& SheetPresenter::windowSheets()
{
    static WindowSheetPresenter presenter;
    return presenter;
}

void WindowSheetPresenter::beginSheet(QWidget& sheet, QWidget& window)
{
    QWidget* const topLevel = window.window();
    const Qt::WindowFlags flags = Qt::Dialog | Qt::Sheet;
    // Reparenting makes the window own the sheet, as it owns every other child; a sheet that
    // already belongs to this window keeps its place and is only shown again.
    if (sheet.parentWidget() != topLevel || (sheet.windowFlags() & flags) != flags)
        sheet.setParent(topLevel, flags);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    sheet.raise();
    // The work that follows blocks the event loop, so the sheet must be on screen first.
    // Only window-system events (expose, resize) are handled here: processEvents would let
    // queued loads, timers and clicks re-enter the screens before their work has run.
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
    sheet.repaint();
}

void WindowSheetPresenter::endSheet(QWidget& sheet, QWidget& window)
{
    if (sheet.isWindow() && sheet.parentWidget() == window.window() && sheet.isVisible())
        sheet.hide();
}

} // namespace tessarin::platform
