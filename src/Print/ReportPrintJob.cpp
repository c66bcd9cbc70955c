#include "ReportPrintJob.h"

#include "PrintDialog.h"
#include "ReportPageFrame.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace tessarin {

ReportPrintTarget ReportPrintTarget::dialog(platform::PrintDialog& dialog, QWidget* window)
{
    ReportPrintTarget target;
    target.dialog_ = &dialog;
    target.window_ = window;
    return target;
}

ReportPrintTarget ReportPrintTarget::pdfFile(const QString& path)
{
    ReportPrintTarget target;
    target.pdfPath_ = path;
    return target;
}

void setUpReportPrinter(QPrinter& printer)
{
    printer.setResolution(kReportPrinterDpi);
    // Qt matches the size to A4 and keeps it in whole points, 595 x 842.
    printer.setPageSize(QPageSize(kReportPaperSize, QPageSize::Point));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The painter's origin is the paper's corner, not the printable area's.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool runReportPrintJob(ReportPageFrame& view, const ReportPrintTarget& target)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpReportPrinter(printer);
    if (target.printDialog()) {
        if (!target.printDialog()->exec(printer, target.window()))
            return false;
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfPath());
    }
    view.prepare();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal toPoints = qreal(printer.resolution()) / kReportPrinterDpi;
    painter.scale(toPoints, toPoints);
    painter.translate(view.frame().topLeft());
    view.draw(painter);
    return painter.end();
}

ReportPrinter& ReportPrinter::dialogPrinter()
{
    static DialogReportPrinter printer(platform::PrintDialog::system());
    return printer;
}

DialogReportPrinter::DialogReportPrinter(platform::PrintDialog& dialog)
    : dialog_(dialog)
{
}

void DialogReportPrinter::print(ReportPageFrame& page, QWidget* window)
{
    runReportPrintJob(page, ReportPrintTarget::dialog(dialog_, window));
}

} // namespace tessarin
