#include "ReportPrintJob.h"

#include "PrintDialog.h"
#include "ReportPageFrame.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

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

std::optional<QTransform> reportSheetPlacement(const QRectF& printable)
{
    // The sheet as the printer knows it, in whole points: on A4 portrait the scale is then
    // exactly 1 and the offset 0, and the page prints as it always has.
    const QSizeF sheet = QPageSize(kReportPaperSize, QPageSize::Point).sizePoints();
    const qreal scale = std::min(printable.width() / sheet.width(), printable.height() / sheet.height());
    if (!(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    const QPointF corner = printable.center() - QPointF(sheet.width(), sheet.height()) * (scale / 2);
    QTransform placement = QTransform::fromTranslate(corner.x(), corner.y());
    placement.scale(scale, scale);
    return placement;
}

QRectF reportPrintableArea(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // In full-page mode the layout's paint rectangle is the whole paper whatever the
    // margins, so the margins are taken off here.
    return layout.fullRect(QPageLayout::Point).marginsRemoved(layout.margins(QPageLayout::Point));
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
    // Paper and orientation are known only now: the dialog leaves both to the operator.
    const std::optional<QTransform> placement = reportSheetPlacement(reportPrintableArea(printer));
    if (!placement)
        return false;
    view.prepare();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal toPoints = qreal(printer.resolution()) / kReportPrinterDpi;
    painter.scale(toPoints, toPoints);
    painter.setTransform(*placement, true);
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
