#pragma once
// The print job of the report pages: one A4 page, 595.2 x 841.8 points (A4 as the printer
// knows it, 595 x 842), no margins, the page drawn in its frame at (20, 30).
//
// The printer works at 72 dpi, so that one unit of the painter is one point and a text size
// from the string tables prints at its own size. Should the chosen printer insist on another
// resolution, the painter is scaled to points instead; text sizes follow the device's dpi
// (ViewDrawing.h), so they still come out right.
//
// A job goes to a target: the print dialog (the application), where Cancel prints nothing,
// or a PDF file without asking anyone (tests, and whoever needs a file).
#include <QSizeF>
#include <QString>

class QPrinter;
class QWidget;

namespace tessarin {

class ReportPageFrame;

namespace platform {
class PrintDialog;
}

inline constexpr QSizeF kReportPaperSize{595.2, 841.8};   // points
inline constexpr int kReportPrinterDpi = 72;

class ReportPrintTarget {
public:
    // Asks the operator through `dialog`, modal over `window`.
    static ReportPrintTarget dialog(platform::PrintDialog& dialog, QWidget* window = nullptr);
    // Writes the page into the PDF file at `path`.
    static ReportPrintTarget pdfFile(const QString& path);

    platform::PrintDialog* printDialog() const { return dialog_; }
    QWidget* window() const { return window_; }
    const QString& pdfPath() const { return pdfPath_; }

private:
    platform::PrintDialog* dialog_ = nullptr;
    QWidget* window_ = nullptr;
    QString pdfPath_;
};

// Paper, orientation, margins and resolution of every report.
void setUpReportPrinter(QPrinter& printer);

// Prints `view` on one page. False when nothing was printed: the dialog was cancelled or
// the output could not be opened.
bool runReportPrintJob(ReportPageFrame& view, const ReportPrintTarget& target);

// What the print buttons of the result and history screens print through.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Prints the page; `window` is the screen's window, over which a dialog stands.
    virtual void print(ReportPageFrame& page, QWidget* window) = 0;

    // The application's: the platform's print dialog.
    static ReportPrinter& dialogPrinter();
};

class DialogReportPrinter final : public ReportPrinter {
public:
    explicit DialogReportPrinter(platform::PrintDialog& dialog);
    void print(ReportPageFrame& page, QWidget* window) override;

private:
    platform::PrintDialog& dialog_;
};

} // namespace tessarin
