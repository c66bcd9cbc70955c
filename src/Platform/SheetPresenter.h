#pragma once
// Shows a dialog as a sheet on a window and takes it down again. Screens reach sheets only
// through this interface, so tests can record the calls instead of mapping real windows.
class QWidget;

namespace tessarin::platform {

class SheetPresenter {
public:
    virtual ~SheetPresenter() = default;

    // Shows `sheet` window-modal on the top-level window of `window` and paints it at once,
    // since the callers run synchronous work next, during which no event is processed. A
    // sheet the window system has not mapped yet cannot be painted before its first expose;
    // then it appears when the work is done, if it is still shown.
    virtual void beginSheet(QWidget& sheet, QWidget& window) = 0;

    // Hides `sheet` when it is the sheet shown on the top-level window of `window`; does
    // nothing otherwise (another window's sheet, or a sheet already ended).
    virtual void endSheet(QWidget& sheet, QWidget& window) = 0;

    // The presenter that shows real windows.
    static SheetPresenter& windowSheets();
};

class WindowSheetPresenter final : public SheetPresenter {
public:
    void beginSheet(QWidget& sheet, QWidget& window) override;
    void endSheet(QWidget& sheet, QWidget& window) override;
};

} // namespace tessarin::platform
