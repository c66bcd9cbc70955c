#pragma once
// The print job of the report pages: one A4 page, 595.2 x 841.8 points (A4 as the printer
// knows it, 595 x 842), no margins, the page drawn in its frame at (20, 30).
//
// The operator may choose other paper or the other orientation in the print dialog. The A4
// sheet is then scaled, keeping its proportions, to the largest size that stands whole on
// the paper's printable area, and centred there, so nothing of the report is cut off; on A4
// portrait it prints unscaled, as laid out. The sheet's own white border is what keeps the
// page clear of a printer's unprintable edge, on any paper as on A4.
//
// The printer works at 72 dpi, so that one unit of the painter is one point and a text size
// from the string tables prints at its own size. Should the chosen printer insist on another
// resolution, the painter is scaled to points instead; text sizes follow the device's dpi
// (ViewDrawing.h), so they still come out right.
//
// A job goes to a target: the print dialog (the application), where Cancel prints nothing,
// or a PDF file without asking anyone (tests, and whoever needs a file).
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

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

// Where the report's A4 sheet (595 x 842 points, its corner at the origin) goes on paper
// whose printable area is `printable` (points from the paper's corner): scaled to fit it
// and centred. Nothing when the area holds nothing.
std::optional<QTransform> reportSheetPlacement(const QRectF& printable);

// The printable area of the paper `printer` is set to: the paper, in its orientation, less
// the margins the operator chose (none unless they set some), in points.
QRectF reportPrintableArea(const QPrinter& printer);

// Prints `view` on one page. False when nothing was printed: the dialog was cancelled, the
// paper chosen has no printable area, or the output could not be opened.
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
