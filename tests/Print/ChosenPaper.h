#pragma once
// The three pages printed through the print dialog onto the paper an operator picks there,
// and where the A4 sheet lands on that paper.
#include "APGReportPrintView.h"
#include "HRVReportPrintView.h"
#include "HistoryPrintView.h"
#include "PrintDialog.h"
#include "PrintTestSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTransform>

namespace tessarin::testing {

// The operator at the print dialog: picks a paper and an orientation, prints to a file.
class PaperChoosingDialog final : public platform::PrintDialog {
public:
    QPageSize paper{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString printToFile;
    bool exec(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        printer.setPageSize(paper);
        printer.setPageOrientation(orientation);
        return true;
    }
};

struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
    QPageLayout::Orientation orientation;
    QSizeF points;   // as the sheet lies
};

// The paper the sheet is laid out on, where it prints as it is.
inline const Paper kA4{"a4", QPageSize::A4, QPageLayout::Portrait, {595, 842}};

// Where a point of the A4 sheet (595 x 842) lands on `paper`: scaled to fit, centred.
inline QTransform sheetOn(const QSizeF& paper)
{
    const double scale = std::min(paper.width() / 595, paper.height() / 842);
    QTransform placement = QTransform::fromTranslate((paper.width() - 595 * scale) / 2, (paper.height() - 842 * scale) / 2);
    placement.scale(scale, scale);
    return placement;
}

class PaperPrintTest : public PrintTest {
protected:
    // The page of `kind` ("apg", "hrv" or "history") for `person`, with one analysed result.
    std::unique_ptr<ReportPageFrame> makePageOf(const QString& kind, std::shared_ptr<UserInfo> person) const
    {
        if (kind == QLatin1String("apg"))
            return std::make_unique<APGReportPrintView>(std::move(person), resultWith(kApgFile, printedApgResult()),
                                                        ReportPageFrame::printFrame(), settings);
        if (kind == QLatin1String("hrv"))
            return std::make_unique<HRVReportPrintView>(std::move(person), resultWith(kHrvFile, printedHrvResult()),
                                                        std::nullopt, ReportPageFrame::printFrame(), settings);
        return std::make_unique<HistoryPrintView>(std::move(person), PPGResultList{resultWith(kHrvFile, printedHrvResult())},
                                                  0, ReportPageFrame::printFrame(), settings, nullptr);
    }

    // Prints `page` on `paper` through the dialog; the words of the PDF.
    QList<PdfWord> printOn(ReportPageFrame& page, const Paper& paper, const QString& name)
    {
        PaperChoosingDialog dialog;
        dialog.paper = QPageSize(paper.id);
        dialog.orientation = paper.orientation;
        dialog.printToFile = pdfPath(name);
        EXPECT_TRUE(runReportPrintJob(page, ReportPrintTarget::dialog(dialog))) << name.toStdString();
        QFile file(dialog.printToFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        expectOnePage(file.readAll(), paper.points);
        keepFileForLooking(dialog.printToFile, name);
        lastPdf = dialog.printToFile;
        return pdfWords(dialog.printToFile);
    }
};

} // namespace tessarin::testing
